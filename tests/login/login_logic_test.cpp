#include "api/user_api.h"
#include "app/login/logic.h"
#include "login_fixture.h"
#include "toolkit/app_error.h"

#include <QBuffer>
#include <QImage>

namespace {

// The stored record takes its examCode from "phone" and its numeric id from "email", which is why
// the email here is the decimal text "1024".
const QByteArray kUser = R"({"userName":"李同学","phone":"KS2024001","email":"1024","classId":7})";

struct LoginLogicTest : LoginFixture
{
    // Built together with the fixture object, so before SetUp has set the server address, and
    // destroyed before the server and host of the base class.
    LoginLogic logic;

    // The captcha counter starts again with each test, so the first fetch of a test gives "c1".
    void SetUp() override
    {
        LoginFixture::SetUp();
        serveNumberedCaptchas();
    }

    // Fetches one captcha so that the controller holds "c{n}" / "pic-{n}".
    void fetchOne() { run(logic.fetchCaptcha()); }

    // Writes straight into the controller's observables, as there are no input widgets here. The
    // defaults are both non-empty, so a login gets past the empty-field checks.
    void fillFields(const QString &password = QStringLiteral("s3cret-pw"),
                    const QString &captcha = QStringLiteral("AB12"))
    {
        logic.passwordController.set(password);
        logic.captchaController.set(captcha);
    }
};

} // namespace

// Calls the API function directly, because the controller would stop an empty field with a toast
// before getting this far. A null member counts as missing, and the empty object shows that the
// password is the first one reported.
TEST_F(LoginLogicTest, LoginRefusesAMissingRequiredMemberWithoutSending)
{
    struct Case
    {
        const char *params;
        const char *missing;
    };
    const Case cases[] = {
        {R"({"captcha":"A","captchaId":"c"})", "password"},
        {R"({"password":"p","captcha":null,"captchaId":"c"})", "captcha"},
        {R"({"password":"p","captcha":"A"})", "captchaId"},
        {R"({})", "password"},
    };
    for (const Case &c : cases) {
        try {
            run(UserApi::login(json::parse(c.params)));
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << c.params << " was accepted";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Missing required field: %1").arg(QLatin1String(c.missing)))
                << c.params;
        }
    }
    EXPECT_EQ(server.count("/base/student/login"), 0);
}

TEST_F(LoginLogicTest, CaptchaReplySetsIdentifierAndPictureTogether)
{
    fetchOne();
    EXPECT_EQ(logic.captchaId(), QStringLiteral("c1"));
    EXPECT_EQ(logic.captchaImage(), QStringLiteral("pic-1"));
    EXPECT_TRUE(toasts.isEmpty());
    // An assertion that ends the test, because first() on the next line needs a non-empty list.
    ASSERT_EQ(server.count("/base/captcha"), 1);
    EXPECT_EQ(server.requests("/base/captcha").first().method, "POST");
}

TEST_F(LoginLogicTest, OverlappingCaptchaRequestsShowThePairThatArrivedLast)
{
    // The first request is answered late, after the second.
    server.on("/base/captcha", [n = 0](const StubRequest &) mutable {
        ++n;
        return StubReply{200, envelope(captchaData(QStringLiteral("c%1").arg(n), QStringLiteral("pic-%1").arg(n))),
                         "application/json", n == 1 ? 300 : 0};
    });
    // Whoever redraws on a new picture finds the identifier of the same reply.
    QStringList seen;
    QObject::connect(&logic.captchaImage, &ObservableBase::changed, &host,
                     [&] { seen << logic.captchaId() + QLatin1Char('/') + logic.captchaImage(); });
    logic.fetchCaptcha();
    ASSERT_TRUE(waitUntil([&] { return server.count("/base/captcha") == 1; }));
    logic.fetchCaptcha();
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("c2/pic-2"), QStringLiteral("c1/pic-1")}));
    EXPECT_EQ(logic.captchaId(), QStringLiteral("c1"));
    EXPECT_EQ(logic.captchaImage(), QStringLiteral("pic-1"));
}

