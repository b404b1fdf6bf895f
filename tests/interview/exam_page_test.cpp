// The interview screen: what the student reads and presses, against the backend.
#include "app/home/pages/exam/exam_logic.h"
#include "common/app_providers.h"
#include "common/websocket_service.h"
#include "gui/focus_rule.h"
#include "gui/navigator.h"
#include "page_fixture.h"
#include "theme/ui_theme.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QTest>

namespace {

// Titles are numbered from 1 while rows and highlights count from 0, so row 12 carries the title
// of question 13. A count of 0 gives an empty array.
json questionList(int count)
{
    json list = json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"title",
                         QStringLiteral("第%1题：请结合自身经历谈谈你对基层工作的理解，并说明你将如何开展工作。")
                             .arg(i)
                             .toStdString()}});
    return list;
}

// The row stands inside the list's visible area.
bool rowOnScreen(QuestionList *list, int index)
{
    // The row's y is measured in the scrolled content, so the scroll value is taken off to get its
    // place in the viewport: y 500 with a scroll of 300 gives top 200. Both edges must fit, so a
    // row that is cut off counts as not on screen. The index must name an existing row.
    QuestionRow *row = list->row(index);
    const int top = row->y() - list->verticalScrollBar()->value();
    return top >= 0 && top + row->height() <= list->viewport()->height();
}

} // namespace

TEST_F(ExamPageTest, WithNothingOfferedTheWaitingStateShows)
{
    openPage();
    EXPECT_EQ(room()->currentCase(), WaitingRoom::Case::Waiting);
    QLabel *waiting = label("waiting_text");
    // Stops the test here if the label is missing, since the next lines dereference it.
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->text(), QStringLiteral("等待教师下发试题"));
    EXPECT_EQ(statusShown(), QStringLiteral("未连接"));
    EXPECT_TRUE(info()->connectButton()->isVisible());
    EXPECT_TRUE(pressable(info()->connectButton()));
    EXPECT_FALSE(info()->disconnectButton()->isVisible());
    // The digits are written with spaces between them; this is 15 minutes, the full 900 seconds.
    EXPECT_EQ(digitsShown(), QStringLiteral("1 5 : 0 0"));
    EXPECT_FALSE(info()->timerPanel()->timeUsed()->isVisible());
    EXPECT_EQ(info()->codeField()->text(), QString());
    // The designed family resolves to a condensed display face.
    const QFontInfo digitFace(info()->timerPanel()->digits()->digitFont());
    // QFontInfo reports the font really in use, not the one asked for, so a display font that
    // failed to load and was replaced by a fallback fails here.
    EXPECT_TRUE(digitFace.family().contains(QStringLiteral("Bebas"), Qt::CaseInsensitive))
        << digitFace.family().toStdString();
}

