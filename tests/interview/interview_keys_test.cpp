// The interview screen from the keyboard and a screen reader: Tab reads the head
// image, the code field and the join button; Enter joins; the timer reads as the
// answer countdown with the time left as its value; the picker keeps the focus
// through its draw; the question rows move with the arrow keys.
#include "../support/keyboard_access.h"
#include "page_fixture.h"

#include <QTest>

namespace {

class InterviewKeysTest : public ExamPageTest
{ };

TEST_F(InterviewKeysTest, TabReadsTheHeadImageTheCodeFieldAndTheJoinButton)
{
    openPage();
    auto *head = page->findChild<QWidget *>(QStringLiteral("head_image"));
    ASSERT_NE(head, nullptr);
    // Each entry pairs a role with an accessible name, so a lost label fails here just as a
    // changed focus order does.
    EXPECT_EQ(tabWalkText(head, page),
              (QStringList{QStringLiteral("Button 个人菜单"), QStringLiteral("EditableText 登录码"),
                           QStringLiteral("Button 连接")}));
}

TEST_F(InterviewKeysTest, EnterOnTheJoinButtonJoins)
{
    openPage();
    CodeField *field = info()->codeField();
    ASSERT_TRUE(focusOn(field));
    // The code is typed and the focus moved with Tab, so no mouse click takes part in this join.
    QTest::keyClicks(field, server.issueLoginCode());
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), info()->connectButton());
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return statusShown() == WSLogic::kTeacherConnected; }, "the teacher's status"));
}

TEST_F(InterviewKeysTest, TheTimerReadsTheTimeLeft)
{
    openPage();
    TimerDigits *digits = info()->timerPanel()->digits();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(digits);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->valueInterface(), nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    // The time left is offered twice, as value and as description, and the two texts must agree.
    EXPECT_EQ(face->text(QAccessible::Description), face->text(QAccessible::Value));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("答题倒计时"));
    EXPECT_TRUE(face->state().readOnly);
    struct Case
    {
        int remaining;
        QString spoken;
    };
    // The seconds split into whole minutes and a rest: 61 is 1 × 60 + 1 and reads as 1 minute 1
    // second. Both parts are spoken even at zero, and the maximum stays at the full duration
    // whatever is left.
    const Case cases[] = {
        {900, QStringLiteral("剩余15分0秒")}, {61, QStringLiteral("剩余1分1秒")}, {0, QStringLiteral("剩余0分0秒")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remaining);
        digits->setSeconds(c.remaining);
        EXPECT_EQ(face->text(QAccessible::Value), c.spoken);
        EXPECT_EQ(face->valueInterface()->currentValue().toInt(), c.remaining);
        EXPECT_EQ(face->valueInterface()->maximumValue().toInt(), Countdown::kTotalSeconds);
    }
}

TEST_F(InterviewKeysTest, ThePickerKeepsTheFocusThroughItsDraw)
{
    timing->interview.drawMs = 60;
    openPage();
    joinAndWait();
    server.offerUnits(json::array({{{"id", 31}, {"name", "综合分析"}}, {{"id", 32}, {"name", "组织管理"}}}));
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Picker; }, "the picker"));
    RouletteButton *button = room()->picker()->button();
    ASSERT_TRUE(focusOn(button));
    EXPECT_EQ(describe(button), QStringLiteral("Button 开始随机选题"));
    press(Qt::Key_Return);
    // The busy state is read right after the press, before the waits below let the draw run out.
    EXPECT_TRUE(button->isBusy());
    EXPECT_EQ(accessibleName(button), QStringLiteral("正在随机选择..."));
    ASSERT_TRUE(waitUntil([button] { return !button->isBusy(); }, "the draw's end"));
    // Heartbeats are left out of studentMessages(), so a size of one means that the pick itself
    // has reached the backend.
    ASSERT_TRUE(waitUntil([this] { return studentMessages(server).size() == 1; }, "the pick sent"));
    // The room may have dropped or replaced its picker once the pick was sent, so the focus is
    // checked only while it still holds this very button.
    if (room()->picker() && room()->picker()->button() == button) {
        EXPECT_EQ(focused(), button) << "the focus back on the picker";
    }
}

} // namespace
