// AES-256 block modes over whole buffers and the document cipher (OpenSSL EVP).
// Kept apart from the text cipher's key handling: nothing here reaches the network
// or a store, so this file also builds on its own (the sanitized cipher tests).
#include "encr_util.h"

#include "crypto_library.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr int kBlock = 16;
constexpr int kKeyLength = 32;
// EVP takes int lengths: long buffers go through in slices of this many bytes.
constexpr qsizetype kSlice = qsizetype(1) << 30;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const CryptoLibrary &crypto()
{
    return CryptoLibrary::get();
}

const EVP_CIPHER *cipherNamed(const char *name)
{
    // Fetched once: the implicit fetch of EVP_aes_256_*() repeats a lookup per init.
    // The document copies are restored on a worker thread while the window decrypts,
    // hence the lock. The ciphers are kept for the life of the process and never
    // freed: at exit OpenSSL's own clean-up may already have run.
    static std::mutex lock;
    static auto *fetched = new std::map<std::string, const EVP_CIPHER *>;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = fetched->find(name);
    if (it == fetched->end()) {
        const EVP_CIPHER *cipher = crypto().cipherFetch(nullptr, name, nullptr);
        if (!cipher)
            throw AppError(QStringLiteral("The cipher %1 is not available").arg(QLatin1String(name)));
        it = fetched->emplace(name, cipher).first;
    }
    return it->second;
}

void checkKeyAndIv(const QByteArray &key, const QByteArray &iv)
{
    if (key.size() != kKeyLength)
        throw AppError(QStringLiteral("Invalid key length: %1 bytes, expected 32").arg(key.size()));
    if (iv.size() != kBlock)
        throw AppError(QStringLiteral("Invalid IV length: %1 bytes, expected 16").arg(iv.size()));
}

CipherCtx initCipher(const char *name, const QByteArray &key, const QByteArray &iv, bool encrypt, bool padding)
{
    checkKeyAndIv(key, iv);
    CipherCtx ctx(crypto().ctxNew(), crypto().ctxFree);
    if (!ctx
        || crypto().cipherInit(ctx.get(), cipherNamed(name), reinterpret_cast<const uchar *>(key.constData()),
                               reinterpret_cast<const uchar *>(iv.constData()), encrypt ? 1 : 0, nullptr)
            != 1)
        throw AppError(QStringLiteral("The cipher could not be set up"));
    crypto().setPadding(ctx.get(), padding ? 1 : 0);
    return ctx;
}

// Runs the cipher over `length` bytes from `in` to `out` (they may be the same).
void update(EVP_CIPHER_CTX *ctx, const char *in, char *out, qsizetype length)
{
    qsizetype done = 0;
    while (done < length) {
        const int slice = int(std::min(kSlice, length - done));
        int written = 0;
        if (crypto().cipherUpdate(ctx, reinterpret_cast<uchar *>(out + done), &written,
                                  reinterpret_cast<const uchar *>(in + done), slice)
            != 1)
            throw AppError(QStringLiteral("The cipher failed"));
        done += slice;
    }
}

void checkCipherLength(qsizetype length)
{
    if (length == 0)
        throw AppError(QStringLiteral("Invalid cipher text: it is empty"));
    if (length % kBlock != 0)
        throw AppError(
            QStringLiteral("Invalid cipher text: %1 bytes is not a multiple of the 16-byte block").arg(length));
}

// The document form's length rule; an empty file fails later, on its padding.
void checkPaddedLength(qint64 length)
{
    if (length % kBlock != 0)
        throw AppError(
            QStringLiteral("Invalid cipher text: %1 bytes is not a multiple of the 16-byte block").arg(length));
}

// The PKCS#7 padding at the end of `plain` (`length` bytes): its length, or an
// AppError when the bytes there are no padding.
int paddingOf(const char *plain, qsizetype length)
{
    const int pad = length > 0 ? uchar(plain[length - 1]) : 0;
    bool valid = pad >= 1 && pad <= kBlock && pad <= length;
    for (int i = 1; valid && i <= pad; ++i)
        valid = uchar(plain[length - i]) == pad;
    if (!valid)
        throw AppError(QStringLiteral("Invalid or corrupted pad block"));
    return pad;
}

