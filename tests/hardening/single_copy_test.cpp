// One copy of the program at a time: a second start for the same user brings the
// running copy forward and ends without touching its files, and a copy that crashed
// (its lock left behind) does not block the next start.
#include "common/single_instance.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The client program under a user of its own: home, data and settings folders in
// a scratch folder, so its lock and documents are the test's.
struct SingleCopyTest : ::testing::Test
{
    QTemporaryDir home;

    QString dataFolder() const { return home.filePath(QStringLiteral("data/Tessary/tessary")); }
    QString plainCopy() const
    {
        return home.filePath(QStringLiteral("Documents/pdf_decrypted/aHR0cDovL3N0b3JlL2EucGRm.pdf"));
    }

    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nowhere to reach: the copy stays on its launch screen.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(TESSARY_CLIENT_PROGRAM), {});
        return process;
    }
};

} // namespace

TEST_F(SingleCopyTest, ASecondStartBringsTheRunningCopyForwardAndACrashedOneDoesNotBlock)
{
    // A copy that crashes while it holds the lock (killed outright: no clean-up).
    auto crashed = start();
    ASSERT_TRUE(crashed->waitForStarted(10000));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("running.lock"))); },
                  "the first copy's lock", 20000));
    // It listens for later starts once its window is up (and leaves its socket behind).
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("running.socket"))); },
                  "the first copy listening", 20000));
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(10000));

    // This process is now the running copy, in that user's folder.
    SingleInstance running(dataFolder());
    ASSERT_TRUE(running.claim()) << "a lock left by a crash blocked the start";
    running.listen();
    int raised = 0;
    QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    QDir().mkpath(QFileInfo(plainCopy()).absolutePath());
    {
        QFile file(plainCopy());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF being read");
    }

    auto second = start();
    ASSERT_TRUE(second->waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return second->state() == QProcess::NotRunning; }, "the second copy to end", 20000))
        << second->readAll().toStdString();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return raised == 1; }, "the running copy asked to come forward"));
    EXPECT_TRUE(QFileInfo::exists(plainCopy())) << "the second copy swept the running one's working file";
}

// The lock file itself proves nothing: whatever a crash left in it (nothing, a
// half-written owner, an old one) the next start takes it; only a live copy's lock
// holds, also within one process.
TEST_F(SingleCopyTest, OnlyALiveCopysLockHoldsWhateverTheFileHolds)
{
    for (const QByteArray &left : {QByteArray(), QByteArray("12"), QByteArray("999999\ntessary\nhost\n")}) {
        SCOPED_TRACE(left.toStdString());
        QTemporaryDir folder;
        QFile lock(folder.filePath(QStringLiteral("running.lock")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(left);
        lock.close();
        SingleInstance first(folder.path());
        EXPECT_TRUE(first.claim());
        SingleInstance second(folder.path());
        EXPECT_FALSE(second.claim());
    }
}
