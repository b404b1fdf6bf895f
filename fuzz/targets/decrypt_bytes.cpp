// The document cipher on any bytes: decryption fails cleanly or gives bytes that
// encrypt back to the input, and any bytes survive encryption and decryption. Both
// the shared-buffer and the handed-over (in place) paths are run, and decryption
// in pieces gives what the whole does.
#include "fuzz_env.h"

#include "common/encr_util.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzenv::bytes(data, size);

    std::optional<QByteArray> shared;
    try {
        shared = EncryptionUtil::decryptBytes(input); // still shared with `input`: a fresh buffer
    } catch (const AppError &) {
    }
    std::optional<QByteArray> handed;
    try {
        QByteArray own(input.constData(), input.size());
        handed = EncryptionUtil::decryptBytes(std::move(own)); // worked on where it lies
    } catch (const AppError &) {
    }
    FUZZ_CHECK(shared.has_value() == handed.has_value(), QString());
    FUZZ_CHECK(input == fuzzenv::bytes(data, size), QStringLiteral("the input was changed"));
    if (shared) {
        FUZZ_CHECK(*shared == *handed, QString());
        FUZZ_CHECK(EncryptionUtil::encryptBytes(*shared) == input, QString());
    }
    // Refused exactly when the length is off the block or the padding is bad, as
    // the bare keystream shows.
    bool acceptable = !input.isEmpty() && input.size() % 16 == 0;
    if (acceptable) {
        const QByteArray raw =
            aes256::ctr(decodeBase64Strict(deploy::kDocumentKey), decodeBase64Strict(deploy::kDocumentIv), input);
        const int pad = uchar(raw.back());
        acceptable = pad >= 1 && pad <= 16 && raw.endsWith(QByteArray(pad, char(pad)));
    }
    FUZZ_CHECK(shared.has_value() == acceptable, QString::number(input.size()));

    // Read in pieces, as a copy on disk is restored: the same plain bytes or the same
    // failure. The piece lengths come from the input, so pieces end anywhere in a block.
    QByteArray streamed;
    QString streamFailure, wholeFailure;
    try {
        EncryptionUtil::decryptBytes(input);
    } catch (const AppError &e) {
        wholeFailure = e.message();
    }
    try {
        DocumentDecryptor decryptor([&](const char *piece, qsizetype n) { streamed.append(piece, n); });
        QByteArray work(input.constData(), input.size());
        qsizetype at = 0;
        for (qsizetype i = 0; at < work.size(); ++i) {
            const qsizetype n = std::min<qsizetype>(work.size() - at, 1 + uchar(input.at(i % input.size())) % 40);
            decryptor.update(work.data() + at, n);
            at += n;
        }
        decryptor.finish();
    } catch (const AppError &e) {
        streamFailure = e.message();
    }
    FUZZ_CHECK(streamFailure == wholeFailure, streamFailure);
    if (shared)
        FUZZ_CHECK(streamed == *shared, QString::number(input.size()));

    // The other way round: any bytes come back unchanged.
    const QByteArray sealed = EncryptionUtil::encryptBytes(input);
    FUZZ_CHECK(sealed.size() == (input.size() / 16 + 1) * 16, QString::number(sealed.size()));
    FUZZ_CHECK(EncryptionUtil::decryptBytes(sealed) == input, QString());
    QByteArray own(input.constData(), input.size());
    FUZZ_CHECK(EncryptionUtil::decryptBytes(EncryptionUtil::encryptBytes(std::move(own))) == input, QString());
    return 0;
}
