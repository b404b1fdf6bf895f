// No secret service on the machine: a whole session still works with the token and
// the key piece held in memory, one line says so, the preference store never takes
// them, and a restart starts without them.
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/subject_record.h"
#include "common/app_data.h"
#include "common/encr_util.h"
#include "common/preference_store.h"
#include "hardening_fixture.h"
#include "support/refusing_secrets.h"
#include "toolkit/registry.h"

#include <QFile>
#include <functional>

namespace {

// A service that is there but refuses every job, with the error a missing one gives.
struct RefusingBackend : RefusingSecrets
{
    RefusingBackend() : RefusingSecrets(QStringLiteral("org.freedesktop.secrets was not provided")) { }
};

struct Absence
{
    const char *name;
    std::function<std::unique_ptr<SecretBackend>()> make;
};

// The real keyring client with no session bus to reach: every job fails or runs
// out of its time limit.
std::unique_ptr<SecretBackend> keychainWithoutBus()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessary-bus");
    return std::make_unique<KeychainBackend>(1500);
}

struct NoSecretServiceTest : HardeningTest, ::testing::WithParamInterface<Absence>
{
    QByteArray savedBus;
    void SetUp() override
    {
        savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        HardeningTest::SetUp();
    }
    void TearDown() override
    {
        HardeningTest::TearDown();
        SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
        if (savedBus.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    }
    QByteArray preferenceFile()
    {
        // The preference store writes its file a moment after a change: now.
        PreferenceStore::instance().flush();
        QFile file(PreferenceStore::instance().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void PrintTo(const Absence &a, std::ostream *os)
{
    *os << a.name;
}

} // namespace

TEST_P(NoSecretServiceTest, SecretsLiveInMemoryForTheRunOnly)
{
    SecretStore::instance().setBackend(GetParam().make());
    ConsoleCapture console;
    const QString token = loginDirectly();
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 15000))
        << "the token served from memory";

    auto *bank = Registry::instance().put<AISubjectLogic>();
    ASSERT_TRUE(waitUntil([&] { return !bank->subjects.isEmpty() && !bank->isLoading.get(); }, 15000));
    for (const auto &s : bank->subjects)
        EXPECT_NE(s.title, subject_bank::kTitleFailedMarker);
    EXPECT_EQ(console.matching(QStringLiteral("Fetching K2 from server")).size(), 1)
        << "the key piece is kept for the run";
    EXPECT_EQ(console.matching(QStringLiteral("Secret service unavailable")).size(), 1) << console.all().toStdString();
    EXPECT_EQ(SecretStore::instance().cached(EncryptionUtil::kCachedK2Key),
              std::optional(std::optional(server.serverKey())));

    // Never the preference store instead, neither its values nor its file.
    const QByteArray file = preferenceFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(token.toUtf8()));
    EXPECT_FALSE(file.contains(server.serverKey().toUtf8()));
    EXPECT_FALSE(PreferenceStore::instance().contains(EncryptionUtil::kCachedK2Key));
    EXPECT_TRUE(PreferenceStore::instance().getInt(EncryptionUtil::kExpiryKey).has_value());

    // The next run has neither: the token check fails into the login screen, and
    // after the next login the key piece is fetched again.
    Navigator::instance().reset();
    Registry::instance().clear();
    SecretStore::instance().setBackend(GetParam().make());
    console.clear();
    toasts.clear();
    Navigator::instance().replaceNamed(QStringLiteral("LaunchPage"));
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 15000));
    EXPECT_TRUE(toasts.contains(QStringLiteral("登录已过期，请重新登录")));
    loginDirectly();
    console.clear();
    EXPECT_EQ(run(EncryptionUtil::instance().getK2()), server.serverKey());
    EXPECT_EQ(console.matching(QStringLiteral("Fetching K2 from server")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Absent, NoSecretServiceTest,
                         ::testing::Values(Absence{"Refusing", [] { return std::make_unique<RefusingBackend>(); }},
                                           Absence{"KeychainWithoutBus", keychainWithoutBus}),
                         [](const auto &instance) { return std::string(instance.param.name); });
