/*
 * Checks how the login record is stored, read back, changed and cleared. The record is split in
 * two: its text goes to the preference store with a blank token, and the token itself goes to the
 * secret store. Reading joins them again and gives a default record when the text is unreadable,
 * expired or lacks an expiry. Changes go through a read, change and save round that also renews
 * the expiry. Both stores are singletons, so the fixture starts each test with an empty memory
 * backend and no stored text.
 */
#include "../support/test_util.h"
#include "common/app_data.h"
#include "common/preference_store.h"
#include "common/secret_store.h"

#include <gtest/gtest.h>

namespace {
struct LoginDataTest : ::testing::Test
{
    // Not owned: the secret store holds the backend. Don't use it after a test has installed
    // another backend.
    MemoryBackend *secrets = nullptr;
    void SetUp() override
    {
        auto backend = std::make_unique<MemoryBackend>();
        // The address is taken before the move below, which leaves the local pointer empty.
        secrets = backend.get();
        SecretStore::instance().setBackend(std::move(backend));
        PreferenceStore::instance().remove(LoginData::kPreferenceKey);
    }
    static QString stored()
    {
        // A missing entry reads as empty text, so callers cannot tell the two apart.
        return PreferenceStore::instance().getString(LoginData::kPreferenceKey).value_or(QString());
    }
    static void store(const QString &text) { PreferenceStore::instance().setString(LoginData::kPreferenceKey, text); }
    // One hour ahead in the stored date format, far enough that a record cannot expire while a
    // test runs.
    static QString future() { return QDateTime::currentDateTime().addSecs(3600).toString(LoginData::kDatePattern); }
};
} // namespace

TEST_F(LoginDataTest, StoredFormKeepsMemberOrderAndNeverTheToken)
{
    LoginData r;
    r.token = QStringLiteral("secret-token");
    r.user = QStringLiteral("张三");
    r.id = 20240001;
    r.classId = 3;
    r.examCode = QStringLiteral("13800000001");
    r.expiryDate = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7));
    // Compared as text, not as parsed JSON, because member order is part of the check. The token
    // is blank although it was set above, unset work content is written as null, and single digits
    // in the time are padded, 9:05:07 becoming 09:05:07.
    EXPECT_EQ(r.toJson(),
              QStringLiteral(R"({"token":"","user":"张三","id":20240001,"classId":3,"themeName":"",)"
                             R"("examCode":"13800000001","workContent":null,"expiryDate":"2026-12-16 09:05:07"})"));
    run(r.save());
    EXPECT_FALSE(stored().contains(QStringLiteral("secret-token")));
    EXPECT_EQ(secrets->entries.value(LoginData::kSecretKey), QStringLiteral("secret-token"));
}

TEST_F(LoginDataTest, ReadBackValidityAndBadRecords)
{
    // The stored format has whole seconds, so one second back is the smallest step that is surely
    // past.
    const QString past = QDateTime::currentDateTime().addSecs(-1).toString(LoginData::kDatePattern);
    struct Case
    {
        const char *name;
        QString text;
        bool valid;
        const char *line;
    };
    // Two kinds of failure are told apart by their console line: text that decodes but has no live
    // expiry, and text that does not decode. A wrong type or a date in another format spoils the
    // whole record, not just that member. The deepest row meets the same 64-level limit as replies
    // from the server.
    const Case cases[] = {
        {"valid", QStringLiteral(R"({"user":"李四","id":7,"expiryDate":"%1"})").arg(future()), true, nullptr},
        {"expired a second ago", QStringLiteral(R"({"user":"李四","expiryDate":"%1"})").arg(past), false,
         "Data is null or invalid"},
        {"no expiry", QStringLiteral(R"({"user":"李四"})"), false, "Data is null or invalid"},
        {"null expiry", QStringLiteral(R"({"user":"李四","expiryDate":null})"), false, "Data is null or invalid"},
        {"id as text", QStringLiteral(R"({"id":"7","expiryDate":"%1"})").arg(future()), false, "Error decoding JSON: "},
        {"not JSON", QStringLiteral("{oops"), false, "Error decoding JSON: "},
        {"date off pattern", QStringLiteral(R"({"expiryDate":"2026/12/16"})"), false, "Error decoding JSON: "},
        {"nested 100,000 levels deep",
         QStringLiteral(R"({"user":%1%2})").arg(QString(100000, QLatin1Char('[')), QString(100000, QLatin1Char(']'))),
         false, "Error decoding JSON: the stored text is not JSON (the JSON text is nested deeper than 64 levels)"},
    };
    for (const Case &c : cases) {
        store(c.text);
        ConsoleCapture console;
        const LoginData r = run(LoginData::read());
        EXPECT_EQ(r.isValid(), c.valid) << c.name;
        if (c.valid)
            EXPECT_EQ(r.user, QStringLiteral("李四")) << c.name;
        else
            EXPECT_EQ(r, LoginData{}) << c.name;
        if (c.line) {
            EXPECT_EQ(console.matching(QString::fromUtf8(c.line)).size(), 1) << c.name;
        }
    }
}

