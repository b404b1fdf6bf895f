// The text cipher on any text, with the development K2 cached: it yields a text
// or fails with an error, never asks the service, never touches the cache, and
// no key piece shows in an error or a console line. The first byte picks whether
// the rest is the text itself or bytes to be sent as Base64 (so that mutations
// also reach the cipher and the padding, not only the Base64 decoder).
#include "fuzz_env.h"

#include "common/encr_util.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzenv::bytes(data + 1, size - 1);
    const bool wrapped = data[0] & 1;
    const QString text = wrapped ? QString::fromLatin1(rest.toBase64()) : QString::fromUtf8(rest);
    fuzzenv::clearConsole();

    const auto outcome = fuzzenv::run(EncryptionUtil::decryptAES256(text));
    const QString error = outcome.error ? errorText(outcome.error) : QString();
    FUZZ_CHECK(outcome.value.has_value() != bool(outcome.error), error);

    std::optional<QByteArray> decoded;
    try {
        decoded = decodeBase64Strict(text.toLatin1());
    } catch (const AppError &) {
    }
    if (wrapped)
        FUZZ_CHECK(decoded.has_value() && *decoded == rest, text);
    if (outcome.value)
        FUZZ_CHECK(decoded && decoded->size() >= 32 && decoded->size() % 16 == 0, text);
    if (decoded && decoded->size() < 16)
        FUZZ_CHECK(error == QStringLiteral("Cipher text is too short"), error);

    const QString k1 = QString::fromLatin1(deploy::kClientKey);
    const QString k2 = fuzzenv::serverKey();
    FUZZ_CHECK(!error.contains(k1) && !error.contains(k2), error);
    FUZZ_CHECK(!fuzzenv::consoleContains(k1) && !fuzzenv::consoleContains(k2), QString());
    FUZZ_CHECK(!fuzzenv::consoleContains(QStringLiteral("Fetching K2 from server")), QString());
    const auto cached = SecretStore::instance().cached(EncryptionUtil::kCachedK2Key);
    FUZZ_CHECK(cached && *cached == k2, QStringLiteral("the cached K2 changed"));
    return 0;
}
