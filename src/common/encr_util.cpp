/*
 * Decrypts text with AES-256-CBC under a key made by XOR from two Base64 pieces, one from the
 * deployment settings and one from the server. decryptAES256 drives the path: getK2 returns the
 * cached server piece or fetches and caches a new one, combineKey joins the two, and the first 16
 * bytes of the decoded text serve as the IV. Failures reach the awaiting caller as exceptions.
 */
#include "encr_util.h"

#include "common/config_requests.h"
#include "common/json.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QDateTime>
#include <optional>

namespace {

constexpr int kBlock = 16;

// Wipes its bytes when it goes out of scope, also on the error path.
struct WipedBytes
{
    QByteArray bytes;
    ~WipedBytes() { wipeBytes(bytes); }
};

} // namespace

// ---- the text cipher -------------------------------------------------------------

EncryptionUtil &EncryptionUtil::instance()
{
    static EncryptionUtil _instance;
    return _instance;
}

qint64 EncryptionUtil::nowMs()
{
    // The expiry check and the expiry that cacheK2 writes both read this time, so an installed
    // clock shifts them together.
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QByteArray EncryptionUtil::_xor(const QByteArray &a, const QByteArray &b)
{
    // Only equal lengths are required here; the 32-byte key length is enforced when the cipher is
    // set up.
    if (a.size() != b.size())
        throw AppError(QStringLiteral("Lists must have the same length for XOR"));
    QByteArray out(a.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < a.size(); ++i)
        out[i] = char(a.at(i) ^ b.at(i));
    return out;
}

QByteArray EncryptionUtil::combineKey(const QString &k1, const QString &k2)
{
    WipedBytes piece1{decodeBase64Strict(k1.toLatin1())};
    WipedBytes piece2{decodeBase64Strict(k2.toLatin1())};
    return _xor(piece1.bytes, piece2.bytes);
}

QCoro::Task<std::optional<QString>> EncryptionUtil::getCachedK2()
{
    // Served from the secret store's in-memory mirror after its first read.
    std::optional<QString> k2 = co_await SecretStore::instance().read(kCachedK2Key);
    if (!k2)
        k2 = PreferenceStore::instance().getString(kCachedK2Key); // entry of older clients
    const std::optional<qint64> expiry = PreferenceStore::instance().getInt(kExpiryKey);
    // The expiry moment itself still counts as fresh: with expiry 1000 the piece serves at 1000
    // and is stale at 1001. A piece without a stored expiry is treated as missing.
    if (!k2 || !expiry || nowMs() > *expiry)
        co_return std::nullopt;
    co_return k2;
}

QCoro::Task<QString> EncryptionUtil::fetchK2FromServer()
{
    try {
        if (!ConfigRequests::encryption)
            throw AppError(QStringLiteral("No encryption configuration request is installed"));
        const json data = co_await ConfigRequests::encryption();
        const json *key = jsonMember(data, "server_key");
        if (!key || !key->is_string())
            throw AppError(QStringLiteral("Failed to fetch K2: Invalid response format"));
        co_return qstr(key->get<std::string>());
    } catch (const std::exception &e) {
        // Also catches the format error thrown above, so its message arrives with this prefix.
        throw AppError(QStringLiteral("Error fetching K2: %1").arg(errorText(e)));
    }
}

QCoro::Task<> EncryptionUtil::cacheK2(QString k2)
{
    // The store's mirror takes the value at once; the keyring write finishes later.
    QCoro::Task<> written = SecretStore::instance().write(kCachedK2Key, k2);
    // Stored before the await, so a reader running meanwhile finds the new piece with its new
    // expiry.
    PreferenceStore::instance().setInt(kExpiryKey, nowMs() + kK2LifetimeMs);
    PreferenceStore::instance().remove(kCachedK2Key);
    co_await std::move(written);
}

QCoro::Task<QString> EncryptionUtil::getK2()
{
    if (std::optional<QString> cached = co_await getCachedK2())
        co_return *cached;
    console(QStringLiteral("Fetching K2 from server"));
    const QString k2 = co_await fetchK2FromServer();
    co_await cacheK2(k2);
    co_return k2;
}

QCoro::Task<QString> EncryptionUtil::decryptAES256(QString text)
{
    const QString k2 = co_await instance().getK2();
    WipedBytes key{combineKey(QString::fromLatin1(deploy::kClientKey), k2)};
    const QByteArray data = decodeBase64Strict(text.toLatin1());
    // Exactly 16 bytes pass this check but leave no cipher text, which cbcDecrypt then refuses; 48
    // bytes give the IV and two blocks.
    if (data.size() < kBlock)
        throw AppError(QStringLiteral("Cipher text is too short"));
    WipedBytes plain{aes256::cbcDecrypt(key.bytes, data.first(kBlock), data.sliced(kBlock), true)};
    // fromUtf8 builds a separate string, so the result survives the wiping of plain and key on
    // return.
    co_return QString::fromUtf8(plain.bytes);
}
