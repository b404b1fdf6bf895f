// Test main: an offscreen application with private preference and secret stores,
// so no test touches the user's stores or waits on a keyring prompt.
#include "common/preference_store.h"
#include "deploy_settings.h"
#include "common/secret_store.h"
#include "toolkit/fonts.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qSetMessagePattern(QStringLiteral("%{message}"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(deploy::kClientVersion));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    PreferenceStore::instance().useFile(dir.filePath(QStringLiteral("preferences.ini")));
    SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    registerAppFonts();
    return RUN_ALL_TESTS();
}