TEST_F(LoginDataTest, EasySaveRenewsExpiryAndAFailingChangeWritesNothing)
{
    run(LoginData::easySave([](LoginData &r) {
        r.token = QStringLiteral("t1");
        r.classId = 9;
    }));
    const LoginData saved = run(LoginData::read());
    EXPECT_EQ(saved.token, QStringLiteral("t1"));
    ASSERT_TRUE(saved.expiryDate);
    // The new expiry is 24 hours, or 86400 seconds, from now. The margin of 5 covers the lost
    // fraction of a second and the time the test takes.
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(*saved.expiryDate), 24 * 3600, 5);

    const QString before = stored();
    EXPECT_THROW(run(LoginData::easySave([](LoginData &r) {
                     // The change is made before the throw, so this proves that it works on a copy
                     // which is saved only if the function returns.
                     r.user = QStringLiteral("half");
                     throw std::runtime_error("bad reply");
                 })),
                 std::runtime_error);
    EXPECT_EQ(stored(), before);
}

TEST_F(LoginDataTest, LogoutShapeKeepsClassAndExamCode)
{
    run(LoginData::easySave([](LoginData &r) {
        r.token = QStringLiteral("tok");
        r.user = QStringLiteral("王五");
        r.classId = 4;
        r.examCode = QStringLiteral("13900000002");
    }));
    // The change starts from the stored record, so members it does not touch, here the class and
    // exam code, survive the logout.
    run(LoginData::easySave([](LoginData &r) {
        r.token.clear();
        r.user.clear();
    }));
    const LoginData r = run(LoginData::read());
    EXPECT_EQ(r.classId, 4);
    EXPECT_EQ(r.examCode, QStringLiteral("13900000002"));
    EXPECT_TRUE(r.token.isEmpty());
    EXPECT_TRUE(r.user.isEmpty());
}

TEST_F(LoginDataTest, LegacyTokenInTheTextServesAndMovesOnTheNextSave)
{
    // The secret store is still empty here, so the token in the text is the only one there is.
    store(QStringLiteral(R"({"token":"old-token","user":"赵六","expiryDate":"%1"})").arg(future()));
    ConsoleCapture console;
    const LoginData r = run(LoginData::read());
    EXPECT_EQ(r.token, QStringLiteral("old-token"));
    EXPECT_FALSE(console.all().contains(QStringLiteral("old-token"))) << "no console line shows the token";
    // Saving moves the token: it enters the secret store and the text gets a blank one, after
    // which reading must find it in the new place.
    run(r.save());
    EXPECT_EQ(secrets->entries.value(LoginData::kSecretKey), QStringLiteral("old-token"));
    EXPECT_TRUE(stored().contains(QStringLiteral(R"("token":"")")));
    EXPECT_EQ(run(LoginData::read()).token, QStringLiteral("old-token"));
}

TEST_F(LoginDataTest, ClearRemovesBothEntries)
{
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("x"); }));
    ConsoleCapture console;
    LoginData::clear();
    run(LoginData::read());
    // The whole console output is compared, so an extra line from either call fails the test too.
    EXPECT_EQ(console.lines(),
              (QStringList{QStringLiteral("Login data cleared."), QStringLiteral("Stored login data: null"),
                           QStringLiteral("Data is null or invalid")}));
    // The call to clear is not awaited, and the secret may go a little later than the text, hence
    // the wait.
    EXPECT_TRUE(waitUntil([this] { return !secrets->entries.contains(LoginData::kSecretKey); },
                          "the token removed from the secret store"));
}

TEST_F(LoginDataTest, NoSecretServiceKeepsTheTokenInMemoryOnly)
{
    // Every operation reports failure with a reason instead of throwing, as on a system without a
    // secret service.
    class Refusing : public SecretBackend
    {
    public:
        QCoro::Task<SecretResult> read(QString) override
        {
            co_return SecretResult{false, {}, QStringLiteral("no service")};
        }
        QCoro::Task<SecretResult> write(QString, QString) override
        {
            co_return SecretResult{false, {}, QStringLiteral("no service")};
        }
        QCoro::Task<SecretResult> remove(QString) override
        {
            co_return SecretResult{false, {}, QStringLiteral("no service")};
        }
    };
    SecretStore::instance().setBackend(std::make_unique<Refusing>());
    ConsoleCapture console;
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("mem-token"); }));
    // The backend has stored nothing, so this token can only come from the copy kept in memory.
    EXPECT_EQ(run(LoginData::read()).token, QStringLiteral("mem-token"));
    EXPECT_FALSE(stored().contains(QStringLiteral("mem-token")));
    // Saving and reading both meet the refusing backend, yet the warning is printed only once.
    EXPECT_EQ(console.matching(QStringLiteral("Secret service unavailable")).size(), 1);
}