TEST_F(ExamPageTest, TheCodeFieldTakesSixDigitsAndNothingElse)
{
    openPage();
    struct Case
    {
        const char *typed;
        QString kept;
    };
    // Rejected characters are dropped one by one and typing goes on: "-1.2 3" loses the sign, the
    // point and the space and keeps 123. A seventh digit is dropped and the first six stay.
    const Case cases[] = {
        {"123456", "123456"}, {"12a3b4", "1234"}, {"1234567", "123456"}, {"abc", ""}, {"-1.2 3", "123"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        info()->codeField()->clear();
        QTest::keyClicks(info()->codeField(), QString::fromUtf8(c.typed));
        EXPECT_EQ(info()->codeField()->text(), c.kept);
        EXPECT_EQ(ws()->code(), c.kept) << "every change reaches the controller";
    }
}

// While a join is under way the way out is offered (a server that takes the
// connection and never completes it must not hold the student).
TEST_F(ExamPageTest, TheButtonFollowsTheStatusAndTheJoin)
{
    openPage();
    struct Case
    {
        QString status;
        bool connecting;
        bool connectShown;
        bool enabled;
        QColor bottom;
    };
    const QColor yellow = UiTheme::interview().buttonGround;
    const QColor grey = UiTheme::interview().busyButton;
    // Visibility and the enabled state are separate columns because the abnormal status splits
    // them: no join is under way, yet the disconnect button is shown, while the hidden connect
    // button stays enabled and yellow.
    const Case cases[] = {
        {WSLogic::kNotConnected, false, true, true, yellow},    {WSLogic::kConnecting, true, false, false, grey},
        {WSLogic::kFailed, false, true, true, yellow},          {WSLogic::kDisconnected, false, true, true, yellow},
        {WSLogic::kTeacherConnected, true, false, false, grey}, {WSLogic::kTeacherLeft, true, false, false, grey},
        {WSLogic::kMatched, true, false, false, grey},          {WSLogic::kAbnormal, false, false, true, yellow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // Writes the controller's fields directly, with no server involved. The checks follow
        // without a wait, so the screen has to take up the change in the same turn.
        ws()->connecting = c.connecting;
        ws()->statusText = c.status;
        EXPECT_EQ(statusShown(), c.status);
        EXPECT_EQ(info()->connectButton()->isVisible(), c.connectShown);
        // Exactly one of the two buttons is visible in each case.
        EXPECT_EQ(info()->disconnectButton()->isVisible(), !c.connectShown);
        EXPECT_EQ(pressable(info()->connectButton()), c.enabled);
        EXPECT_EQ(info()->connectButton()->bottomColor(), c.bottom);
        EXPECT_TRUE(info()->disconnectButton()->isEnabled());
    }
}

TEST_F(ExamPageTest, JoiningAndLeavingThroughTheScreen)
{
    openPage();
    joinThroughScreen(server.issueLoginCode());
    // Read straight after the press, before any wait gives the backend's answer a chance to
    // replace this text.
    EXPECT_EQ(statusShown(), QStringLiteral("正在连接..."));
    EXPECT_FALSE(pressable(info()->connectButton()));
    ASSERT_TRUE(waitUntil([this] { return statusShown() == QStringLiteral("教师端已连接"); }));
    EXPECT_TRUE(info()->disconnectButton()->isVisible());
    // Status 3 is the teacher's report of a match; the text on screen changes only once the
    // message has arrived, hence the wait.
    server.setStatus(3);
    ASSERT_TRUE(waitUntil([this] { return statusShown() == QStringLiteral("匹配成功"); }));
    click(info()->disconnectButton());
    // The screen shows the end of the connection at once, while the backend learns of it later and
    // is therefore polled at the end.
    EXPECT_EQ(statusShown(), QStringLiteral("连接断开"));
    EXPECT_TRUE(info()->connectButton()->isVisible());
    EXPECT_TRUE(pressable(info()->connectButton()));
    ASSERT_TRUE(waitUntil([this] { return server.joinedStudents() == 0; }));
}

namespace {
// Adds nothing to the fixture; it gives the test below a suite name of its own, which a test
// filter can pick out.
struct ExamPageStudentsTest : ExamPageTest
{ };
} // namespace

// While the channel is open the way out is always on screen, whatever the teacher
// reports; status 0 reads "未连接" and used to leave only a disabled connect button.
TEST_F(ExamPageStudentsTest, WhileJoinedTheStudentCanAlwaysLeave)
{
    openPage();
    joinAndWait();
    // Neighbouring rows have different texts, so each wait ends on the new status and cannot be
    // met by the one before it. Status 0 stands last because the leaving below has to start from
    // it.
    const struct
    {
        int teacherStatus;
        QString shown;
    } cases[] = {
        {3, WSLogic::kMatched},  {1, WSLogic::kTeacherConnected}, {2, WSLogic::kTeacherLeft},
        {7, WSLogic::kAbnormal}, {0, WSLogic::kNotConnected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.teacherStatus);
        server.setStatus(c.teacherStatus);
        ASSERT_TRUE(waitUntil([&] { return statusShown() == c.shown; })) << "the teacher's status on screen";
        // The table test above expects the connect button for this same "not connected" text when
        // no join is under way. Here the channel is open, and that decides which button is shown.
        EXPECT_TRUE(info()->disconnectButton()->isVisible());
        EXPECT_TRUE(info()->disconnectButton()->isEnabled());
        EXPECT_FALSE(info()->connectButton()->isVisible());
    }
    // The last status was 0: leaving still works from there.
    click(info()->disconnectButton());
    EXPECT_EQ(statusShown(), WSLogic::kDisconnected);
    EXPECT_TRUE(info()->connectButton()->isVisible());
    EXPECT_TRUE(pressable(info()->connectButton()));
    ASSERT_TRUE(waitUntil([this] { return server.joinedStudents() == 0; })) << "the backend saw the student leave";
}

TEST_F(ExamPageTest, QuestionsListInOrderAndTheDiscussedOneIsHighlightedAndScrolledTo)
{
    openPage();
    joinAndWait();
    server.sendQuestions(questionList(20));
    // The list is tested for null first, because it need not exist until the questions have
    // arrived.
    ASSERT_TRUE(waitUntil([this] { return room()->list() && room()->list()->rowCount() == 20; }));
    QuestionList *list = room()->list();
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(list->row(i)->titleLabel()->text().startsWith(QStringLiteral("第%1题").arg(i + 1)));
    // 480 is a design measure that the adapter converts to the size on screen. The limit makes
    // twenty rows overflow, which the scrolling below depends on.
    EXPECT_LE(list->height(), adapter().h(480));
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);

    server.animate(12);
    ASSERT_TRUE(waitUntil([list] { return list->row(12)->isHighlighted(); }));
    // Looks at all twenty rows, so a highlight left behind on another row would be found as well
    // as a missing one.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list->row(i)->box()->fill(), i == 12 ? QColor(0xEA, 0xF7, 0xFE) : QColor(Qt::white)) << i;
    // Both conditions are needed: while the list is moving, the bar can pass through the target
    // value without having come to rest there.
    ASSERT_TRUE(waitUntil(
        [list] { return list->verticalScrollBar()->value() == list->targetOffset(12, 0.5) && !list->isScrolling(); }));
    // Shows that the list really moved; if the target were 0, the wait above would have been met
    // without any scrolling.
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(rowOnScreen(list, 12));

    // A tap moves the highlight and the list.
    click(list->row(10));
    // The tap replaces the teacher's choice: the list of highlighted rows holds 10 alone, and this
    // is true right after the click.
    EXPECT_EQ(ws()->examLogic->highlighted, QList<int>{10});
    EXPECT_TRUE(list->row(10)->isHighlighted());
    EXPECT_FALSE(list->row(12)->isHighlighted());
    ASSERT_TRUE(waitUntil(
        [list] { return list->verticalScrollBar()->value() == list->targetOffset(10, 0.5) && !list->isScrolling(); }));
}

TEST_F(ExamPageTest, WhileTheCountdownRunsTheListReturnsToTheHighlightedRow)
{
    openPage();
    joinAndWait();
    server.sendQuestions(questionList(20));
    ASSERT_TRUE(waitUntil([this] { return room()->list() && room()->list()->rowCount() == 20; }));
    QuestionList *list = room()->list();
    server.animate(8);
    ASSERT_TRUE(waitUntil(
        [list] { return !list->isScrolling() && list->verticalScrollBar()->value() == list->targetOffset(8, 0.5); }));
    // Taken after the first scroll has come to rest, so it is the position the list has to find
    // again.
    const int target = list->verticalScrollBar()->value();
    // The student scrolls a little; the next tick's redraw brings the row back.
    list->verticalScrollBar()->setValue(target - 60);
    server.timer(QStringLiteral("start"));
    ASSERT_TRUE(waitUntil(
        [list, target] { return !list->isScrolling() && list->verticalScrollBar()->value() == target; }, 3000));
}

TEST_F(ExamPageTest, AHighlightBeforeTheQuestionsShowsOnceTheyAreListed)
{
    openPage();
    joinAndWait();
    server.animate(1);
    // The highlight is stored in the logic although no row exists yet; the screen still shows the
    // waiting state.
    ASSERT_TRUE(waitUntil([this] { return ws()->examLogic->highlighted == QList<int>{1}; }));
    EXPECT_EQ(room()->currentCase(), WaitingRoom::Case::Waiting);
    server.sendQuestions(questionList(3));
    ASSERT_TRUE(waitUntil([this] { return room()->list() && room()->list()->rowCount() == 3; }));
    // Index 1 is the second question, so the stored highlight was applied when the rows were
    // built.
    EXPECT_TRUE(room()->list()->row(1)->isHighlighted());
    EXPECT_FALSE(room()->list()->row(0)->isHighlighted());
}

TEST_F(ExamPageTest, TheTeachersTimerDrivesThePanel)
{
    openPage();
    joinAndWait();
    QLabel *used = info()->timerPanel()->timeUsed();
    server.timer(QStringLiteral("start"));
    // 14:57 is 897 seconds, so three ticks have reached the panel.
    ASSERT_TRUE(waitUntil([this] { return digitsShown() == QStringLiteral("1 4 : 5 7"); }, 3000));
    server.timer(QStringLiteral("pause"));
    ASSERT_TRUE(waitUntil([this] { return !Countdown::instance().isRunning(); }));
    // The panel hears the count on a later turn.
    TimerDigits expected;
    // The count can move on between the digits seen above and the arrival of the pause, so the
    // expected text is made from the real remaining time instead of a fixed 14:57.
    expected.setSeconds(Countdown::instance().remainingSeconds());
    ASSERT_TRUE(waitUntil([&] { return digitsShown() == expected.shownText(); }, "the panel to show the paused count"));
    const QString paused = digitsShown();
    // A count that was still running would change the digits several times within four tick
    // lengths.
    EXPECT_TRUE(expectQuiet(
        "the digits to move while paused", [&] { return digitsShown() != paused; }, 4 * kTickMs));
    EXPECT_EQ(digitsShown(), paused);
    EXPECT_FALSE(used->isVisible());

    server.timer(QStringLiteral("stop"));
    ASSERT_TRUE(waitUntil([used] { return used->isVisible(); }));
    // The expected text has 0 minutes, so this relies on fewer than 60 ticks having passed before
    // the pause, which the short run ensures.
    const int spent = 900 - Countdown::instance().remainingSeconds();
    EXPECT_EQ(used->text(), QStringLiteral("本次共用时0分%1秒").arg(spent));

    server.timer(QStringLiteral("reset"));
    ASSERT_TRUE(waitUntil([this] { return digitsShown() == QStringLiteral("1 5 : 0 0"); }));
    // The reset takes away the time used as well as restoring the digits.
    EXPECT_FALSE(used->isVisible());
    // A stop right after a reset shows no time used.
    server.timer(QStringLiteral("stop"));
    ASSERT_TRUE(waitUntil([used] { return used->isVisible(); }));
    EXPECT_EQ(used->text(), QStringLiteral("本次共用时0分0秒"));
}

TEST(TimerTexts, DigitsAndTimeUsedAreWrittenAsDesigned)
{
    struct Case
    {
        int remaining;
        QString digits;
        QString used; // of 900 seconds
    };
    // The digits are padded to two places, the time used is not. With 59 left, 900 - 59 = 841
    // seconds, or 14 minutes and 1 second; with 605 left, 295 seconds, or 4 minutes and 55
    // seconds.
    const Case cases[] = {
        {900, QStringLiteral("1 5 : 0 0"), QStringLiteral("本次共用时0分0秒")},
        {59, QStringLiteral("0 0 : 5 9"), QStringLiteral("本次共用时14分1秒")},
        {605, QStringLiteral("1 0 : 0 5"), QStringLiteral("本次共用时4分55秒")},
        {0, QStringLiteral("0 0 : 0 0"), QStringLiteral("本次共用时15分0秒")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remaining);
        TimerDigits digits;
        digits.setSeconds(c.remaining);
        EXPECT_EQ(digits.shownText(), c.digits);
        EXPECT_EQ(TimerPanel::timeUsedText(900, c.remaining), c.used);
    }
}

TEST_F(ExamPageTest, APickReportsOneOfferedSetAndTheListReturns)
{
    openPage();
    // Kept in a variable because the report checked below must carry the same code.
    const QString code = server.issueLoginCode();
    joinThroughScreen(code);
    ASSERT_TRUE(waitUntil([this] { return statusShown() == WSLogic::kTeacherConnected; }));
    // The questions come first so that there is a list to return to once the pick is done.
    server.sendQuestions(questionList(2));
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Questions; }));
    // The extra count field in the first set is there for the check that the picker keeps nothing
    // but id and name.
    const json units = json::array({{{"id", 31}, {"name", "综合分析"}, {"count", 3}},
                                    {{"id", 32}, {"name", "组织管理"}},
                                    {{"id", 33}, {"name", "应急应变"}}});
    server.offerUnits(units);
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Picker; }));
    SimpleRoulette *picker = room()->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->items().size(), 3);
    EXPECT_EQ(picker->items().at(0), (json{{"id", 31}, {"name", "综合分析"}})) << "reduced to id and name";

    server.timer(QStringLiteral("start"));
    // The count must have left 900 before the press; otherwise the check that the press resets it
    // would prove nothing.
    ASSERT_TRUE(waitUntil([] { return Countdown::instance().remainingSeconds() < 900; }, 3000));
    ToastLog toasts;
    click(picker->button());
    // These checks follow the click without a wait, so the button is locked and the countdown
    // reset at the press and not at the end of the draw.
    EXPECT_FALSE(pressable(picker->button()));
    EXPECT_EQ(picker->button()->text(), QStringLiteral("正在随机选择..."));
    EXPECT_FALSE(Countdown::instance().isRunning()) << "stopped and reset at the press";
    EXPECT_FALSE(Countdown::instance().isFinished());
    EXPECT_EQ(Countdown::instance().remainingSeconds(), 900);

    ASSERT_TRUE(waitUntil([this] { return studentMessages(server).size() == 1; }));
    const json done = studentMessages(server).first();
    const std::string picked = done.at("message").get<std::string>();
    // The draw is random, so the test looks up which set was reported. The message carries the id
    // as text, hence the comparison with to_string; -1 remains if the report names none of the
    // offered sets.
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (std::to_string(units[i].at("id").get<int>()) == picked)
            index = i;
    ASSERT_GE(index, 0) << picked;
    EXPECT_EQ(jsonText(done),
              QStringLiteral(R"({"type":"select_done","code":"%1","user_type":"student","status":3,"message":"%2"})")
                  .arg(code, qstr(picked)));
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("选中试题名称为：%1，id：%2")
                                            .arg(qstr(units[index].at("name").get<std::string>()), qstr(picked))));
    // Reporting the pick also empties the offer, and with no sets left the screen falls back to
    // the questions.
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Questions; }));
    EXPECT_TRUE(ws()->units.isEmpty());
    // Waits three draw lengths, long enough for a draw that was wrongly started again to report.
    EXPECT_TRUE(expectQuiet(
        "a second report", [this] { return studentMessages(server).size() > 1; }, 3 * kDrawMs));
    EXPECT_EQ(studentMessages(server).size(), 1) << "exactly one report";
}

