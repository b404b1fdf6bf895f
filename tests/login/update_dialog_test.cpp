#include "update_dialog_fixture.h"

#include <QKeyEvent>
#include <QTest>

TEST_F(UpdateDialogTest, OffersTheVersionWithExitAndUpdate)
{
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")));
    EXPECT_EQ(text(*dialog, "update_title"), QStringLiteral("发现新版本 1.4.0"));
    EXPECT_EQ(button(*dialog, "update_exit")->text(), QStringLiteral("退出"));
    EXPECT_EQ(button(*dialog, "update_start")->text(), QStringLiteral("立即更新"));
    // The dialog is not shown here, so isVisible() would be false for every child. isHidden()
    // still tells which widgets were hidden on purpose.
    EXPECT_TRUE(button(*dialog, "update_cancel")->isHidden());
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("update_error"))->isHidden());
    button(*dialog, "update_exit")->click();
    EXPECT_EQ(exits, QList<int>{0});
}

// Follows the whole successful path: the script is downloaded, passed to the accepting verifier,
// run through /bin/sh, and only then is the exit callback called.
TEST_F(UpdateDialogTest, AVerifiedInstallerRunsAndTheProcessEndsAfterIt)
{
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")));
    button(*dialog, "update_start")->click();
    ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>{0});
    // The mark is looked up inside the exit callback. The script sleeps 0.2 s before writing it,
    // so the mark is there only if the runner waited; looking for it here instead could succeed
    // merely because the script had finished in the meantime.
    EXPECT_TRUE(markerAtExit) << "the process ends only after the installer has exited";
    // The installer is a new file in a folder of its own under the temporary folder,
    // which only this user may enter.
    const QFileInfo target(dialog->targetPath());
    EXPECT_EQ(target.fileName(), QStringLiteral("setup.exe"));
    // The target is two levels down, folder/private folder/setup.exe, so the parent of its parent
    // must be the configured download folder.
    EXPECT_EQ(QFileInfo(target.path()).path(), folder.path());
    EXPECT_TRUE(QFileInfo(target.path()).fileName().startsWith(QStringLiteral("tessary-update-")));
    // The mask keeps just the group and other bits, so the owner's own permissions do not matter,
    // while a single bit for anyone else fails the test.
    EXPECT_EQ(QFileInfo(target.path()).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                     | QFile::ExeOther),
              QFile::Permissions());
    // Comparing the whole list proves both that the verifier was asked once and that it was asked
    // about the target file itself.
    EXPECT_EQ(verifier->checked, QStringList{target.filePath()});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), qMakePair(QStringLiteral("下载完成，请按照提示完成安装"), Toast::Kind::Plain));
    const StubRequest request = server.requests("/files/setup.exe").first();
    EXPECT_EQ(request.headers.value("accept"), "*/*");
    EXPECT_EQ(request.headers.value("accept-encoding"), "gzip, deflate, br");
    EXPECT_FALSE(request.headers.contains("x-token")) << "the installer client is not the service client";
}

