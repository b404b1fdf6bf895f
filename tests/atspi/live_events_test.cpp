// What the program tells assistive technology as it happens, seen as the platform's
// bridge sees it (it is on in this program, run-with-atspi): toasts as live
// messages named with their text, a painted control's changed state.
#include "gui/tap_area.h"
#include "gui/toast.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"

#include <QWidget>

namespace {

struct LiveEventsTest : ::testing::Test
{
    QWidget window;
    void SetUp() override
    {
        // Qt passes events on only while a bridge listens; here it always does.
        ASSERT_TRUE(waitUntil([] { return QAccessible::isActive(); }, "the AT-SPI bridge to be on", 10000))
            << "run this program through tests/atspi/run-with-atspi (xcb, a D-Bus session, "
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)";
        window.resize(800, 600);
        window.show();
        Toast::instance().attach(&window);
    }
    void TearDown() override
    {
        Toast::instance().closeAll();
        Toast::instance().attach(nullptr);
    }
};

} // namespace

TEST_F(LiveEventsTest, EveryToastIsAnnouncedWithItsText)
{
    AccessibleEventLog log;
    Toast::instance().showHint(QStringLiteral("登录失败：验证码错误"));
    Toast::instance().showPlain(QStringLiteral("网络异常，请重试"));
    // A replacement that shows at once is announced too, and in order.
    Toast::instance().showHint(QStringLiteral("密码不能为空"));
    EXPECT_EQ(log.namesOf(QAccessible::Alert, QAccessible::AlertMessage),
              (QStringList{QStringLiteral("登录失败：验证码错误"), QStringLiteral("网络异常，请重试"),
                           QStringLiteral("密码不能为空")}));
    const AccessibleFacts facts = accessibleFacts(Toast::instance().widget());
    EXPECT_EQ(roleName(facts.role), roleName(QAccessible::AlertMessage));
    EXPECT_EQ(facts.name, QStringLiteral("密码不能为空"));
}

TEST_F(LiveEventsTest, TheAnnouncementCarriesTheTextAsShownNotTheWholeMessage)
{
    AccessibleEventLog log;
    const QString longText = QString(5000, QChar(u'长'));
    Toast::instance().showPlain(longText);
    const QStringList names = log.namesOf(QAccessible::Alert, QAccessible::AlertMessage);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.first(), Toast::instance().currentText());
    EXPECT_LT(names.first().size(), longText.size());
}

TEST_F(LiveEventsTest, APaintedControlsStateChangeReachesAssistiveTechnology)
{
    auto *area = new TapArea(&window);
    area->setAccessibleName(QStringLiteral("行"));
    AccessibleEventLog log;
    QAccessible::State changed;
    changed.checked = true;
    area->notifyStateChanged(changed);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().type, QAccessible::StateChanged);
    EXPECT_EQ(log.entries().front().object, area);
    EXPECT_EQ(log.entries().front().name, QStringLiteral("行"));
}