TEST_F(ExamPageTest, AnIdThatIsNotAnIntegerIsToastedButNotSent)
{
    openPage();
    joinAndWait();
    struct Case
    {
        json units;
        QString toast;
    };
    // The three ids are a text, a fraction and none at all; a missing id is shown as "unknown".
    // Each offer has a single set, so the outcome of the random draw is known in advance.
    const Case cases[] = {
        {json::array({{{"id", "A-1"}, {"name", "文字编号"}}}), QStringLiteral("选中试题名称为：文字编号，id：A-1")},
        {json::array({{{"id", 2.5}, {"name", "小数编号"}}}), QStringLiteral("选中试题名称为：小数编号，id：2.5")},
        {json::array({{{"name", "无编号"}}}), QStringLiteral("选中试题名称为：unknown，id：unknown")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        server.offerUnits(c.units);
        ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Picker; }));
        // A new log for each case keeps the toast of the case before out of the exact comparison.
        ToastLog toasts;
        click(room()->picker()->button());
        ASSERT_TRUE(waitUntil([&] { return !toasts.texts().isEmpty(); }));
        EXPECT_EQ(toasts.texts(), QStringList{c.toast});
        EXPECT_TRUE(expectQuiet(
            "a report of an id that is no integer", [this] { return !studentMessages(server).isEmpty(); }, 30));
        EXPECT_TRUE(studentMessages(server).isEmpty());
        EXPECT_EQ(ws()->units.size(), 1) << "the sets stay on offer";
        ASSERT_NE(room()->picker(), nullptr);
        // Since nothing was reported, the picker has to be usable again: the button is unlocked
        // and has its first text back.
        EXPECT_TRUE(pressable(room()->picker()->button()));
        EXPECT_EQ(room()->picker()->button()->text(), QStringLiteral("开始随机选题"));
    }
}

