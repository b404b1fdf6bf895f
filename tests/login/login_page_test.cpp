#include "app/login/captcha_box.h"
#include "app/login/logic.h"
#include "app/login/view.h"
#include "login_fixture.h"

#include "common/secret_store.h"
#include "support/refusing_secrets.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

// A PNG whose width tells which captcha it is.
QByteArray png(int width)
{
    QImage image(width, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataUrl(int width)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(width).toBase64());
}

struct LoginPageTest : LoginFixture
{
    // Points to the screen opened last. A successful login replaces that screen, so do not use the
    // pointer after one.
    LoginPage *page = nullptr;

    void SetUp() override
    {
        LoginFixture::SetUp();
        // Captcha n shows a picture 60 + n pixels wide.
        server.on("/base/captcha", [n = 0](const StubRequest &) mutable {
            ++n;
            return StubReply{200, envelope(captchaData(QStringLiteral("c%1").arg(n), dataUrl(60 + n)))};
        });
        host.show();
    }

    // A failed assertion in here ends this helper only; the calling test carries on.
    void open()
    {
        Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
        page = qobject_cast<LoginPage *>(Navigator::instance().topContent());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Both the controller's and the first frame's captcha have arrived.
        ASSERT_TRUE(waitUntil([&] { return server.count("/base/captcha") == 2 && box()->image().width() == 62; }));
    }

    // The widgets are looked up by object name, so renaming one in the view makes these helpers
    // return null.
    QLineEdit *edit(const char *name) const { return page->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QPushButton *loginButton() const { return page->findChild<QPushButton *>(QStringLiteral("login")); }
    CaptchaBox *box() const { return page->findChild<CaptchaBox *>(QStringLiteral("captcha_image")); }
};

} // namespace

TEST_F(LoginPageTest, OpeningTheScreenFetchesTwoCaptchasAndShowsTheLast)
{
    open();
    // Two requests are already there after open(), so a surplus one can only be noticed by
    // watching for a while.
    EXPECT_TRUE(expectQuiet(
        "a third captcha request", [&] { return server.count("/base/captcha") > 2; }, 50));
    EXPECT_EQ(server.count("/base/captcha"), 2);
    EXPECT_EQ(page->logic()->captchaId(), QStringLiteral("c2"));
    EXPECT_EQ(box()->state(), CaptchaBox::State::Image);
}

TEST_F(LoginPageTest, BothFieldsEmptyShowOnlyThePasswordMessage)
{
    open();
    QTest::mouseClick(loginButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, "the empty-password toast"));
    // The first toast has already arrived; keep watching, since a second message or a request
    // could still follow it.
    EXPECT_TRUE(expectQuiet(
        "a second toast or a login request",
        [&] { return toasts.size() > 1 || server.count("/base/student/login") > 0; }, 50));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("密码不能为空")});
    EXPECT_EQ(server.count("/base/student/login"), 0);
}

TEST_F(LoginPageTest, AWrongCaptchaShowsTheMessageClearsTheFieldAndFetchesANewPicture)
{
    open();
    server.onReply("/base/student/login", {200, R"({"code":7,"msg":"验证码错误"})"});
    QTest::keyClicks(edit("password"), QStringLiteral("pw-123"));
    QTest::keyClicks(edit("captcha"), QStringLiteral("WXYZ"));
    // Typing into the widget must reach the controller, which is where the login takes its values
    // from.
    EXPECT_EQ(page->logic()->passwordController(), QStringLiteral("pw-123"));
    QTest::mouseClick(loginButton(), Qt::LeftButton);
    // Opening used captchas 1 and 2, so the one fetched after the failure is the third, 60 + 3
    // wide.
    ASSERT_TRUE(waitUntil([&] { return box()->image().width() == 63; }));
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("验证码错误"), QStringLiteral("登录失败：验证码错误")}));
    EXPECT_EQ(edit("captcha")->text(), QString());
    EXPECT_EQ(edit("password")->text(), QStringLiteral("pw-123"));
    EXPECT_EQ(server.requests("/base/student/login").first().body,
              R"({"password":"pw-123","captcha":"WXYZ","captchaId":"c2"})");
}

TEST_F(LoginPageTest, AFastDoubleClickStartsTwoAttempts)
{
    open();
    // The delay of 150 keeps the first attempt open during the second click. After a quick failure
    // the captcha field would be empty, and the second click would send nothing.
    server.onReply("/base/student/login", {200, R"({"code":7,"msg":"验证码错误"})", "application/json", 150});
    QTest::keyClicks(edit("password"), QStringLiteral("pw"));
    QTest::keyClicks(edit("captcha"), QStringLiteral("AB"));
    QTest::mouseClick(loginButton(), Qt::LeftButton);
    QTest::mouseClick(loginButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.count("/base/student/login") == 2; }));
    EXPECT_TRUE(loginButton()->isEnabled());
}

TEST_F(LoginPageTest, ASuccessfulLoginReplacesTheScreenWithHome)
{
    open();
    server.onData("/base/student/login",
                  R"({"token":"t-1","user":{"userName":"张三","phone":"P-9","email":"77","classId":3}})");
    QTest::keyClicks(edit("password"), QStringLiteral("pw"));
    QTest::keyClicks(edit("captcha"), QStringLiteral("AB"));
    // Enter in a field logs in like the button.
    QTest::keyClick(edit("captcha"), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Navigator::instance().topName() == QStringLiteral("HomePage"); }));
    // A depth of 1 means that home took the place of the login screen instead of lying on top of
    // it.
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_EQ(stored().user, QStringLiteral("张三"));
}

