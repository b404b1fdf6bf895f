// The login screen from the keyboard, against the development backend: where focus
// lands, the Tab order with each stop's role and Chinese name, and the keys that
// log in or fetch a new captcha.
#include "app/login/logic.h"
#include "support/backend_fixture.h"
#include "support/keyboard_access.h"
#include "support/steady.h"
#include "support/test_util.h"
#include "toolkit/registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Stop
{
    const char *objectName;
    QAccessible::Role role;
    QString name;
};

const Stop kReadingOrder[] = {
    {"password", QAccessible::EditableText, QStringLiteral("输入密码")},
    {"captcha", QAccessible::EditableText, QStringLiteral("验证码")},
    {"captcha_image", QAccessible::Button, QStringLiteral("验证码图片")},
    {"login", QAccessible::Button, QStringLiteral("登入")},
};

class LoginKeysTest : public BackendFixture
{
protected:
    LoginLogic *logic = nullptr;

    void SetUp() override
    {
        BackendFixture::SetUp();
        openApp();
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        logic = Registry::instance().find<LoginLogic>();
        ASSERT_NE(logic, nullptr);
        // Both captcha requests of a fresh screen answered: the one shown is the last.
        ASSERT_TRUE(waitUntil([&] { return server.requests(QStringLiteral("/base/captcha")).size() >= 2; },
                              "both captchas of the opening screen"));
        ASSERT_TRUE(waitUntil([&] { return !logic->captchaId().isEmpty(); }, "a captcha"));
        // The later of the two replies lands: the captcha shown stops changing.
        ASSERT_TRUE(waitSteady([&] { return logic->captchaId(); }, 50, "the opening captcha to settle"));
        captchasAtOpen = captchaRequests();
    }
    int captchaRequests() const { return int(server.requests(QStringLiteral("/base/captcha")).size()); }
    int captchasAtOpen = 0;
    QLineEdit *field(const char *name) const { return top<QLineEdit>(QString::fromLatin1(name)); }
    int loginRequests() const { return int(server.requests(QStringLiteral("/base/student/login")).size()); }
    void fillIn()
    {
        field("password")->setText(devserver::DevServer::students().first().password);
        field("captcha")->setText(server.captchaCode(logic->captchaId()));
    }
};

} // namespace

TEST_F(LoginKeysTest, TheScreenOpensWithTheCursorInThePasswordField)
{
    EXPECT_EQ(QApplication::focusWidget(), field("password"));
}

TEST_F(LoginKeysTest, TabFollowsTheColumnAndEveryStopHasARoleAndAChineseName)
{
    const std::vector<FocusStop> forward = walkTabOrder(window.get());
    ASSERT_EQ(forward.size(), std::size(kReadingOrder)) << ::testing::PrintToString(stopNames(forward));
    for (size_t i = 0; i < forward.size(); ++i) {
        SCOPED_TRACE(kReadingOrder[i].objectName);
        EXPECT_EQ(forward[i].objectName.toStdString(), kReadingOrder[i].objectName);
        EXPECT_EQ(roleName(forward[i].role), roleName(kReadingOrder[i].role));
        EXPECT_EQ(forward[i].name, kReadingOrder[i].name);
    }
    // Shift+Tab from the password field goes round the other way.
    ASSERT_EQ(QApplication::focusWidget(), field("password"));
    EXPECT_EQ(stopNames(walkTabOrder(window.get(), true)),
              (std::vector<std::string>{"password", "login", "captcha_image", "captcha"}));
}

TEST_F(LoginKeysTest, EnterOrReturnInEitherFieldOrOnTheButtonLogsIn)
{
    struct Case
    {
        const char *where;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"password", Qt::Key_Return, Qt::NoModifier},
        {"captcha", Qt::Key_Enter, Qt::KeypadModifier},
        {"login", Qt::Key_Return, Qt::NoModifier},
        {"login", Qt::Key_Space, Qt::NoModifier},
    };
    // Every failure asks for a new captcha; each lands as a new identifier.
    QSignalSpy newCaptchas(&logic->captchaId, &ObservableBase::changed);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + QKeySequence(c.key).toString().toStdString());
        // A wrong captcha: the attempt is sent and fails, the screen stays for the next case.
        field("password")->setText(devserver::DevServer::students().first().password);
        field("captcha")->setText(QStringLiteral("zzzz"));
        const int before = loginRequests();
        QWidget *target = top<QWidget>(QString::fromLatin1(c.where));
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, c.key, c.mods);
        ASSERT_TRUE(waitUntil([&] { return loginRequests() == before + 1; }, "the login request"));
        ASSERT_TRUE(waitUntil([&] { return field("captcha")->text().isEmpty(); }, "the failed attempt's end"));
        EXPECT_EQ(loginRequests(), before + 1) << "one attempt per key press";
    }
    // And with the right captcha, Enter in the password field goes home: once every
    // failure's new captcha has been asked for and has landed.
    ASSERT_TRUE(waitUntil([&] { return captchaRequests() == captchasAtOpen + int(std::size(cases)); },
                          "the failures' captcha requests"));
    ASSERT_TRUE(waitUntil([&] { return newCaptchas.count() == int(std::size(cases)); },
                          "the failures' new captchas on the screen"));
    run(logic->fetchCaptcha(), "a captcha of our own");
    fillIn();
    field("password")->setFocus();
    QTest::keyClick(field("password"), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, "the home frame", 10000));
}

TEST_F(LoginKeysTest, EnterOrSpaceOnTheCaptchaPictureFetchesANewOne)
{
    // A screen reader on the picture hears what it is and which keys fetch another.
    const AccessibleFacts facts = accessibleFacts(top<QWidget>(QStringLiteral("captcha_image")));
    EXPECT_TRUE(facts.description.contains(QStringLiteral("Enter"))
                && facts.description.contains(QStringLiteral("空格")))
        << facts.description.toStdString();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const int before = captchaRequests();
        const QString id = logic->captchaId();
        QWidget *picture = top<QWidget>(QStringLiteral("captcha_image"));
        picture->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picture, key);
        ASSERT_TRUE(waitUntil([&] { return logic->captchaId() != id; }, "a new captcha"));
        EXPECT_EQ(captchaRequests(), before + 1);
        EXPECT_EQ(loginRequests(), 0) << "no login attempt";
    }
}