// A new buffer of document size: on Linux, ask for huge pages, so the first
// writes into it fault 2 MiB at a time instead of 4 KiB.
QByteArray freshBuffer(qsizetype size)
{
    QByteArray buffer(size, Qt::Uninitialized);
#ifdef Q_OS_LINUX
    constexpr quintptr kHuge = quintptr(2) << 20;
    const auto begin = (reinterpret_cast<quintptr>(buffer.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<quintptr>(buffer.data()) + quintptr(size)) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // advice only: failure changes nothing
#endif
    return buffer;
}

const QByteArray &documentKey()
{
    static const QByteArray key = decodeBase64Strict(deploy::kDocumentKey);
    return key;
}

const QByteArray &documentIv()
{
    static const QByteArray iv = decodeBase64Strict(deploy::kDocumentIv);
    return iv;
}

} // namespace

// ---- primitives ---------------------------------------------------------------

void wipeBytes(QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Through a volatile pointer, so the writes cannot be dropped as dead stores.
    volatile char *p = bytes.data();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        p[i] = 0;
}

QByteArray decodeBase64Strict(const QByteArray &text)
{
    auto result =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    switch (result.decodingStatus) {
    case QByteArray::Base64DecodingStatus::Ok:
        // Qt takes a missing final padding in its stride; the standard form has it.
        if (text.size() % 4 == 0)
            return std::move(result.decoded);
        break;
    case QByteArray::Base64DecodingStatus::IllegalCharacter:
        throw AppError(QStringLiteral("Invalid Base64 text: illegal character"));
    case QByteArray::Base64DecodingStatus::IllegalPadding:
        throw AppError(QStringLiteral("Invalid Base64 text: illegal padding"));
    case QByteArray::Base64DecodingStatus::IllegalInputLength:
        break;
    }
    throw AppError(QStringLiteral("Invalid Base64 text: illegal length"));
}

QByteArray aes256::cbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain, bool pkcs7)
{
    if (!pkcs7 && plain.size() % kBlock != 0)
        throw AppError(QStringLiteral("Unpadded CBC needs whole 16-byte blocks"));
    CipherCtx ctx = initCipher("AES-256-CBC", key, iv, true, pkcs7);
    QByteArray out(plain.size() + kBlock, Qt::Uninitialized);
    int written = 0;
    if (crypto().encryptUpdate(ctx.get(), reinterpret_cast<uchar *>(out.data()), &written,
                               reinterpret_cast<const uchar *>(plain.constData()), int(plain.size()))
        != 1)
        throw AppError(QStringLiteral("The cipher failed"));
    int tail = 0;
    if (crypto().encryptFinal(ctx.get(), reinterpret_cast<uchar *>(out.data()) + written, &tail) != 1)
        throw AppError(QStringLiteral("The cipher failed"));
    out.truncate(written + tail);
    return out;
}

QByteArray aes256::cbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher, bool pkcs7)
{
    checkCipherLength(cipher.size());
    CipherCtx ctx = initCipher("AES-256-CBC", key, iv, false, pkcs7);
    QByteArray out(cipher.size() + kBlock, Qt::Uninitialized);
    int written = 0;
    if (crypto().decryptUpdate(ctx.get(), reinterpret_cast<uchar *>(out.data()), &written,
                               reinterpret_cast<const uchar *>(cipher.constData()), int(cipher.size()))
        != 1)
        throw AppError(QStringLiteral("The cipher failed"));
    int tail = 0;
    if (crypto().decryptFinal(ctx.get(), reinterpret_cast<uchar *>(out.data()) + written, &tail) != 1) {
        wipeBytes(out);
        throw AppError(QStringLiteral("Invalid or corrupted pad block"));
    }
    out.truncate(written + tail);
    return out;
}

QByteArray aes256::ctr(const QByteArray &key, const QByteArray &counter, const QByteArray &data)
{
    // OpenSSL's CTR carries into all 128 bits of the counter block and wraps at 2^128.
    CipherCtx ctx = initCipher("AES-256-CTR", key, counter, true, false);
    QByteArray out(data.size(), Qt::Uninitialized);
    update(ctx.get(), data.constData(), out.data(), data.size());
    return out;
}