TEST_F(UpdateDialogTest, FailuresShowTheirToastAndLeaveNoFile)
{
    struct Case
    {
        const char *name;
        QString address;
        StubReply reply;
        QString toast; // a trailing "*" checks the prefix only
    };
    const Case cases[] = {
        {"empty body",
         url(QStringLiteral("/files/setup.exe")),
         {200, "", "application/octet-stream"},
         QStringLiteral("下载失败：下载文件大小为0")},
        {"not found",
         url(QStringLiteral("/files/setup.exe")),
         {404, "missing", "text/plain"},
         QStringLiteral("下载失败：文件不存在")},
        {"forbidden",
         url(QStringLiteral("/files/setup.exe")),
         {403, "no", "text/plain"},
         QStringLiteral("下载失败：没有访问权限")},
        {"other client error",
         url(QStringLiteral("/files/setup.exe")),
         {401, "who", "text/plain"},
         QStringLiteral("下载失败：服务器返回错误: 401")},
        {"server error",
         url(QStringLiteral("/files/setup.exe")),
         {502, "bad", "text/plain"},
         QStringLiteral("下载失败：*")},
        {"not an address", QStringLiteral("not a url"), {}, QStringLiteral("下载失败：无效的下载链接")},
        {"relative address", QStringLiteral("/files/setup.exe"), {}, QStringLiteral("下载失败：无效的下载链接")},
    };
    for (const Case &c : cases) {
        shown.clear();
        server.onReply("/files/setup.exe", c.reply);
        ConsoleCapture console;
        auto dialog = dialogFor(c.address);
        failThrough(*dialog);
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        const QString toast = shown.last().first;
        if (c.toast.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(toast.startsWith(c.toast.chopped(1)) && toast.size() > c.toast.size())
                << c.name << ": " << toast.toStdString();
        else
            EXPECT_EQ(toast, c.toast) << c.name;
        EXPECT_EQ(shown.last().second, Toast::Kind::Plain) << c.name;
        EXPECT_EQ(console.matching(QStringLiteral("下载失败: ")).size(), 1) << c.name;
        EXPECT_FALSE(dialog->isDownloading()) << c.name;
        EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("update_error"))->isHidden()) << c.name;
        EXPECT_EQ(button(*dialog, "update_exit")->text(), QStringLiteral("暂不更新")) << c.name;
        EXPECT_EQ(button(*dialog, "update_start")->text(), QStringLiteral("重试")) << c.name;
        EXPECT_EQ(filesInFolder(), QStringList()) << c.name;
        EXPECT_TRUE(verifier->checked.isEmpty()) << c.name << ": nothing to verify";
    }
}

TEST_F(UpdateDialogTest, AnUnverifiedFileNeverRunsAndIsDeleted)
{
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    struct Case
    {
        const char *name;
        std::shared_ptr<InstallerVerifier> verifier;
    };
    // Both verifiers have to refuse: the fake one throws for any file, and the platform's own is
    // given a shell script, which carries no signature.
    const Case cases[] = {
        {"refused signature", std::make_shared<FakeVerifier>(false)},
        {"this platform's verifier",
         std::shared_ptr<InstallerVerifier>(platformInstallerVerifier(QStringLiteral("Any")))},
    };
    for (const Case &c : cases) {
        UpdateEnvironment env = environment();
        // The fixture's environment comes with an accepting verifier, so it has to be replaced
        // before the dialog is built from it.
        env.verifier = c.verifier;
        auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")), env);
        failThrough(*dialog);
        // The error view may appear before the file is gone, so the deletion gets a wait of its
        // own.
        ASSERT_TRUE(waitUntil([&] { return filesInFolder().isEmpty(); }, "the unverified file deleted")) << c.name;
        const QString mark = folder.filePath(QStringLiteral("setup.exe.ran"));
        // Longer than the script would need to leave its mark.
        EXPECT_TRUE(expectQuiet(
            "the unverified installer to run or the program to exit",
            [&] { return QFile::exists(mark) || !exits.isEmpty(); }, 400))
            << c.name;
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("setup.exe.ran")))) << c.name;
        EXPECT_EQ(filesInFolder(), QStringList()) << c.name;
        EXPECT_TRUE(exits.isEmpty()) << c.name;
        // Only the prefix is compared, because the two verifiers may word their refusals
        // differently.
        EXPECT_TRUE(shown.last().first.startsWith(QStringLiteral("下载失败："))) << c.name;
    }
}

TEST_F(UpdateDialogTest, CancelMidDownloadRemovesThePartialFile)
{
    // Half of the body arrives, then the server stalls.
    server.onReply("/files/setup.exe", {200, QByteArray(400000, 'x'), "application/octet-stream", 0, 200000});
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")));
    button(*dialog, "update_start")->click();
    // The stub sends 100000 bytes at once and another 100000 after 150 ms, then stalls with the
    // connection open. The download therefore cannot finish by itself before the cancel.
    ASSERT_TRUE(waitUntil([&] { return dialog->progress() > 0; }));
    // At most 200000 of the announced 400000 bytes can arrive, which is 0.5.
    EXPECT_LE(dialog->progress(), 0.5);
    // The percentage is cut, not rounded: a progress of 0.256 reads 25%.
    EXPECT_EQ(text(*dialog, "update_percent"), QStringLiteral("正在下载 %1%").arg(int(dialog->progress() * 100)));
    EXPECT_FALSE(button(*dialog, "update_cancel")->isHidden());
    EXPECT_TRUE(button(*dialog, "update_start")->isHidden());
    // The partial file has to exist now, or finding the folder empty after the cancel would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(dialog->targetPath()));

    button(*dialog, "update_cancel")->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->hasError(); }));
    EXPECT_EQ(shown.last().first, QStringLiteral("下载失败：用户取消下载"));
    EXPECT_EQ(dialog->progress(), 0.0);
    EXPECT_EQ(button(*dialog, "update_exit")->text(), QStringLiteral("暂不更新"));
    // The list includes folders, so the private folder made for this download must be gone as well
    // as the file.
    EXPECT_EQ(filesInFolder(), QStringList());

    // "重试" starts over and can succeed.
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    // The path has one handler, and the script has just replaced the stalling reply, so the second
    // request gets a complete body.
    button(*dialog, "update_start")->click();
    ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty(); }));
    EXPECT_TRUE(markerAtExit);
}

