// The text cipher: the K2 cache in the secret and preference stores, the fetch of
// K2 from the service, and every failure of decryptAES256.
#include "../support/stub_http_server.h"
#include "../support/test_util.h"
#include "common/config_util.h"
#include "common/encr_util.h"
#include "common/json.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#include "support/qstring_print.h"
#include "toolkit/app_error.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A fixed start time in milliseconds, so the expiry checks do not depend on the real clock.
constexpr qint64 kNow = 1'750'000'000'000;
const QString kEncrPath = QStringLiteral("/admin/config/config/encr");

// Two distinct server key pieces: the one the service hands out now, and an older one.
QString keyPiece(char seed)
{
    // 32 bytes is the length an AES-256 key needs. The values wrap modulo 256, so seed 11 starts
    // at 85 and seed 57 at 231, and the two pieces differ in every byte.
    QByteArray bytes(32, 0);
    for (int i = 0; i < 32; ++i)
        bytes[i] = char(seed * 31 + i * 7);
    return QString::fromLatin1(bytes.toBase64());
}
const QString kServerK2 = keyPiece(11);
const QString kOldK2 = keyPiece(57);

// The service's text form: Base64(IV ‖ AES-256-CBC(K1 XOR K2, PKCS#7)).
QString encryptText(const QByteArray &plain, const QString &k2, char ivSeed = 1)
{
    // The key is built by the same combineKey the program provides, so a text made here opens only
    // when decryption ends up with the same k2.
    const QByteArray key = EncryptionUtil::combineKey(QString::fromLatin1(deploy::kClientKey), k2);
    QByteArray iv(16, 0);
    // The IV depends only on ivSeed, so equal arguments give the same text on each run.
    for (int i = 0; i < 16; ++i)
        iv[i] = char(ivSeed + i * 13);
    return QString::fromLatin1((iv + aes256::cbcEncrypt(key, iv, plain, true)).toBase64());
}

QByteArray envelopeWithKey(const json &data)
{
    // Wraps data in a successful reply, with code 0. The data is passed on as given, which lets a
    // test send null or members of the wrong type.
    json body = {{"code", 0}, {"data", data}, {"msg", "ok"}};
    return QByteArray::fromStdString(body.dump());
}

struct TextCipherTest : ::testing::Test
{
    StubHttpServer server;
    qint64 now = kNow;
    qsizetype mark = 0; // requests before the current case

    // The table tests also call this by hand at the start of each case, since one fixture serves
    // the whole table. It empties both stores and moves the mark forward, so that requests of
    // earlier cases are not counted. The value of now is left alone.
    void SetUp() override
    {
        mark = server.requests().size();
        ConfigUtil::fullUrl = server.origin();
        SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
        PreferenceStore::instance().remove(EncryptionUtil::kCachedK2Key);
        PreferenceStore::instance().remove(EncryptionUtil::kExpiryKey);
        // The clock reads now through this fixture, so a test moves time by changing that member.
        EncryptionUtil::clock = [this] { return now; };
    }
    // The clock holds a pointer to the fixture and has to be cleared before the fixture is
    // destroyed.
    void TearDown() override { EncryptionUtil::clock = nullptr; }

    void serveK2(const QString &k2) { server.enqueueJson(envelopeWithKey({{"server_key", sstr(k2)}})); }
    int encrRequests() const
    {
        // Counts from the mark onwards and compares the whole target, so requests for other paths
        // do not count.
        int n = 0;
        for (qsizetype i = mark; i < server.requests().size(); ++i)
            n += server.requests().at(i).target == kEncrPath.toLatin1() ? 1 : 0;
        return n;
    }
    void cacheInSecretStore(const QString &k2) { run(SecretStore::instance().write(EncryptionUtil::kCachedK2Key, k2)); }
    std::optional<QString> secretK2() { return run(SecretStore::instance().read(EncryptionUtil::kCachedK2Key)); }
    // The older place for K2: the preference store, under the same key name as the secret store.
    std::optional<QString> legacyK2() const
    {
        return PreferenceStore::instance().getString(EncryptionUtil::kCachedK2Key);
    }
    std::optional<qint64> expiry() const { return PreferenceStore::instance().getInt(EncryptionUtil::kExpiryKey); }