QByteArray aes256::ctrEncryptPadded(const QByteArray &key, const QByteArray &counter, QByteArray plain)
{
    const qsizetype n = plain.size();
    const int pad = kBlock - int(n % kBlock); // 1..16: a whole block when already aligned
    CipherCtx ctx = initCipher("AES-256-CTR", key, counter, true, false);
    // The result is the only new buffer; a buffer handed over (not shared with
    // anyone) is encrypted where it lies, growing by the padding.
    QByteArray out;
    if (plain.isDetached()) {
        out = std::move(plain);
        // Exactly the padding more: resize alone grows the capacity to about twice the
        // size, which moves the buffer (and copies it, when the allocator serves it
        // from the heap, as it does below its mapping threshold).
        out.reserve(n + pad);
        out.resize(n + pad);
        update(ctx.get(), out.constData(), out.data(), n);
    } else {
        out = freshBuffer(n + pad);
        update(ctx.get(), plain.constData(), out.data(), n);
    }
    std::fill_n(out.data() + n, pad, char(pad));
    update(ctx.get(), out.constData() + n, out.data() + n, pad);
    return out;
}

QByteArray aes256::ctrDecryptPadded(const QByteArray &key, const QByteArray &counter, QByteArray cipher)
{
    const qsizetype n = cipher.size();
    checkPaddedLength(n);
    CipherCtx ctx = initCipher("AES-256-CTR", key, counter, false, false);
    // A fresh array, unless the caller handed its buffer over.
    QByteArray out;
    if (cipher.isDetached()) {
        out = std::move(cipher);
        update(ctx.get(), out.constData(), out.data(), n);
    } else {
        out = freshBuffer(n);
        update(ctx.get(), cipher.constData(), out.data(), n);
    }
    const int pad = paddingOf(out.constData(), n);
    out.truncate(n - pad); // shrinking keeps the allocation: no copy
    return out;
}

// ---- the document cipher ---------------------------------------------------------

QByteArray EncryptionUtil::encryptBytes(QByteArray plain)
{
    return aes256::ctrEncryptPadded(documentKey(), documentIv(), std::move(plain));
}

QByteArray EncryptionUtil::decryptBytes(QByteArray cipher)
{
    return aes256::ctrDecryptPadded(documentKey(), documentIv(), std::move(cipher));
}

struct DocumentEncryptor::State
{
    CipherCtx ctx;
    qint64 length = 0;
};

DocumentEncryptor::DocumentEncryptor()
    : d(new State{initCipher("AES-256-CTR", documentKey(), documentIv(), true, false)})
{
}

DocumentEncryptor::~DocumentEncryptor() = default;

void DocumentEncryptor::update(const char *data, char *out, qsizetype size)
{
    ::update(d->ctx.get(), data, out, size);
    d->length += size;
}

QByteArray DocumentEncryptor::finish()
{
    const int pad = kBlock - int(d->length % kBlock);
    QByteArray tail(pad, char(pad));
    ::update(d->ctx.get(), tail.constData(), tail.data(), pad);
    d->length += pad;
    return tail;
}

struct DocumentDecryptor::State
{
    CipherCtx ctx;
    Sink sink;
    qint64 length = 0;
    // The last plain bytes seen (a whole block once there are that many): they
    // may be the padding, so they wait for the next piece or for finish().
    char held[kBlock] = {};
    int heldSize = 0;
};

DocumentDecryptor::DocumentDecryptor(Sink sink)
    : d(new State{initCipher("AES-256-CTR", documentKey(), documentIv(), false, false), std::move(sink)})
{
}

DocumentDecryptor::~DocumentDecryptor() = default;

void DocumentDecryptor::checkLength(qint64 length)
{
    checkPaddedLength(length);
}

void DocumentDecryptor::update(char *data, qsizetype size)
{
    if (size <= 0)
        return;
    ::update(d->ctx.get(), data, data, size);
    d->length += size;
    if (size >= kBlock) {
        if (d->heldSize > 0)
            d->sink(d->held, d->heldSize);
        if (size > kBlock)
            d->sink(data, size - kBlock);
        std::copy_n(data + size - kBlock, kBlock, d->held);
        d->heldSize = kBlock;
        return;
    }
    // A piece shorter than a block: what is held and the piece together, less
    // their last block.
    char joined[2 * kBlock];
    std::copy_n(d->held, d->heldSize, joined);
    std::copy_n(data, size, joined + d->heldSize);
    const int total = d->heldSize + int(size);
    const int passed = std::max(0, total - kBlock);
    if (passed > 0)
        d->sink(joined, passed);
    d->heldSize = total - passed;
    std::copy_n(joined + passed, d->heldSize, d->held);
}

void DocumentDecryptor::finish()
{
    checkPaddedLength(d->length);
    const int pad = paddingOf(d->held, d->heldSize);
    if (d->heldSize > pad)
        d->sink(d->held, d->heldSize - pad);
    d->heldSize = 0;
}
