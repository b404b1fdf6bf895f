/*
 * Joins two Base64 key pieces into one AES key and encrypts text under it through OpenSSL's EVP
 * calls. Failure travels as an empty value: a bad piece gives an empty key, which encryptText
 * answers with an empty string.
 */
#include "text_cipher.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace devserver {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray strictBase64(const QString &text)
{
    // Without the abort option Qt skips foreign characters, and a mistyped piece could still
    // decode to something.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? result.decoded : QByteArray();
}

} // namespace

QByteArray combineKeyPieces(const QString &k1Base64, const QString &k2Base64)
{
    const QByteArray k1 = strictBase64(k1Base64);
    const QByteArray k2 = strictBase64(k2Base64);
    if (k1.size() != 32 || k2.size() != 32)
        return {};
    QByteArray key(32, '\0');
    for (int i = 0; i < 32; ++i)
        key[i] = char(k1[i] ^ k2[i]);
    return key;
}

QString encryptText(const QString &plain, const QByteArray &key)
{
    if (key.size() != 32)
        return {};
    QByteArray iv(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), 16) != 1)
        return {};
    const QByteArray input = plain.toUtf8();
    // Padding adds 1 to 16 bytes: 5 input bytes become 16, 16 become 32, and empty text still
    // gives one block.
    QByteArray out(input.size() + 16, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int tail = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // The order matters: a null context stops the chain first, and Final appends at the offset
    // that Update has just set.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v) != 1
        || EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                             int(input.size()))
            != 1
        || EVP_EncryptFinal_ex(ctx.get(), o + written, &tail) != 1)
        return {};
    // Cuts the spare room: 5 input bytes reserved 21, of which 16 are used.
    out.resize(written + tail);
    return QString::fromLatin1((iv + out).toBase64());
}

} // namespace devserver
