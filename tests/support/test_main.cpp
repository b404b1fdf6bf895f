// Test main: an offscreen application with private preference and secret stores,
// so no test touches the user's stores or waits on a keyring prompt.
#include "app/app_hooks.h"
#include "app/home/home_session.h"
#include "common/preference_store.h"
#include "common/secret_store.h"
#include "deploy_settings.h"
#ifdef TESSARY_TESTS_WITH_DEVSERVER
#include "devserver/draws.h"
#endif
#include "gui/fonts.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qSetMessagePattern(QStringLiteral("%{message}"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(deploy::kClientVersion));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    PreferenceStore::instance().useFile(dir.filePath(QStringLiteral("preferences.ini")));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    registerAppFonts();
    // What the program connects at start-up (toasts of the HTTP client, views that
    // controllers ask for), so screens and services behave here as they do there.
    installAppHooks();
#ifdef TESSARY_TESTS_WITH_DEVSERVER
    // Every test starts the backend's draws (captchas, login codes, AI batches) from
    // the same seed, whatever ran before it in this process.
    struct SeedDraws : ::testing::EmptyTestEventListener
    {
        void OnTestStart(const ::testing::TestInfo &) override { devserver::seedDraws(20240131); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedDraws);
#endif
    // A test's home frame belongs to its own student session: the next test starts
    // from the feature table again.
    struct EndHomeSession : ::testing::EmptyTestEventListener
    {
        void OnTestEnd(const ::testing::TestInfo &) override { HomeSession::end(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndHomeSession);
    const int status = RUN_ALL_TESTS();
    // The store writes what it still holds when it goes, which is after main: let it
    // go while its folder is still there, or it makes the folder again and leaves it.
    PreferenceStore::instance().useFile(QString());
    return status;
}