// The stub announces 1000 bytes but sends ten, five at once and five after 150 ms. That pause is
// shorter than the 200 ms limit; after the tenth byte nothing more comes, and the announced length
// keeps the client from taking the ten bytes for a whole file.
TEST_F(UpdateDialogTest, ADownloadThatGoesQuietTimesOut)
{
    server.onReply("/files/setup.exe", {200, QByteArray(1000, 'x'), "application/octet-stream", 0, 10});
    UpdateEnvironment env = environment();
    env.receiveTimeoutMs = 200;
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")), env);
    failThrough(*dialog);
    EXPECT_EQ(shown.last().first, QStringLiteral("下载失败：连接超时"));
    EXPECT_EQ(filesInFolder(), QStringList());
}

// The stub compares paths as they were sent, without decoding, so the handler is registered under
// the encoded spelling. The query is cut off before the lookup and must not end up in the file
// name either.
TEST_F(UpdateDialogTest, APercentEncodedNameIsSavedDecoded)
{
    server.onReply("/files/%E5%AE%89%E8%A3%85%20v2.exe", {200, kScript, "application/octet-stream"});
    auto dialog = dialogFor(url(QStringLiteral("/files/%E5%AE%89%E8%A3%85%20v2.exe?sig=1")));
    button(*dialog, "update_start")->click();
    ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty(); }));
    ASSERT_EQ(verifier->checked.size(), 1);
    EXPECT_EQ(QFileInfo(verifier->checked.first()).fileName(), QStringLiteral("安装 v2.exe"));
}