TEST_F(LoginLogicTest, CaptchaFailuresToastAndKeepTheCurrentCaptcha)
{
    fetchOne();
    struct Case
    {
        const char *name;
        StubReply reply;
        QStringList toasts;
    };
    const Case cases[] = {
        {"empty identifier", {200, envelope(R"({"captchaId":"","picPath":"x"})")}, {QStringLiteral("获取验证码失败")}},
        {"identifier absent", {200, envelope(R"({"picPath":"x"})")}, {QStringLiteral("网络异常，请重试")}},
        {"identifier null",
         {200, envelope(R"({"captchaId":null,"picPath":"x"})")},
         {QStringLiteral("网络异常，请重试")}},
        {"identifier a number",
         {200, envelope(R"({"captchaId":5,"picPath":"x"})")},
         {QStringLiteral("网络异常，请重试")}},
        {"picture a number",
         {200, envelope(R"({"captchaId":"c9","picPath":5})")},
         {QStringLiteral("网络异常，请重试")}},
        {"data null", {200, envelope("null")}, {QStringLiteral("网络异常，请重试")}},
        {"error envelope",
         {200, R"({"code":7,"msg":"服务繁忙"})"},
         {QStringLiteral("服务繁忙"), QStringLiteral("网络异常，请重试")}},
        {"server error", {500, "oops", "text/plain"}, {QStringLiteral("网络异常，请重试")}},
    };
    for (const Case &c : cases) {
        toasts.clear();
        server.onReply("/base/captcha", c.reply);
        run(logic.fetchCaptcha());
        EXPECT_EQ(toasts, c.toasts) << c.name;
        EXPECT_EQ(logic.captchaId(), QStringLiteral("c1")) << c.name;
        EXPECT_EQ(logic.captchaImage(), QStringLiteral("pic-1")) << c.name;
    }
}

TEST_F(LoginLogicTest, EmptyFieldsStopBeforeAnyRequest)
{
    struct Case
    {
        QString password, captcha, toast;
    };
    // With both fields empty only the password message appears, so the password is checked first
    // and the check stops there.
    const Case cases[] = {
        {{}, {}, QStringLiteral("密码不能为空")},
        {{}, QStringLiteral("AB12"), QStringLiteral("密码不能为空")},
        {QStringLiteral("pw"), {}, QStringLiteral("验证码不能为空")},
    };
    for (const Case &c : cases) {
        toasts.clear();
        fillFields(c.password, c.captcha);
        run(logic.login());
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.password.toStdString() << "/" << c.captcha.toStdString();
    }
    EXPECT_EQ(server.count("/base/student/login"), 0);
}

TEST_F(LoginLogicTest, SuccessStoresTheRecordAndOpensHome)
{
    // Puts a named screen on the stack, so that the route check at the end can tell replacing it
    // from merely covering it.
    Navigator::instance().push([] { return new QWidget; }, {QStringLiteral("LoginPage")});
    fetchOne();
    server.onData("/base/student/login", R"({"token":"tok-abc","user":)" + kUser + "}");
    fillFields();
    // Has to exist before the login starts, so that the lines written during the attempt are
    // captured.
    ConsoleCapture console;
    run(logic.login());

    ASSERT_EQ(server.count("/base/student/login"), 1);
    const StubRequest request = server.requests("/base/student/login").first();
    EXPECT_EQ(request.method, "POST");
    // Exactly the three members, in this order.
    EXPECT_EQ(request.body, R"({"password":"s3cret-pw","captcha":"AB12","captchaId":"c1"})");

    // Read back through LoginData, so these checks concern what was stored and not what the
    // controller holds in memory.
    const LoginData record = stored();
    EXPECT_EQ(record.token, QStringLiteral("tok-abc"));
    EXPECT_EQ(record.user, QStringLiteral("李同学"));
    EXPECT_EQ(record.examCode, QStringLiteral("KS2024001"));
    EXPECT_EQ(record.id, 1024);
    EXPECT_EQ(record.classId, 7);
    EXPECT_TRUE(record.isValid());
    EXPECT_TRUE(logic.loggedIn());
    // Home is the only route left, so going back cannot lead to the login screen.
    EXPECT_EQ(Navigator::instance().routeNames(), QStringList{QStringLiteral("HomePage")});
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(logic.passwordController(), QString()) << "the password is not kept after it has served";
    EXPECT_EQ(logic.captchaController(), QString());
    // The stored text carries no token; no console line shows the password or token.
    EXPECT_FALSE(PreferenceStore::instance().getString(LoginData::kPreferenceKey)->contains(QStringLiteral("tok-abc")));
    EXPECT_FALSE(console.all().contains(QStringLiteral("s3cret-pw")));
    EXPECT_FALSE(console.all().contains(QStringLiteral("tok-abc")));
    // The captcha text does appear, on exactly one line. That shows the capture was working, so
    // the two absences above mean something.
    EXPECT_EQ(console.matching(QStringLiteral(R"("captcha":"AB12")")).size(), 1);
}

