// Redirects from a backend under someone else's control: the login token never goes
// to another origin, documents stay within the object store, and the installer may
// come from anywhere but is still verified before it runs.
#include "api/version_api.h"
#include "common/http_util.h"
#include "component/dialogs/installer.h"
#include "component/dialogs/update_dialog.h"
#include "component/pdf_viewer/pdf_download.h"
#include "component/pdf_viewer/pdf_failure.h"
#include "hardening_fixture.h"
#include "models/version_info.h"
#include "support/viewer_page.h"
#include "toolkit/app_error.h"

#include <QDir>
#include <QPushButton>
#include <QUrl>

namespace {

// Runs a second server beside the fixture's own. Both are on the same machine, and the differing
// port alone makes them two origins, so a redirect between them crosses an origin without any
// outside network.
struct OutsideOriginTest : HardeningTest
{
    devserver::DevServer elsewhere; // another port: another origin

    void SetUp() override
    {
        HardeningTest::SetUp();
        ASSERT_TRUE(elsewhere.start());
    }

    // What a call failed with ("" when it did not fail).
    template <typename T>
    static QString failureOf(QCoro::Task<T> &&task)
    {
        // The result of a call that succeeds is dropped; callers compare only the error text,
        // where "" means success.
        try {
            run(std::move(task));
        } catch (const std::exception &e) {
            return errorText(e);
        }
        return {};
    }
};

struct Refuses : InstallerVerifier
{
    void verify(const QString &path) override
    {
        // Recorded before the throw, so the test can tell that the file was checked and then
        // refused, not skipped.
        checked << path;
        throw AppError(QStringLiteral("安装程序签名无效"));
    }
    QStringList checked;
};

} // namespace

TEST_F(OutsideOriginTest, ARestRedirectKeepsTheTokenWithinTheBackend)
{
    const QString token = loginDirectly();
    const QString path = QStringLiteral("/jwt/valid_user");
    struct Case
    {
        const char *name;
        QString to;
        QString failure; // "" when the call goes through
    };
    const Case cases[] = {
        {"to another origin", elsewhere.origin() + path, HttpUtil::kNetworkError},
        {"within the backend", server.origin() + path + QStringLiteral("?again=1"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        elsewhere.clearRequests();
        // The fault is used up by the first request. In the second case the target has the same
        // path, so /jwt/valid_user is redirected once and /jwt/valid_user?again=1 then gets the
        // ordinary answer instead of looping.
        server.injectFault(path, {.redirectTo = c.to, .times = 1});
        ConsoleCapture console;
        EXPECT_EQ(failureOf(HttpUtil::instance().get(path)), c.failure);
        // Stricter than looking for the token: no request at all may arrive there, with or without
        // the header.
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << "a request reached another origin";
        if (c.failure.isEmpty()) {
            // The redirect, then where it led (Qt may send a GET again on a fresh connection).
            ASSERT_GE(server.requests(path).size(), 2);
            // The last request is the one made after the redirect, which shows that the token
            // still travels within the same origin.
            EXPECT_EQ(server.requests(path).last().headers.value(QStringLiteral("x-token")), token);
        } else {
            EXPECT_EQ(console.matching(QStringLiteral("Refused a redirect to another origin: ")).size(), 1)
                << console.all().toStdString();
        }
    }
}

TEST_F(OutsideOriginTest, ADocumentFollowsRedirectsOnlyWithinTheObjectStore)
{
    const QString path = QStringLiteral("/oss/") + lectureDocument(1, 0).path;
    // A different document from `path`, so the fault set on `path` does not apply to the
    // redirect's target.
    const QString other = QStringLiteral("/oss/") + lectureDocument(1, 1).path;
    struct Case
    {
        const char *name;
        QString to;
        bool arrives;
    };
    const Case cases[] = {
        {"to another origin", elsewhere.origin() + path, false},
        {"within the store", server.origin() + other, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere.clearRequests();
        server.injectFault(path, {.redirectTo = c.to, .times = 1});
        PdfDownload download;
        qint64 bytes = 0;
        // Unknown doubles as "nothing was thrown". The byte count tells the two apart: a download
        // that arrives must leave more than 0 bytes as well as this starting value.
        PdfFailureCause cause = PdfFailureCause::Unknown;
        try {
            // The received data is discarded, as only the returned size matters here.
            bytes = run(download.fetch(QUrl(server.origin() + path), [](const char *, qint64) {}));
        } catch (const std::exception &e) {
            cause = pdfFailureCause(e);
        }
        EXPECT_EQ(bytes > 0, c.arrives);
        EXPECT_EQ(cause, c.arrives ? PdfFailureCause::Unknown : PdfFailureCause::Network);
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the document was asked for outside the store";
    }
}

TEST_F(OutsideOriginTest, AnInstallerFromARedirectIsStillVerifiedBeforeItRuns)
{
    loginDirectly();
    const json version = run(VersionApi::checkVersion());
    const QUrl installer(qstr(version.at("app_url_win").get<std::string>()));
    // The fault is keyed by the decoded path, while the redirect target is written percent-encoded
    // because it has to be a valid URL.
    server.injectFault(installer.path(),
                       {.redirectTo = elsewhere.origin() + installer.path(QUrl::FullyEncoded), .times = 1});

    // Declared before the dialog and so destroyed after it: the folder is still there for as long
    // as the dialog may touch its file.
    QTemporaryDir folder;
    // Shared with the dialog's environment, so the test can read `checked` once the dialog has
    // used it.
    auto verifier = std::make_shared<Refuses>();
    bool ran = false;
    UpdateEnvironment env;
    env.verifier = verifier;
    env.runner = std::make_shared<ProcessInstallerRunner>(QStringList{QStringLiteral("/bin/false")});
    // Stands in for ending the process, which would take the test run with it; the flag records
    // that the dialog got as far as asking for the exit.
    env.exitProcess = [&ran](int) { ran = true; };
    env.downloadFolder = folder.path();
    env.finishDelayMs = 10;
    UpdateDialog dialog(VersionInfo{QStringLiteral("9.9.9"), installer.toString(QUrl::FullyEncoded)}, env);
    dialog.findChild<QPushButton *>(QStringLiteral("update_start"))->click();
    // The click only starts the download. The error view marks the end of the whole path, from
    // redirect through download to refusal, so the checks below must come after it.
    ASSERT_TRUE(waitUntil([&] { return dialog.hasError(); }, "the refused installer's error view"));

    EXPECT_EQ(elsewhere.requests(installer.path()).size(), 1) << "the redirect was followed";
    // value(0) gives an empty request when none arrived, so this line does not crash if the count
    // above is already wrong.
    EXPECT_FALSE(elsewhere.requests(installer.path()).value(0).headers.contains(QStringLiteral("x-token")));
    EXPECT_EQ(verifier->checked.size(), 1) << "the file was verified";
    EXPECT_FALSE(ran) << "a file refused by the verifier never runs";
    EXPECT_FALSE(QFileInfo::exists(dialog.targetPath())) << "and it does not stay";
}
