// The installer download against a hostile server or a failing disk: a file or a
// link already at the server's chosen name, a body larger than any installer, and
// a disk that refuses to take more. Each ends in the dialog's failure view with
// nothing of the client's left behind and nothing else touched.
#include "support/file_size_limit.h"
#include "support/heartbeat.h"
#include "update_dialog_fixture.h"

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST_F(UpdateDialogTest, WhatIsAlreadyAtTheInstallerNameIsNeitherFollowedNorTouched)
{
    // A file of the same name, and a link of the same name that points outside the
    // folder: the download goes elsewhere, succeeds or fails, and both stay as they were.
    QTemporaryDir outside;
    const QString precious = outside.filePath(QStringLiteral("precious.txt"));
    {
        QFile file(precious);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not the installer's");
    }
    const QString existing = folder.filePath(QStringLiteral("setup.exe"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older file");
    }
    const QString link = folder.filePath(QStringLiteral("tool.exe"));
    ASSERT_TRUE(QFile::link(precious, link));

    struct Case
    {
        const char *name;
        QByteArray path;
        StubReply reply;
        bool installs;
    };
    const Case cases[] = {
        {"file, installed", "/files/setup.exe", {200, kScript, "application/octet-stream"}, true},
        {"file, refused", "/files/setup.exe", {404, "missing", "text/plain"}, false},
        {"link, installed", "/files/tool.exe", {200, kScript, "application/octet-stream"}, true},
        {"link, cut short", "/files/tool.exe", {200, QByteArray(4096, 'x'), "application/octet-stream", 0, 0}, false},
    };
    for (const Case &c : cases) {
        exits.clear();
        const QStringList before = filesInFolder();
        server.onReply(c.path, c.reply);
        UpdateEnvironment env = environment();
        env.receiveTimeoutMs = 300;
        auto dialog = dialogFor(url(QString::fromLatin1(c.path)), env);
        const Heartbeat heartbeat;
        button(*dialog, "update_start")->click();
        ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty() || dialog->hasError(); }))
            << c.name << ": the download never ended";
        EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << c.name << ": the window stopped answering";
        EXPECT_EQ(!exits.isEmpty(), c.installs) << c.name;
        EXPECT_NE(dialog->targetPath(), existing) << c.name;
        EXPECT_NE(dialog->targetPath(), link) << c.name;
        EXPECT_EQ(contentOf(existing), QByteArray("an older file")) << c.name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.name;
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), precious) << c.name;
        EXPECT_EQ(contentOf(precious), QByteArray("not the installer's")) << c.name;
        if (!c.installs) {
            EXPECT_EQ(filesInFolder(), before) << c.name << ": the failed download leaves nothing of its own";
        }
        dialog.reset();
    }
}

TEST_F(UpdateDialogTest, ABodyBeyondTheSizeLimitIsCutOff)
{
    // The server stalls after sending part of the body: only the limit can end these
    // transfers before the receive timeout, which is far away.
    struct Case
    {
        const char *name;
        StubReply reply;
    };
    const QByteArray body(300 * 1024, 'x');
    const Case cases[] = {
        {"announced larger", {200, body, "application/octet-stream", 0, 0}},
        {"grows larger, no length announced", {200, body, "application/octet-stream", 0, 250 * 1024, false}},
    };
    for (const Case &c : cases) {
        shown.clear();
        server.onReply("/files/setup.exe", c.reply);
        UpdateEnvironment env = environment();
        env.maxInstallerBytes = 100 * 1024;
        auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")), env);
        const Heartbeat heartbeat;
        failThrough(*dialog);
        EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << c.name << ": the window stopped answering";
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        EXPECT_EQ(shown.last().first, QStringLiteral("下载失败：安装程序过大：超过 102400 字节")) << c.name;
        EXPECT_EQ(filesInFolder(), QStringList()) << c.name;
        EXPECT_TRUE(verifier->checked.isEmpty()) << c.name;
    }
}

TEST_F(UpdateDialogTest, AFullDiskEndsTheDownloadAtTheFirstFailedWrite)
{
    // 4 MB announced, 2 MB sent, then the server waits: the download must end at the
    // write that fails, not when the body would have ended.
    server.onReply("/files/setup.exe",
                   {200, QByteArray(4 * 1024 * 1024, 'x'), "application/octet-stream", 0, 2 * 1024 * 1024});
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")));
    {
        const FileSizeLimit disk(64 * 1024);
        ASSERT_TRUE(disk.active()) << "the file size limit could not be set";
        const Heartbeat heartbeat;
        failThrough(*dialog);
        EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << "the window stopped answering";
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().first.startsWith(QStringLiteral("下载失败：写入下载文件失败：")))
        << shown.last().first.toStdString();
    EXPECT_FALSE(dialog->isDownloading());
    EXPECT_EQ(filesInFolder(), QStringList());
    EXPECT_TRUE(verifier->checked.isEmpty());

    // With room again, "重试" succeeds.
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    button(*dialog, "update_start")->click();
    ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty(); })) << "the installer ran after the retry";
}
