#pragma once
// The client's two ciphers.
//  - Text cipher: question and answer texts arrive as Base64(IV ‖ AES-256-CBC(PKCS#7)).
//    The text key is K1 XOR K2, built for each decryption and wiped right after;
//    K1 is a deployment setting, K2 comes from the service and is cached for 7 days.
//  - Document cipher: whole files, AES-256-CTR from the document counter block,
//    PKCS#7 padded by hand (CTR has no padding of its own).
// No key material ever reaches a console line or an error text.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class EncryptionUtil
{
public:
    // Storage names of the K2 cache.
    static inline const QString kCachedK2Key = QStringLiteral("cachedK2");
    static inline const QString kExpiryKey = QStringLiteral("k2CacheExpirationTimestamp");
    static constexpr qint64 kK2LifetimeMs = 604'800'000; // seven days

    static EncryptionUtil &instance();

    // Text cipher: Base64 text → plain text (invalid UTF-8 becomes U+FFFD). Fails with
    // AppError on every failure of the K2 lookup, Base64, length or padding.
    static QCoro::Task<QString> decryptAES256(QString text);

    // Document cipher. encryptBytes never fails; decryptBytes returns a fresh array
    // and throws AppError on a length that is not a multiple of 16 or a bad padding.
    // The input is never changed: an array still shared with the caller costs one
    // new buffer; one handed over with std::move is worked on where it lies (a
    // large document then needs no second buffer at all).
    static QByteArray encryptBytes(QByteArray plain);
    static QByteArray decryptBytes(QByteArray cipher);

    // The K2 steps, in the order a decryption uses them.
    QCoro::Task<QString> getK2();
    QCoro::Task<std::optional<QString>> getCachedK2();
    QCoro::Task<QString> fetchK2FromServer();
    QCoro::Task<> cacheK2(QString k2);
    // K1 XOR K2 (Base64 texts) as raw key bytes; the caller wipes the result.
    static QByteArray combineKey(const QString &k1, const QString &k2);
    static QByteArray _xor(const QByteArray &a, const QByteArray &b);

    // The clock of the cache (milliseconds since the epoch); tests may pin it.
    static inline std::function<qint64()> clock;
    static qint64 nowMs();

private:
    EncryptionUtil() = default;
};

// The document cipher over a body that arrives in pieces: the bytes it gives, in
// order, are those encryptBytes gives for the whole body, and no buffer the size of
// the body is ever needed.
class DocumentEncryptor
{
public:
    DocumentEncryptor();
    ~DocumentEncryptor();
    DocumentEncryptor(const DocumentEncryptor &) = delete;
    DocumentEncryptor &operator=(const DocumentEncryptor &) = delete;

    // Encrypts the next `size` bytes of the body into `out`, which has room for them
    // (it may be `data` itself).
    void update(const char *data, char *out, qsizetype size);
    // The padding, encrypted (1 to 16 bytes): the end of the encrypted body.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> d;
};

// The document cipher undone over an encrypted file read in pieces, so that no
// buffer the size of the file is needed. The plain bytes go to the sink as they
// come, less the last block seen so far (it may be the padding); finish() checks
// the length and the padding as decryptBytes does and hands over the rest. The
// bytes handed over before finish() fails belong to a damaged file: drop them.
class DocumentDecryptor
{
public:
    using Sink = std::function<void(const char *data, qsizetype size)>;
    explicit DocumentDecryptor(Sink sink);
    ~DocumentDecryptor();
    DocumentDecryptor(const DocumentDecryptor &) = delete;
    DocumentDecryptor &operator=(const DocumentDecryptor &) = delete;

    // Decrypts the next `size` bytes of the file where they lie.
    void update(char *data, qsizetype size);
    // Throws AppError on a damaged file, with decryptBytes's words.
    void finish();
    // The length test of finish() alone (AppError when the file cannot be whole
    // blocks), for refusing a file before reading it.
    static void checkLength(qint64 length);

private:
    struct State;
    std::unique_ptr<State> d;
};

// AES-256 block-mode primitives over whole buffers (OpenSSL EVP). They throw
// AppError on bad arguments or, when decrypting with PKCS#7, a bad padding.
namespace aes256 {
QByteArray cbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain, bool pkcs7);
QByteArray cbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher, bool pkcs7);
// XORs `data` with the CTR keystream; `counter` is the first counter block and is
// incremented as one 128-bit big-endian number (wrapping at 2^128).
QByteArray ctr(const QByteArray &key, const QByteArray &counter, const QByteArray &data);
// PKCS#7 padded CTR, the document file form.
QByteArray ctrEncryptPadded(const QByteArray &key, const QByteArray &counter, QByteArray plain);
QByteArray ctrDecryptPadded(const QByteArray &key, const QByteArray &counter, QByteArray cipher);
} // namespace aes256

// Standard-alphabet Base64 with padding; any character outside the alphabet is an
// error (AppError naming the kind of fault, never the text itself).
QByteArray decodeBase64Strict(const QByteArray &text);

// Overwrites the bytes in place (a detached array is assumed).
void wipeBytes(QByteArray &bytes);