TEST_F(UpdateDialogTest, ANameThatWouldLeaveTheFolderIsRefused)
{
    // The download folder lies one level below this one, so a file that climbed out of it would
    // still land where the test can list it.
    QTemporaryDir outer;
    UpdateEnvironment env = environment();
    env.downloadFolder = outer.filePath(QStringLiteral("tmp"));
    QDir().mkpath(env.downloadFolder);
    // Windows writes a device name (with any extension) to the device, and drops a
    // trailing dot or space, so those names are refused too.
    const char *paths[] = {
        "/files/..%2Fevil.exe", "/files/%2E%2E",        "/files/.",       "/files/a%5Cevil.exe", "/files/",
        "/files/c%3Aevil.exe",  "/files/evil%00.exe",   "/files/NUL.exe", "/files/com1",         "/files/Lpt9.tar.gz",
        "/files/CON%20.txt",    "/files/LPT%C2%B9.exe", "/files/conout$", "/files/setup.exe.",   "/files/setup.exe%20"};
    // A name has to be judged after decoding: ..%2Fevil.exe has no plain slash and looks like a
    // single path segment, yet it becomes ../evil.exe, which points to the parent folder.
    for (const char *path : paths) {
        shown.clear();
        auto dialog = dialogFor(url(QString::fromLatin1(path)), env);
        failThrough(*dialog);
        EXPECT_TRUE(shown.last().first.startsWith(QStringLiteral("下载失败："))) << path;
        EXPECT_EQ(QDir(outer.path()).entryList(QDir::Files), QStringList()) << path;
        EXPECT_EQ(QDir(env.downloadFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << path;
    }
    // An empty path makes the stub count requests for every path, so this one check covers all the
    // names above.
    EXPECT_EQ(server.count(""), 0) << "nothing is downloaded under a refused name";
}

// The counterpart of the refused names, guarding against rules that are too broad: CONSOLE merely
// begins with a device name, COM10 has one digit too many, LPT has none, and .setup starts with a
// dot instead of ending with one.
TEST(InstallerFileName, NamesThatOnlyLookLikeDevicesOrDotsAreKept)
{
    const char *names[] = {"CONSOLE.exe",  "COM10.exe", "nul-setup.exe", "LPT.exe",
                           "setup.v2.exe", ".setup",    "AUXILIARY"};
    for (const char *name : names) {
        const QUrl url(QStringLiteral("http://127.0.0.1/files/") + QString::fromLatin1(name));
        EXPECT_EQ(InstallerDownload::fileNameOf(url), QString::fromLatin1(name));
    }
}

TEST_F(UpdateDialogTest, AFolderThatCannotTakeTheFileShowsCannotCreate)
{
    UpdateEnvironment env = environment();
    // Nothing creates these folders. The stub would deliver a good file, so a failure can come
    // only from the place where it should be stored.
    env.downloadFolder = folder.filePath(QStringLiteral("missing/folder"));
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")), env);
    failThrough(*dialog);
    EXPECT_EQ(shown.last().first, QStringLiteral("下载失败：无法创建文件"));
    // Leaving must still work from the error view, with the same exit code as before a download.
    button(*dialog, "update_exit")->click();
    EXPECT_EQ(exits, QList<int>{0});
}

TEST_F(UpdateDialogTest, ClosingTheDialogMidDownloadStopsQuietlyAndCleansUp)
{
    server.onReply("/files/setup.exe", {200, QByteArray(400000, 'x'), "application/octet-stream", 0, 200000});
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")));
    button(*dialog, "update_start")->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->progress() > 0; }));
    // Toasts from before the closing do not count; from here on any toast is an error.
    shown.clear();
    // Destroys the dialog while its download is still waiting for bytes.
    dialog.reset();
    ASSERT_TRUE(waitUntil([&] { return filesInFolder().isEmpty(); }, "the partial file removed"));
    EXPECT_TRUE(expectQuiet(
        "a toast, a file or an exit after the dialog closed",
        [&] { return !shown.isEmpty() || !filesInFolder().isEmpty() || !exits.isEmpty(); }, 50));
    // These repeat the quiet check one condition at a time, so a failure shows which of the three
    // happened.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(filesInFolder(), QStringList());
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(UpdateDialogTest, NeitherTheBarrierNorEscapeClosesIt)
{
    host.show();
    auto &nav = Navigator::instance();
    // A page below the dialog gives the depth check its meaning: two entries must remain, the page
    // and the dialog.
    nav.pushNamed(QStringLiteral("LoginPage"));
    const UpdateEnvironment env = environment();
    nav.push(
        [&] {
            return new UpdateDialog(VersionInfo{QStringLiteral("1.4.0"), url(QStringLiteral("/x.exe"))}, env);
        },
        UpdateDialog::routeOptions());
    QWidget *barrier = nav.topContent()->parentWidget();
    // If the parent were the host window itself, the click below would miss the barrier and prove
    // nothing.
    ASSERT_NE(barrier, &host);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event goes straight to the host, so keyboard focus plays no part. sendEvent returns only
    // after delivery, which lets the event live on the stack and the checks follow at once.
    QCoreApplication::sendEvent(&host, &escape);
    EXPECT_EQ(nav.topName(), QStringLiteral("UpdateDialog"));
    EXPECT_EQ(nav.depth(), 2);
}

TEST(DownloadFailureToast, TheFirstMatchingRuleWins)
{
    struct Case
    {
        const char *error;
        const char *toast;
    };
    // Several texts fit two rules on purpose. The first holds 404 but is reported as a file that
    // cannot be created, and the third holds timeout but is reported as missing permission. A text
    // that fits no rule is shown unchanged after the prefix.
    const Case cases[] = {
        {"Cannot create file /x: 404", "下载失败：无法创建文件"},
        {"服务器返回错误: 404", "下载失败：文件不存在"},
        {"服务器返回错误: 403 timeout", "下载失败：没有访问权限"},
        {"Receive timeout", "下载失败：连接超时"},
        {"Connection refused", "下载失败：Connection refused"},
        {"Timeout", "下载失败：Timeout"}, // the rule is case-sensitive
    };
    for (const Case &c : cases)
        EXPECT_EQ(downloadFailureToast(QString::fromUtf8(c.error)), QString::fromUtf8(c.toast)) << c.error;
}

