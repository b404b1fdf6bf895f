// Round trips through the real secret service. The test command runs the suite in a
// private D-Bus session with an unlocked gnome-keyring-daemon.
#include "../support/own_keychain.h"
#include "../support/test_util.h"
#include "common/app_data.h"
#include "common/secret_store.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {
// Looks only at whether the bus address is set and contacts nothing. With an address but no
// working service the tests therefore run and fail instead of being skipped.
bool keyringPresent()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}
} // namespace

TEST(Keychain, WriteReadRemoveThroughTheRealSecretService)
{
    if (!keyringPresent())
        GTEST_SKIP() << "no session bus";
    SecretStore::instance().setBackend(ownKeychain(5000));
    // A random key keeps entries left by another run out of the way. Id128 gives 32 hex digits
    // without braces or hyphens, so the key has 37 characters.
    const QString key = QStringLiteral("test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    run(SecretStore::instance().write(key, QStringLiteral("值-42")));
    ASSERT_TRUE(SecretStore::instance().serviceAvailable());

    // A second store instance's view: read straight from the service, not the mirror.
    const auto direct = ownKeychain(5000);
    const SecretResult read = run(direct->read(key));
    ASSERT_TRUE(read.answered) << read.error.toStdString();
    EXPECT_EQ(read.value, std::optional<QString>(QStringLiteral("值-42")));

    run(SecretStore::instance().remove(key));
    // An absent entry is an answer without a value. Checking both parts keeps a service that
    // failed to reply from passing as a successful removal.
    const SecretResult gone = run(direct->read(key));
    EXPECT_TRUE(gone.answered);
    EXPECT_FALSE(gone.value.has_value());
}

TEST(Keychain, LoginTokenLivesInTheKeyringNotInThePreferences)
{
    if (!keyringPresent())
        GTEST_SKIP() << "no session bus";
    SecretStore::instance().setBackend(ownKeychain(5000));
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("keyring-token"); }));
    const auto direct = ownKeychain(5000);
    // The end of easySave() is not taken as proof that the keyring has the token, so the test
    // polls through its own keychain.
    ASSERT_TRUE(
        waitKeyringHolds(*direct, LoginData::kSecretKey, QStringLiteral("keyring-token"), "the token in the keyring"));
    const SecretResult stored = run(direct->read(LoginData::kSecretKey));
    ASSERT_TRUE(stored.answered) << stored.error.toStdString();
    EXPECT_EQ(stored.value, std::optional<QString>(QStringLiteral("keyring-token")));
    // Searches the whole stored JSON for the token's text, so a copy under any field name would be
    // found.
    EXPECT_FALSE(LoginData::readStored().toJson().contains(QStringLiteral("keyring-token")));
    LoginData::clear();
    // clear() is not waited for through run(), so the removal is polled too; nullopt stands for no
    // entry.
    EXPECT_TRUE(waitKeyringHolds(*direct, LoginData::kSecretKey, std::nullopt, "the token gone from the keyring"));
    EXPECT_FALSE(run(direct->read(LoginData::kSecretKey)).value.has_value());
}
