// Login and launch against the development backend, through the real screens.
#include "app/login/logic.h"
#include "common/app_data.h"
#include "support/backend_fixture.h"
#include "support/steady.h"
#include "support/test_util.h"
#include "toolkit/registry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Runs the launch and login routes of the application against the fixture's backend and checks
// where each ends: login screen, home screen or update dialog. What decides the outcome, a stored
// login, expired tokens or a published version, is put in place before openApp(), because launch
// acts on it. Replies arrive asynchronously, so each step waits for a route, a toast or a captcha
// id before the next one relies on it. The results are read from the route stack, the toasts, the
// backend's request log and the stored login record.
class LoginFlowTest : public BackendFixture
{ };

// Sends real key events, so the field reacts as it does to a person typing. Clearing first keeps
// leftover text from becoming a prefix of the new text.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}
} // namespace

TEST_F(LoginFlowTest, NoStoredLoginEndsOnTheLoginScreenAndARealCaptchaLogsIn)
{
    // Made before openApp() so that the password and token checks at the end also cover what
    // launch prints.
    ConsoleCapture console;
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 10000));
    EXPECT_TRUE(toasts.contains(QStringLiteral("登录已过期，请重新登录")));
    auto *logic = Registry::instance().find<LoginLogic>();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !logic->captchaId().isEmpty(); }));
    EXPECT_TRUE(logic->captchaImage().startsWith(QStringLiteral("data:image/png;base64,")));

    const auto student = devserver::DevServer::students().first();
    type(top<QLineEdit>(QStringLiteral("password")), student.password);
    // The login's captcha is the one shown last: wait until both requests are answered.
    ASSERT_TRUE(waitUntil([&] { return server.requests(QStringLiteral("/base/captcha")).size() >= 2; }));
    // Two requests counted at the backend do not mean that both replies were handled here. The
    // code is looked up by captcha id, so an id replaced after typing would make the login fail.
    ASSERT_TRUE(waitSteady([logic] { return logic->captchaId(); }, 100, "the captcha shown to settle"));
    type(top<QLineEdit>(QStringLiteral("captcha")), server.captchaCode(logic->captchaId()));
    QTest::mouseClick(top<QPushButton>(QStringLiteral("login")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 10000));

    const LoginData record = run(LoginData::read());
    EXPECT_FALSE(record.token.isEmpty());
    EXPECT_EQ(record.user, student.userName);
    EXPECT_EQ(record.examCode, student.phone);
    // A student without a class is expected to be stored with class id 0.
    EXPECT_EQ(record.classId, student.classId.value_or(0));
    const QStringList lines = console.matching(QStringLiteral("Request [POST] => PATH: /base/student/login"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"captcha\"")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"captchaId\"")));
    // QString::contains() is true for an empty string, so this check and the next can pass only
    // with a real password and token.
    EXPECT_FALSE(console.all().contains(student.password)) << "no line shows the password";
    EXPECT_FALSE(console.all().contains(record.token)) << "no line shows the token";
}

TEST_F(LoginFlowTest, AWrongCaptchaShowsTheServerMessageThenTheLoginFailure)
{
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 10000));
    auto *logic = Registry::instance().find<LoginLogic>();
    ASSERT_TRUE(waitUntil([&] { return !logic->captchaId().isEmpty(); }));
    const QString before = logic->captchaId();
    // Drops the toasts of the launch, so that first() and last() below both belong to this login
    // attempt.
    toasts.clear();
    type(top<QLineEdit>(QStringLiteral("password")), devserver::DevServer::students().first().password);
    type(top<QLineEdit>(QStringLiteral("captcha")), QStringLiteral("zzzz"));
    QTest::mouseClick(top<QPushButton>(QStringLiteral("login")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() >= 2; }));
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("登录失败：")));
    // The failure toast is the prefix followed by the server's own message, which was shown just
    // before it.
    EXPECT_EQ(toasts.last(), QStringLiteral("登录失败：") + toasts.first());
    EXPECT_TRUE(top<QLineEdit>(QStringLiteral("captcha"))->text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return logic->captchaId() != before; })) << "a new captcha for the next attempt";
    EXPECT_TRUE(LoginData::readStored().token.isEmpty());
}

TEST_F(LoginFlowTest, AValidTokenGoesHomeWithoutAToast)
{
    loginDirectly();
    toasts.clear();
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 10000));
    // Depth 1 means that the home screen took the place of the launch screen instead of lying
    // above it.
    EXPECT_TRUE(expectQuiet(
        "a toast or another route after a valid token",
        [&] { return !toasts.isEmpty() || Navigator::instance().depth() != 1; }, 200));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(LoginFlowTest, AnExpiredTokenEndsOnOneLoginScreenAboveTheLaunchScreen)
{
    loginDirectly();
    // The client still holds its record, so launch finds a login that the backend no longer
    // accepts.
    server.expireTokens();
    openApp();
    ASSERT_TRUE(waitUntil([&] { return toasts.contains(QStringLiteral("登录已过期，请重新登录")); }, 10000));
    // Listed from the bottom of the stack to the top. Comparing the whole list also catches a
    // second login screen, which would make it three entries long.
    const QStringList launchAndLogin{QStringLiteral("LaunchPage"), QStringLiteral("LoginPage")};
    ASSERT_TRUE(waitUntil([&] { return Navigator::instance().routeNames() == launchAndLogin; },
                          "the login screen above the launch screen"));
    EXPECT_TRUE(expectQuiet(
        "another route after the login screen", [&] { return Navigator::instance().routeNames() != launchAndLogin; },
        300));
    EXPECT_EQ(Navigator::instance().routeNames(), launchAndLogin);
    EXPECT_TRUE(toasts.contains(QStringLiteral("登录已失效，需重新登录")));
    EXPECT_FALSE(run(LoginData::read()).isValid()) << "the record was cleared";
}

TEST_F(LoginFlowTest, ANewerPublishedVersionHoldsTheStudentInTheUpdateDialog)
{
    server.setPublishedVersion(QStringLiteral("v1.3.2"));
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("UpdateDialog"); }, 10000));
    // A request that must not come can only be shown by watching for a while; the count below then
    // prints the number if one did.
    EXPECT_TRUE(expectQuiet(
        "the token check behind the update dialog",
        [&] { return !server.requests(QStringLiteral("/jwt/valid_user")).isEmpty(); }, 200));
    EXPECT_EQ(server.requests(QStringLiteral("/jwt/valid_user")).size(), 0) << "no token check behind the dialog";
}