// The dialog route removed from under a waiting open(): the caller resumes once, and
// the version record it handed over is released exactly once (a double release
// leaves the caller's own copy without an owner).
TEST_F(UpdateDialogTest, OpenEndsCleanlyWhenItsRouteIsRemoved)
{
    // repeated() and the joined address build their texts at run time, with a reference count that
    // isDetached() can read. A bare literal has no such count.
    const VersionInfo info{QStringLiteral("1.4.0").repeated(3), url(QStringLiteral("/files/setup.exe"))};
    ASSERT_TRUE(info.appVersion.isDetached());
    int resumed = 0;
    // The record and the counter come in as parameters, which the coroutine keeps in its own frame
    // while it is suspended.
    auto waiter = [](VersionInfo handed, int *count) -> QCoro::Task<> {
        co_await UpdateDialog::open(std::move(handed));
        ++*count;
    };
    // The task starts at once and runs until open() suspends it; the wait below then lets the
    // dialog reach the top.
    QCoro::Task<> task = waiter(info, &resumed);
    ASSERT_TRUE(waitUntil([] { return Navigator::instance().topName() == QStringLiteral("UpdateDialog"); }));
    Navigator::instance().reset();
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    EXPECT_TRUE(expectQuiet(
        "a second resumption", [&] { return resumed > 1; }, 20));
    // Deferred deletions normally wait for the event loop. Forcing them here drops the dialog's
    // copy of the text before its owners are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the dialog's own copy
    EXPECT_EQ(resumed, 1);
    // A copy that was never released would leave the text shared, and this would be false.
    EXPECT_TRUE(info.appVersion.isDetached()) << "only this copy may still own the text";
    EXPECT_TRUE(info.appUrlWin.isDetached());
    EXPECT_EQ(info.appVersion, QStringLiteral("1.4.01.4.01.4.0"));
}

namespace {
// Adds nothing to its base; it only gives the test below a suite name of its own.
struct UpdateDialogStudentsTest : UpdateDialogTest
{ };
} // namespace

// Where the program comes as a system package (Linux), the dialog names the version,
// says it is installed through the system's package source, offers only exit and
// never fetches the Windows installer, which no signature check there could pass.
TEST_F(UpdateDialogStudentsTest, AsASystemPackageItNamesTheVersionAndOffersOnlyExit)
{
#ifdef Q_OS_WIN
    constexpr bool kSystemPackages = false;
#else
    constexpr bool kSystemPackages = true;
#endif
    EXPECT_EQ(UpdateEnvironment::platform().systemPackages, kSystemPackages);
    server.onReply("/files/setup.exe", {200, kScript, "application/octet-stream"});
    UpdateEnvironment env = environment();
    env.systemPackages = true;
    auto dialog = dialogFor(url(QStringLiteral("/files/setup.exe")), env);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_EQ(text(*dialog, "update_title"), QStringLiteral("发现新版本 1.4.0"));
    const QString message = text(*dialog, "update_message");
    EXPECT_TRUE(message.contains(QStringLiteral("1.4.0"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("软件源"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(".deb"))) << message.toStdString();
    EXPECT_TRUE(button(*dialog, "update_exit")->isVisible());
    EXPECT_EQ(button(*dialog, "update_exit")->text(), QStringLiteral("退出"));
    EXPECT_FALSE(button(*dialog, "update_start")->isVisible());
    EXPECT_FALSE(button(*dialog, "update_cancel")->isVisible());

    run(dialog->_downloadAndInstall());
    EXPECT_TRUE(expectQuiet(
        "an installer request", [&] { return !server.requests("/files/setup.exe").isEmpty(); }, 50));
    EXPECT_TRUE(server.requests("/files/setup.exe").isEmpty()) << "no installer fetched";
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_FALSE(dialog->isDownloading());
    EXPECT_TRUE(exits.isEmpty());

    button(*dialog, "update_exit")->click();
    EXPECT_EQ(exits, QList<int>{0});
}