    // Puts both outcomes into one string so that a table can hold either. The prefix keeps a
    // failure apart from a decrypted text.
    QString decryptOrError(const QString &text)
    {
        try {
            return run(EncryptionUtil::decryptAES256(text));
        } catch (const std::exception &e) {
            return QStringLiteral("error: ") + errorText(e);
        }
    }
};

} // namespace

// Where K2 comes from for each state of the two stores, and what the stores hold after.
TEST_F(TextCipherTest, K2CacheLookupFollowsStoresAndExpiry)
{
    struct Case
    {
        const char *name;
        std::optional<QString> secret;
        std::optional<QString> legacy;
        std::optional<qint64> expiryOffset; // relative to now
        bool fetches;
    };
    // A cached K2 counts only together with an expiry, and it is valid up to and including that
    // millisecond: offset 0 is a hit, -1 is a miss. The row with both entries gives them different
    // keys, so reading the wrong store would leave the text unopened.
    const QList<Case> cases = {
        {"empty cache", {}, {}, {}, true},
        {"valid secret entry", kOldK2, {}, 60'000, false},
        {"expiry equal to now still valid", kOldK2, {}, 0, false},
        {"expiry one ms past", kOldK2, {}, -1, true},
        {"key without expiry", kOldK2, {}, {}, true},
        {"expiry without key", {}, {}, 60'000, true},
        {"legacy preference entry, valid", {}, kOldK2, 60'000, false},
        {"legacy preference entry, expired", {}, kOldK2, -1, true},
        {"secret entry wins over legacy", kOldK2, kServerK2, 60'000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.secret)
            cacheInSecretStore(*c.secret);
        if (c.legacy)
            PreferenceStore::instance().setString(EncryptionUtil::kCachedK2Key, *c.legacy);
        if (c.expiryOffset)
            PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, now + *c.expiryOffset);
        // The reply is queued even for cases that should hit the cache, so a needless fetch would
        // succeed and be caught by the request count. Every case queues the same key.
        serveK2(kServerK2);

        // The text only opens under the K2 that the case expects to be used.
        const QString used = c.fetches ? kServerK2 : c.secret.value_or(c.legacy.value_or(QString()));
        ConsoleCapture console;
        EXPECT_EQ(decryptOrError(encryptText("面试题目", used)), QStringLiteral("面试题目"));
        EXPECT_EQ(encrRequests(), c.fetches ? 1 : 0);
        EXPECT_EQ(console.contains(QStringLiteral("Fetching K2 from server")), c.fetches);

        if (c.fetches) {
            // A fetch stores the new K2 in the secret store with a full lifetime and removes the
            // old preference entry, including the expired one.
            EXPECT_EQ(secretK2(), kServerK2);
            EXPECT_EQ(expiry(), now + EncryptionUtil::kK2LifetimeMs);
            EXPECT_EQ(legacyK2(), std::nullopt);
        } else { // a hit writes nothing
            // A legacy entry that is still valid is used where it lies and is not moved to the
            // secret store.
            EXPECT_EQ(secretK2(), c.secret);
            EXPECT_EQ(legacyK2(), c.legacy);
            // The offset can be read without a check because each case that does not fetch sets
            // one.
            EXPECT_EQ(expiry(), now + *c.expiryOffset);
        }
    }
}

TEST_F(TextCipherTest, FetchedK2ServesLaterTextsForSevenDaysThenIsFetchedAgain)
{
    serveK2(kServerK2);
    EXPECT_EQ(decryptOrError(encryptText("一", kServerK2)), "一");
    // The first decryption set the expiry to its own time plus the lifetime, so the clock now
    // stands exactly on the expiry.
    now += EncryptionUtil::kK2LifetimeMs; // the last valid millisecond
    EXPECT_EQ(decryptOrError(encryptText("二", kServerK2)), "二");
    EXPECT_EQ(encrRequests(), 1);
    now += 1;
    // The second reply carries a different key, so the third text opens only if the cached K2 is
    // really replaced.
    serveK2(kOldK2);
    EXPECT_EQ(decryptOrError(encryptText("三", kOldK2)), "三");
    EXPECT_EQ(encrRequests(), 2);
    EXPECT_EQ(secretK2(), kOldK2);
    EXPECT_EQ(expiry(), now + EncryptionUtil::kK2LifetimeMs);
}

TEST_F(TextCipherTest, FailedFetchReportsItsCauseAndCachesNothing)
{
    struct Case
    {
        const char *name;
        StubReply reply;
        QString error;
    };
    // The three malformed data members share one message, while a non-zero server code passes on
    // the server's own msg. An empty error means that only the start of the message is checked.
    const QList<Case> cases = {
        {"no server_key",
         {200, envelopeWithKey({{"other", "x"}})},
         "Error fetching K2: Failed to fetch K2: Invalid response format"},
        {"server_key not a string",
         {200, envelopeWithKey({{"server_key", 42}})},
         "Error fetching K2: Failed to fetch K2: Invalid response format"},
        {"data null",
         {200, envelopeWithKey(nullptr)},
         "Error fetching K2: Failed to fetch K2: Invalid response format"},
        {"server code", {200, R"({"code":7,"msg":"配置不可用"})"}, "Error fetching K2: 配置不可用"},
        {"HTTP status", {503, "{}"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A stale entry must stay exactly as it was.
        cacheInSecretStore(kOldK2);
        // An expiry 5 ms in the past forces the fetch, while the old key stays in the store as a
        // witness that nothing was written.
        PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, now - 5);
        server.enqueue(c.reply);
        ConsoleCapture console;
        const QString result = decryptOrError(encryptText("x", kServerK2));
        if (c.error.isEmpty())
            EXPECT_TRUE(result.startsWith("error: Error fetching K2: ")) << result.toStdString();
        else
            EXPECT_EQ(result, "error: " + c.error);
        EXPECT_EQ(secretK2(), kOldK2);
        EXPECT_EQ(expiry(), now - 5);
        // For a server code, the message must also be logged by the config call.
        if (c.error.contains(QStringLiteral("配置不可用"))) {
            EXPECT_TRUE(console.contains(QStringLiteral("Error in configList: 配置不可用")));
        }
        // Not retried.
        EXPECT_EQ(encrRequests(), 1);
    }
}

TEST_F(TextCipherTest, DecryptionFailuresAndTheirMessages)
{
    // One byte below and one above the 32 bytes of the client key, so the XOR of the two has no
    // matching length.
    const QString k31 = QString::fromLatin1(QByteArray(31, 'a').toBase64());
    const QString k33 = QString::fromLatin1(QByteArray(33, 'a').toBase64());
    // The text takes 6 bytes in UTF-8, so the encrypted form is 32 bytes: the IV and one block.
    // The shortened inputs below are cut from these.
    const QString good = encryptText("正文", kServerK2);
    const QByteArray goodBytes = QByteArray::fromBase64(good.toLatin1());
    struct Case
    {
        const char *name;
        QString cachedK2;
        QString input;
        QString result;
    };
    // The rows fix the order of the checks: first K2, then the Base64 of the input, then the room
    // for an IV, then the cipher length. The 40-byte input leaves 24 after the IV. A wrong K2 is
    // noticed only through the padding; a chance match is possible in principle, but the fixed
    // keys and IV make this row give the same result on each run.
    const QList<Case> cases = {
        {"K2 of 31 bytes", k31, good, "error: Lists must have the same length for XOR"},
        {"K2 of 33 bytes", k33, good, "error: Lists must have the same length for XOR"},
        {"K2 not Base64", "not*base64", good, "error: Invalid Base64 text: illegal character"},
        {"K2 error comes before the input's", k31, "%%%", "error: Lists must have the same length for XOR"},
        {"input not Base64", kServerK2, good.left(20) + "!" + good.mid(21),
         "error: Invalid Base64 text: illegal character"},
        {"input of 15 bytes", kServerK2, QString::fromLatin1(goodBytes.first(15).toBase64()),
         "error: Cipher text is too short"},
        {"empty input", kServerK2, "", "error: Cipher text is too short"},
        {"input of 16 bytes: IV only", kServerK2, QString::fromLatin1(goodBytes.first(16).toBase64()),
         "error: Invalid cipher text: it is empty"},
        {"cipher not whole blocks", kServerK2,
         QString::fromLatin1((goodBytes + QByteArray(16, '\x5a')).first(40).toBase64()),
         "error: Invalid cipher text: 24 bytes is not a multiple of the 16-byte block"},
        {"stale K2", kOldK2, good, "error: Invalid or corrupted pad block"},
        {"good text", kServerK2, good, "正文"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        cacheInSecretStore(c.cachedK2);
        // The entry is valid for another second and no reply is queued, so each result must come
        // from the cached key.
        PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, now + 1000);
        EXPECT_EQ(decryptOrError(c.input), c.result);
        // Failures never touch the cache and never fetch.
        EXPECT_EQ(secretK2(), c.cachedK2);
        EXPECT_EQ(expiry(), now + 1000);
        EXPECT_EQ(encrRequests(), 0);
    }
}

TEST_F(TextCipherTest, PlainTextsOfAnyLengthAndMalformedUtf8)
{
    cacheInSecretStore(kServerK2);
    PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, now + 1000);
    struct Case
    {
        QByteArray plain;
        QString text;
    };
    // Empty text is encrypted as one block of padding, and 16 letters need a second block. The
    // literal with the bad byte is split because "\xffcd" would be read as a single hex escape.
    // That byte must come out as one replacement character, with the text around it kept.
    const QList<Case> cases = {
        {"", ""},
        {"a", "a"},
        {"请简述你对岗位的理解", QStringLiteral("请简述你对岗位的理解")},
        {QByteArray(16, 'k'), QString(16, QLatin1Char('k'))},
        {QByteArray("ab\xff"
                    "cd"),
         QStringLiteral("ab\uFFFDcd")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain.toHex().toStdString());
        // The length of the text serves as the IV seed, so cases of different length also use
        // different IVs.
        EXPECT_EQ(decryptOrError(encryptText(c.plain, kServerK2, char(c.plain.size()))), c.text);
    }
    // A sequence cut off at the end: replacement characters only, no error.
    const QString cut = decryptOrError(encryptText(QByteArray("\xe4\xbd"), kServerK2));
    // The count alone would also match an empty string, so that is ruled out first. How many
    // replacement characters appear is left open.
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_EQ(cut.count(QChar(0xFFFD)), cut.size());
}

// Walks through the paths that handle keys and might print something: a fetch, a cache hit, failed
// decryptions and a failed fetch.
TEST_F(TextCipherTest, KeyMaterialNeverReachesTheConsole)
{
    ConsoleCapture console;
    serveK2(kServerK2);
    decryptOrError(encryptText("一", kServerK2));
    decryptOrError(encryptText("二", kServerK2));
    // Encrypted under the other key while the cache holds kServerK2, so this one fails during
    // decryption.
    decryptOrError(encryptText("三", kOldK2));
    decryptOrError("short");
    // One millisecond past the expiry, so the last text triggers a second fetch, which the server
    // answers with an error code.
    now += EncryptionUtil::kK2LifetimeMs + 1;
    server.enqueueJson(R"({"code":3,"msg":"x"})");
    decryptOrError(encryptText("四", kServerK2));

    const QByteArray k1 = decodeBase64Strict(deploy::kClientKey);
    const QByteArray key = EncryptionUtil::combineKey(QString::fromLatin1(deploy::kClientKey), kServerK2);
    const QByteArray k2 = decodeBase64Strict(kServerK2.toLatin1());
    const QString all = console.all();
    // Shows that the capture really received output; with an empty console the checks below would
    // pass without proving anything.
    ASSERT_TRUE(all.contains(QStringLiteral("Fetching K2 from server")));
    for (const QByteArray &secret : {k1, k2, key}) {
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret.toBase64())));
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive));
        // The first 12 Base64 characters stand for 9 bytes of the key, so a shortened print of a
        // key is found as well.
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret.toBase64()).left(12)));
    }
}
