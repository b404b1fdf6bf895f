#include "app/launch/view.h"
#include "app/login/logic.h"
#include "app/login/view.h"
#include "component/dialogs/update_dialog.h"
#include "login_fixture.h"

#include <QCoreApplication>

namespace {

struct LaunchTest : LoginFixture
{
    QString savedVersion;
    UpdateEnvironment savedEnvironment;
    QList<int> exits;

    void SetUp() override
    {
        LoginFixture::SetUp();
        savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3.1"));
        savedEnvironment = UpdateEnvironment::current();
        // Records the exit code where the real function would end the test program. The
        // environment must be saved before this line, or TearDown would restore the recorder.
        UpdateEnvironment::current().exitProcess = [this](int code) { exits << code; };
        server.onData("/admin/config/version", R"({"app_version":"1.3.1","app_url_win":"http://h/setup.exe"})");
        serveNumberedCaptchas();
    }
    void TearDown() override
    {
        // The base is torn down while the recorder is still in place, so code running during that
        // step cannot reach the real exit.
        LoginFixture::TearDown();
        // The recorder captures this, so it has to leave the shared environment before the fixture
        // is destroyed.
        UpdateEnvironment::current() = savedEnvironment;
        QCoreApplication::setApplicationVersion(savedVersion);
    }

    // Replaces the current route instead of pushing, so a test can launch repeatedly without
    // stacking screens.
    void launch() { Navigator::instance().replaceNamed(QStringLiteral("LaunchPage")); }
    QStringList routes() const { return Navigator::instance().routeNames(); }
};

} // namespace

TEST_F(LaunchTest, AnAcceptedTokenOpensHomeWithoutAToast)
{
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("good-token"); }));
    server.onData("/jwt/valid_user", R"({"id":1})");
    launch();
    ASSERT_TRUE(waitUntil([&] { return routes() == QStringList{QStringLiteral("HomePage")}; }));
    EXPECT_TRUE(expectQuiet(
        "a toast or a further request after the accepted token",
        [&] { return !toasts.isEmpty() || server.requests().size() > 2; }, 50));
    EXPECT_TRUE(toasts.isEmpty());
    // The version check comes first, then the token check with the stored token.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(StubHttpServer::pathOf(requests[0].target), "/admin/config/version");
    EXPECT_EQ(StubHttpServer::pathOf(requests[1].target), "/jwt/valid_user");
    EXPECT_EQ(requests[1].headers.value("x-token"), "good-token");
}

TEST_F(LaunchTest, ARefusedTokenEndsOnOneWorkingLoginScreen)
{
    run(LoginData::easySave([](LoginData &r) { r.token = QStringLiteral("stale"); }));
    // The refusal is in the envelope's code, not in the HTTP status, which is 200. For code 10 the
    // first toast has its own wording, while the code 7 case in the next test shows the served
    // msg.
    server.onReply("/jwt/valid_user", {200, R"({"code":10,"msg":"登录已过期"})"});
    launch();
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts,
              (QStringList{QStringLiteral("登录已失效，需重新登录"), QStringLiteral("登录已过期，请重新登录")}));
    // Unlike the other refusals, this one leaves the launch screen underneath the login screen.
    const QStringList launchAndLogin{QStringLiteral("LaunchPage"), QStringLiteral("LoginPage")};
    ASSERT_TRUE(waitUntil([&] { return routes() == launchAndLogin; }, "the login screen above the launch screen"));
    EXPECT_TRUE(expectQuiet(
        "another route after the login screen", [&] { return routes() != launchAndLogin; }, 100));
    EXPECT_EQ(routes(), launchAndLogin);
    EXPECT_FALSE(PreferenceStore::instance().contains(LoginData::kPreferenceKey));

    // The login screen that stays has a live controller that it shares with the registry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *page = qobject_cast<LoginPage *>(Navigator::instance().topContent());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->logic(), nullptr);
    EXPECT_EQ(Registry::instance().find<LoginLogic>(), page->logic());
    // The login screen may already have fetched captchas, so the check is relative. With one
    // served before, this fetch is the second and must yield "c2"; an older id cannot pass for the
    // new one.
    const int before = server.count("/base/captcha");
    run(page->logic()->fetchCaptcha());
    EXPECT_EQ(server.count("/base/captcha"), before + 1);
    EXPECT_EQ(page->logic()->captchaId(), QStringLiteral("c%1").arg(before + 1));
}

TEST_F(LaunchTest, RefusalsOfEveryKindOpenTheLoginScreen)
{
    struct Case
    {
        const char *name;
        StubReply reply;
        QStringList toasts;
    };
    const Case cases[] = {
        {"error envelope",
         {200, R"({"code":7,"msg":"用户不存在"})"},
         {QStringLiteral("用户不存在"), QStringLiteral("登录已过期，请重新登录")}},
        {"server error", {500, "down", "text/plain"}, {QStringLiteral("登录已过期，请重新登录")}},
        {"not JSON", {200, "<html>", "text/html"}, {QStringLiteral("登录已过期，请重新登录")}},
    };
    for (const Case &c : cases) {
        toasts.clear();
        server.onReply("/jwt/valid_user", c.reply);
        launch();
        ASSERT_TRUE(waitUntil([&] { return routes() == QStringList{QStringLiteral("LoginPage")}; })) << c.name;
        EXPECT_EQ(toasts, c.toasts) << c.name;
    }
}

TEST_F(LaunchTest, AnUnreachableServiceOpensTheLoginScreen)
{
    // Port 1 on the local machine normally has no listener, so requests fail to connect instead of
    // reaching the stub server.
    ConfigUtil::fullUrl = QStringLiteral("http://127.0.0.1:1");
    // Has to exist before launch(), since the failed version check shows only in the log and not
    // as a toast.
    ConsoleCapture console;
    launch();
    ASSERT_TRUE(waitUntil([&] { return routes() == QStringList{QStringLiteral("LoginPage")}; }));
    // The version check is silent; the login screen's own captcha request then fails too.
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("登录已过期，请重新登录"), QStringLiteral("网络异常，请重试")}));
    EXPECT_EQ(console.matching(QStringLiteral("检查更新失败: ")).size(), 1);
}

TEST_F(LaunchTest, ANewerVersionHoldsTheStudentInTheUpdateDialog)
{
    // Newer than the 1.3.1 set in SetUp; the leading "v" must not upset the comparison.
    server.onData("/admin/config/version", R"({"app_version":"v1.4.0","app_url_win":"http://h/setup.exe"})");
    server.onData("/jwt/valid_user", "null");
    launch();
    ASSERT_TRUE(waitUntil([&] {
        return routes() == QStringList{QStringLiteral("LaunchPage"), QStringLiteral("UpdateDialog")};
    }));
    EXPECT_TRUE(expectQuiet(
        "the token check while the update dialog is open", [&] { return server.count("/jwt/valid_user") > 0; }, 100));
    EXPECT_EQ(server.count("/jwt/valid_user"), 0) << "the token check waits behind the dialog";
    auto *dialog = qobject_cast<UpdateDialog *>(Navigator::instance().topContent());
    ASSERT_NE(dialog, nullptr);
    // The dialog refuses to be dismissed by going back: maybePop() returns false and the route on
    // top stays the same.
    EXPECT_FALSE(Navigator::instance().maybePop());
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("UpdateDialog"));
    EXPECT_TRUE(toasts.isEmpty());
}