TEST_F(LoginLogicTest, AClassIdThatIsAbsentOrNullIsStoredAsZero)
{
    struct Case
    {
        const char *user;
        qint64 classId;
    };
    const Case cases[] = {
        {R"({"userName":"王","phone":"P1","email":"5","classId":12})", 12},
        {R"({"userName":"王","phone":"P1","email":"5"})", 0},
        {R"({"userName":"王","phone":"P1","email":"5","classId":null})", 0},
    };
    for (const Case &c : cases) {
        LoginData::clear();
        fetchOne();
        server.onData("/base/student/login", QByteArray(R"({"token":"t","user":)") + c.user + "}");
        fillFields();
        run(logic.login());
        EXPECT_EQ(stored().classId, c.classId) << c.user;
        // The id comes from the row's email "5", which shows that the record was written and that
        // the class id was not read from a cleared one.
        EXPECT_EQ(stored().id, 5) << c.user;
    }
}

TEST_F(LoginLogicTest, FailedAttemptsStoreNothingAndUseUpTheCaptcha)
{
    struct Case
    {
        const char *name;
        StubReply reply;
        QStringList toasts; // exact; "登录失败：*" only checks the prefix
    };
    const QString prefixed = QStringLiteral("登录失败：*");
    const Case cases[] = {
        {"empty token", {200, envelope(R"({"token":"","user":)" + kUser + "}")}, {QStringLiteral("登录失败")}},
        {"token absent", {200, envelope(R"({"user":)" + kUser + "}")}, {prefixed}},
        {"token a number", {200, envelope(R"({"token":5,"user":)" + kUser + "}")}, {prefixed}},
        {"wrong captcha",
         {200, R"({"code":7,"msg":"验证码错误"})"},
         {QStringLiteral("验证码错误"), QStringLiteral("登录失败：验证码错误")}},
        {"email not decimal",
         {200, envelope(R"({"token":"t","user":{"userName":"a","phone":"b","email":"x@y.cn"}})")},
         {prefixed}},
        {"email with letters",
         {200, envelope(R"({"token":"t","user":{"userName":"a","phone":"b","email":"12a"}})")},
         {prefixed}},
        {"email a number",
         {200, envelope(R"({"token":"t","user":{"userName":"a","phone":"b","email":12}})")},
         {prefixed}},
        {"user absent", {200, envelope(R"({"token":"t"})")}, {prefixed}},
        {"class id as text",
         {200, envelope(R"({"token":"t","user":{"userName":"a","phone":"b","email":"1","classId":"3"}})")},
         {prefixed}},
        {"server error", {500, "down", "text/plain"}, {prefixed}},
    };
    for (const Case &c : cases) {
        LoginData::clear();
        fetchOne();
        const QString usedCaptcha = logic.captchaId();
        const int captchasBefore = server.count("/base/captcha");
        toasts.clear();
        server.onReply("/base/student/login", c.reply);
        fillFields();
        run(logic.login());
        ASSERT_TRUE(waitUntil([&] { return logic.captchaId() != usedCaptcha; })) << c.name;

        ASSERT_EQ(toasts.size(), c.toasts.size()) << c.name << ": " << toasts.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < toasts.size(); ++i) {
            if (c.toasts[i] == prefixed)
                EXPECT_TRUE(toasts[i].startsWith(QStringLiteral("登录失败：")) && toasts[i].size() > 5)
                    << c.name << ": " << toasts[i].toStdString();
            else
                EXPECT_EQ(toasts[i], c.toasts[i]) << c.name;
        }
        EXPECT_FALSE(PreferenceStore::instance().contains(LoginData::kPreferenceKey)) << c.name;
        EXPECT_FALSE(logic.loggedIn()) << c.name;
        EXPECT_EQ(logic.captchaController(), QString()) << c.name;
        EXPECT_EQ(logic.passwordController(), QStringLiteral("s3cret-pw")) << c.name;
        EXPECT_EQ(server.count("/base/captcha"), captchasBefore + 1) << c.name;
    }
}

