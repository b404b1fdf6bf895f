// The preference store writes its file a moment after a change, not on the way to
// the next frame; a change must still reach the file: after that moment, when the
// store is switched, and when the program ends without a crash.
#include "common/preference_store.h"
#include "support/test_util.h"
#include "toolkit/timings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr char kChildFile[] = "TESSARY_PREFERENCE_CHILD_FILE";

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the next run finds under `key` in the file itself. (A QSettings of this
// process on the same file would see the changes not yet written.)
QString readBack(const QString &path, const QString &key)
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : fileText(path).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return QString();
}

struct PreferenceStoreTest : ::testing::Test
{
    QTemporaryDir dir;
    QString previous = PreferenceStore::instance().fileName();
    QString path = dir.filePath(QStringLiteral("preferences.ini"));

    void SetUp() override { PreferenceStore::instance().useFile(path); }
    void TearDown() override { PreferenceStore::instance().useFile(previous); }
};

} // namespace

TEST_F(PreferenceStoreTest, AChangeIsReadAtOnceAndReachesTheFileAMomentLater)
{
    TimingsOverride t;
    t->start.preferenceWriteMs = 40;
    PreferenceStore &store = PreferenceStore::instance();
    store.setString(QStringLiteral("login"), QStringLiteral("first"));
    store.setInt(QStringLiteral("expiry"), 42);
    EXPECT_EQ(store.getString(QStringLiteral("login")), QStringLiteral("first"));
    EXPECT_EQ(store.getInt(QStringLiteral("expiry")), 42);
    ASSERT_TRUE(waitUntil([&] { return readBack(path, QStringLiteral("login")) == QStringLiteral("first"); },
                          "the change in the file", 5000));
    EXPECT_EQ(readBack(path, QStringLiteral("expiry")), QStringLiteral("42"));

    // A second batch after the first was written, a removal among it, is written too.
    store.remove(QStringLiteral("login"));
    store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
    EXPECT_FALSE(store.contains(QStringLiteral("login")));
    ASSERT_TRUE(waitUntil([&] { return readBack(path, QStringLiteral("theme")) == QStringLiteral("dark"); },
                          "the second batch in the file", 5000));
    EXPECT_EQ(readBack(path, QStringLiteral("login")), QString()) << "the removal is not in the file";
}

TEST_F(PreferenceStoreTest, HeldChangesReachTheFileWhenFlushedOrWhenTheStoreIsSwitched)
{
    TimingsOverride t;
    t->start.preferenceWriteMs = 600'000; // nothing is written by the timer in this test
    PreferenceStore &store = PreferenceStore::instance();
    store.setString(QStringLiteral("login"), QStringLiteral("held"));
    QCoreApplication::processEvents(); // the settings' own update request: held back
    ASSERT_EQ(readBack(path, QStringLiteral("login")), QString()) << "written on the way to the next frame";
    store.flush();
    EXPECT_EQ(readBack(path, QStringLiteral("login")), QStringLiteral("held"));

    store.setString(QStringLiteral("login"), QStringLiteral("switched"));
    QCoreApplication::processEvents();
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    store.useFile(other);
    EXPECT_EQ(readBack(path, QStringLiteral("login")), QStringLiteral("switched")) << "lost with the old store";
    EXPECT_FALSE(store.contains(QStringLiteral("login"))) << "the new store starts empty";
}

// The child's half of the next case: a change held back, then the application goes
// as at the end of main, and the process ends at once.
TEST_F(PreferenceStoreTest, ChildHoldsAChangeAndEnds)
{
    const QString target = qEnvironmentVariable(kChildFile);
    if (target.isEmpty())
        GTEST_SKIP() << "run by HeldChangesReachTheFileWhenTheProgramEnds";
    TimingsOverride t;
    t->start.preferenceWriteMs = 600'000;
    PreferenceStore::instance().useFile(target);
    PreferenceStore::instance().setString(QStringLiteral("login"), QStringLiteral("at exit"));
    QCoreApplication::processEvents();
    if (!readBack(target, QStringLiteral("login")).isEmpty())
        std::_Exit(3); // written before the end: this would show nothing
    // The application lives on main's stack: it is ended in place, as main's return
    // would, and never again (no static destructors either: its end alone must write).
    QCoreApplication::instance()->~QCoreApplication();
    std::_Exit(0);
}

TEST_F(PreferenceStoreTest, HeldChangesReachTheFileWhenTheProgramEnds)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFile), path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PreferenceStoreTest.ChildHoldsAChangeAndEnds")});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child to end";
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAll().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    EXPECT_EQ(readBack(path, QStringLiteral("login")), QStringLiteral("at exit"));
}