TEST_F(LoginPageTest, TheCaptchaBoxShowsWhatItsSourceGives)
{
    server.onReply("/img/ok.png", {200, png(90), "image/png"});
    server.onReply("/img/text", {200, "not a picture", "text/plain"});
    open();
    struct Case
    {
        const char *name;
        QString source;
        CaptchaBox::State state;
        int width;
    };
    // The widths 80 and 90 differ from those of the captchas shown on opening, so a picture left
    // over cannot pass for the expected one. "AAAA" is valid base64 but no picture, and no route
    // is set up for gone.png.
    const Case cases[] = {
        {"data URL", dataUrl(80), CaptchaBox::State::Image, 80},
        {"empty", QString(), CaptchaBox::State::Error, 0},
        {"undecodable data", QStringLiteral("data:image/png;base64,AAAA"), CaptchaBox::State::Error, 0},
        {"address", server.origin() + QStringLiteral("/img/ok.png"), CaptchaBox::State::Image, 90},
        {"address of no picture", server.origin() + QStringLiteral("/img/text"), CaptchaBox::State::Error, 0},
        {"missing address", server.origin() + QStringLiteral("/img/gone.png"), CaptchaBox::State::Error, 0},
        {"not an address", QStringLiteral("just words"), CaptchaBox::State::Error, 0},
    };
    for (const Case &c : cases) {
        page->logic()->captchaImage.set(c.source);
        // Passes at once if the box is not loading, so the box has to give up its previous state
        // as soon as the source is set; otherwise the checks below would see the row before.
        ASSERT_TRUE(waitUntil([&] { return box()->state() != CaptchaBox::State::Loading; })) << c.name;
        EXPECT_EQ(box()->state(), c.state) << c.name;
        // The error rows expect width 0: a failed source also removes the previous picture.
        EXPECT_EQ(box()->image().width(), c.width) << c.name;
    }
    // The box is in its error state after the last row, and a click must still fetch. With two
    // captchas requested so far, the new one is number 3 and 63 wide.
    const int before = server.count("/base/captcha");
    QTest::mouseClick(box(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.count("/base/captcha") == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return box()->image().width() == 60 + before + 1; }));
}

namespace {

struct LoginPageStudentsTest : LoginPageTest
{
    // The secret store is shared by the whole process, so a memory backend is put back for the
    // tests that follow, after the base class has removed the screens.
    void TearDown() override
    {
        LoginPageTest::TearDown();
        SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    }
    QLabel *notice() const { return page->findChild<QLabel *>(QStringLiteral("login_notice")); }
    // Gives an empty string for a missing label as well as a hidden one, so one comparison covers
    // both visibility and text.
    QString noticeShown() const { return notice() && notice()->isVisible() ? notice()->text() : QString(); }
};

} // namespace

// Without a secret service the token lives for the run only: the login screen says
// once why the login is asked for at every start.
TEST_F(LoginPageStudentsTest, WithoutASecretServiceTheScreenSaysOnceThatTheLoginIsNotRemembered)
{
    const struct
    {
        const char *what;
        bool serviceGone;
        QString shown;
    } screens[] = {
        {"with a secret service", false, QString()},
        {"the first screen after it was found missing", true, LoginLogic::kNotRemembered},
        {"a later screen in the same run", true, QString()},
    };
    for (const auto &s : screens) {
        SCOPED_TRACE(s.what);
        // Each screen is gone before the next is made (one found missing while a
        // screen is up: the next case).
        if (page) {
            Navigator::instance().pop();
            page = nullptr;
        }
        if (s.serviceGone && SecretStore::instance().serviceAvailable()) {
            SecretStore::instance().setBackend(std::make_unique<RefusingSecrets>());
            EXPECT_FALSE(run(SecretStore::instance().read(QStringLiteral("probe"))).has_value());
            ASSERT_FALSE(SecretStore::instance().serviceAvailable());
        }
        Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
        page = qobject_cast<LoginPage *>(Navigator::instance().topContent());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_NE(notice(), nullptr);
        if (s.shown.isEmpty())
            EXPECT_TRUE(expectQuiet("the notice showing", [&] { return !noticeShown().isEmpty(); }));
        else
            EXPECT_TRUE(waitUntil([&] { return noticeShown() == s.shown; }, "the notice to show"));
        EXPECT_EQ(noticeShown(), s.shown);
        if (!s.shown.isEmpty()) {
            EXPECT_TRUE(std::none_of(s.shown.cbegin(), s.shown.cend(), [](QChar c) { return c.unicode() < 0x80; }));
        }
    }
}

// The service is probed after the first frame: a login screen already up when the
// probe finds it missing says so (it was told only to screens built afterwards).
TEST_F(LoginPageStudentsTest, AServiceFoundMissingWhileTheScreenIsUpIsSaidOnIt)
{
    ASSERT_TRUE(SecretStore::instance().serviceAvailable());
    if (page)
        Navigator::instance().pop();
    Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
    page = qobject_cast<LoginPage *>(Navigator::instance().topContent());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_EQ(noticeShown(), QString());

    SecretStore::instance().setBackend(std::make_unique<RefusingSecrets>());
    EXPECT_FALSE(run(SecretStore::instance().read(QStringLiteral("probe"))).has_value());
    ASSERT_FALSE(SecretStore::instance().serviceAvailable());
    EXPECT_TRUE(waitUntil([&] { return noticeShown() == LoginLogic::kNotRemembered; }, "the notice on this screen"));
}