TEST_F(ExamPageTest, WithdrawnSetsEndTheDrawWithoutAReport)
{
    openPage();
    joinAndWait();
    // Makes the draw long enough for the withdrawal to arrive while it is still going on.
    timing->interview.drawMs = 300;
    server.offerUnits(json::array({{{"id", 1}, {"name", "甲"}}, {{"id", 2}, {"name", "乙"}}}));
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Picker; }));
    ToastLog toasts;
    click(room()->picker()->button());
    // An empty array takes the sets back. No questions were sent in this test, so the screen
    // returns to the waiting state and not to a list.
    server.offerUnits(json::array());
    ASSERT_TRUE(waitUntil([this] { return room()->currentCase() == WaitingRoom::Case::Waiting; }));
    // Past the draw's end: the withdrawn draw must end without a word.
    EXPECT_TRUE(expectQuiet(
        "a toast or a report of the withdrawn draw",
        [&] { return !toasts.texts().isEmpty() || !studentMessages(server).isEmpty(); },
        timings().interview.drawMs + 200));
    EXPECT_TRUE(toasts.texts().isEmpty());
    EXPECT_TRUE(studentMessages(server).isEmpty());
}

TEST_F(ExamPageTest, ClosingThePageClosesTheCountdownAndTheChannelForTheRun)
{
    openPage();
    joinAndWait();
    // Deletes the page directly, so its closing work is done when the next line runs. The backend
    // sees the student leave only later and is polled for it.
    delete page.data();
    EXPECT_TRUE(Countdown::instance().isDisposed());
    EXPECT_TRUE(WebSocketService::instance().isDisposed());
    EXPECT_FALSE(WebSocketService::instance().isConnected());
    ASSERT_TRUE(waitUntil([this] { return server.joinedStudents() == 0; }));
}

TEST_F(ExamPageTest, APageThatNeverReachedTheScreenClosesNothing)
{
    {
        // The entry lives in this inner block so that it is released before the checks below.
        SidebarTreePtr entry = ExamPage::newThis();
        EXPECT_EQ(entry->name, QStringLiteral("面试模拟"));
        EXPECT_EQ(entry->icon, QStringLiteral("person_outline"));
        ASSERT_NE(qobject_cast<ExamPage *>(entry->page), nullptr);
        // The page object exists, but without having been shown it has no state, so there is
        // nothing for it to close.
        EXPECT_FALSE(qobject_cast<ExamPage *>(entry->page)->hasState());
    }
    // Carries out pending deleteLater() calls now. A page waiting for such a deletion would
    // otherwise still be alive, and the checks below would pass before its destructor had run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Countdown::instance().isDisposed());
    EXPECT_FALSE(WebSocketService::instance().isDisposed());
    // The page's controller was not registered either, so creating the entry alone leaves no trace
    // in the shared registry.
    EXPECT_FALSE(Registry::instance().isRegistered<WSLogic>());
}