TEST_F(LoginLogicTest, TheNextAttemptSendsTheNewCaptcha)
{
    fetchOne();
    server.onReply("/base/student/login", {200, R"({"code":7,"msg":"验证码错误"})"});
    fillFields();
    run(logic.login());
    ASSERT_TRUE(waitUntil([&] { return logic.captchaId() == QStringLiteral("c2"); }));
    // The failed attempt emptied the captcha field. Without filling it again, the second login
    // would stop at the empty-field check and send nothing.
    fillFields(QStringLiteral("s3cret-pw"), QStringLiteral("CD34"));
    run(logic.login());
    const auto attempts = server.requests("/base/student/login");
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_EQ(json::parse(attempts[0].body.toStdString())["captchaId"], "c1");
    EXPECT_EQ(json::parse(attempts[1].body.toStdString())["captchaId"], "c2");
    EXPECT_EQ(json::parse(attempts[1].body.toStdString())["captcha"], "CD34");
}

TEST_F(LoginLogicTest, LogoutEmptiesTokenAndUserButKeepsTheRest)
{
    fetchOne();
    server.onData("/base/student/login", R"({"token":"tok-abc","user":)" + kUser + "}");
    fillFields();
    run(logic.login());
    ASSERT_TRUE(logic.loggedIn());

    // Whatever was typed since is not left for the next person at the login screen.
    fillFields(QStringLiteral("typed-later"), QStringLiteral("XY"));
    logic.logout();
    EXPECT_FALSE(logic.loggedIn());
    EXPECT_EQ(logic.passwordController(), QString());
    EXPECT_EQ(logic.captchaController(), QString());
    // The call to logout above is not awaited, so poll the stored record until the token is gone.
    ASSERT_TRUE(waitUntil([] { return stored().token.isEmpty(); }));
    const LoginData record = stored();
    EXPECT_EQ(record.user, QString());
    EXPECT_EQ(record.classId, 7);
    EXPECT_EQ(record.examCode, QStringLiteral("KS2024001"));
    EXPECT_EQ(record.id, 1024);
    // The record still counts as valid with token and user empty, so validity alone does not mean
    // that someone is logged in.
    EXPECT_TRUE(record.isValid());
}

// Needs neither server nor routes, as the decoder is a static function; hence a plain test without
// the fixture.
TEST(LoginLogicImage, Base64IsTakenAfterTheLastComma)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString b64 = QString::fromLatin1(png.toBase64());

    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // The second header contains a comma itself, so cutting at the first one would leave
    // "b;base64," in front of the data. Text without a comma is decoded whole. Invalid or missing
    // data gives an empty array.
    const Case cases[] = {
        {QStringLiteral("data:image/png;base64,") + b64, png},
        {QStringLiteral("data:image/png;x=a,b;base64,") + b64, png},
        {b64, png},
        {QStringLiteral("data:image/png;base64,@@not base64@@"), {}},
        {QStringLiteral("data:image/png;base64,"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoginLogic::base64ToImage(c.text), c.bytes) << c.text.left(40).toStdString();
    // Loads the picture from the row with the extra comma, to show that the bytes still form a 4
    // by 3 image.
    EXPECT_EQ(QImage::fromData(LoginLogic::base64ToImage(cases[1].text)).size(), QSize(4, 3));
}
