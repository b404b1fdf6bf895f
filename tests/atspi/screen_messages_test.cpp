// The study pages' own live messages, seen as the platform's bridge sees them: the
// time used when the teacher stops an answer, a change of the interview's connection
// and the user guide's snack bar are announced politely, the settings field's error
// as an alert, once each, with their text.
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/info_panel.h"
#include "app/home/pages/exam/timer_panel.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/pages/settings/work_content_field.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "support/keyboard_access.h"
#include "support/qstring_print.h"
#include "support/test_util.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace {

struct ScreenMessagesTest : ::testing::Test
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    void SetUp() override
    {
        ASSERT_TRUE(waitUntil([] { return QAccessible::isActive(); }, "the AT-SPI bridge to be on", 10000))
            << "run this program through tests/atspi/run-with-atspi";
        window->resize(800, 600);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        Countdown::resetInstance();
    }
};

TEST_F(ScreenMessagesTest, EachMessageIsHeardOnceWithItsText)
{
    struct Case
    {
        const char *name;
        // Builds the control in the window and makes it show its message (again,
        // where a repeat while it is on screen must stay quiet).
        std::function<void(QWidget *)> show;
        QStringList announced; // polite announcements, in order
        QStringList alerts;    // alerts of static texts, by name
    };
    const Case cases[] = {
        {"the time used after a stop",
         [](QWidget *host) {
             Countdown::resetInstance();
             Countdown &countdown = Countdown::create();
             auto *panel = new TimerPanel(300, host);
             panel->show();
             panel->showCountdown(countdown); // ready: nothing to hear
             countdown.stop();
             panel->showCountdown(countdown);
             panel->showCountdown(countdown);
         },
         {QStringLiteral("本次共用时0分0秒")},
         {}},
        {"the interview's connection",
         [](QWidget *host) {
             auto *panel = new InfoPanel(nullptr, host);
             panel->show();
             panel->showStatus(WSLogic::kNotConnected, false, true); // as the screen opens: read, not heard
             panel->showStatus(WSLogic::kConnecting, true, true);
             panel->showStatus(WSLogic::kConnecting, true, true); // a redraw without a change
             panel->showStatus(WSLogic::kTeacherConnected, false, false);
         },
         {QStringLiteral("连接状态：") + WSLogic::kConnecting,
          QStringLiteral("连接状态：") + WSLogic::kTeacherConnected},
         {}},
        {"the guide's snack bar",
         [](QWidget *host) {
             auto *bar = new SnackBar(host);
             bar->showMessage(QStringLiteral("无法打开浏览器"));
         },
         {QStringLiteral("无法打开浏览器")},
         {}},
        {"the settings field's message",
         [](QWidget *host) {
             auto *field = new WorkContentField(QStringLiteral("工作内容"), QStringLiteral("提示"), 20, host);
             field->show();
             field->setErrorText(QStringLiteral("工作内容不能为空"));
             field->setErrorText(QString()); // an edit clears it: nothing to hear
         },
         {},
         {QStringLiteral("工作内容不能为空")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccessibleEventLog log;
        c.show(window.get());
        EXPECT_EQ(log.announcements(), c.announced);
        EXPECT_EQ(log.namesOf(QAccessible::Alert, QAccessible::StaticText), c.alerts);
    }
}

} // namespace
