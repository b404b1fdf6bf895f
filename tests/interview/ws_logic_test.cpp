// The interview controller: the message table, joining and leaving, the
// heartbeat, the expired login code and malformed messages.
#include "../support/titles_of.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/exam_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/app_data.h"
#include "common/websocket_service.h"
#include "gui/navigator.h"
#include "interview_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using WSLogicTest = InterviewTest;
// Cases that also run under the label "students".
struct WSLogicStudentsTest : InterviewTest
{ };

QStringList titles(const ExamLogic *exam)
{
    return titlesOf(exam->questions);
}

} // namespace

// Frames go straight into the handler, so no socket or backend takes part in what is checked here.
TEST_F(WSLogicTest, StatusMessagesSetTheStatusText)
{
    struct Case
    {
        const char *frame;
        QString status;
    };
    // Only the integers 0 to 3 have a status text of their own. Other numbers, a missing status
    // and a value of another type end in kAbnormal; that includes the string "1" and the number
    // 1.0, so the JSON type counts and not just the value.
    const Case cases[] = {
        {R"({"type":"status","status":1})", WSLogic::kTeacherConnected},
        {R"({"type":"status","status":0})", WSLogic::kNotConnected},
        {R"({"type":"status","status":2})", WSLogic::kTeacherLeft},
        {R"({"type":"status","status":3})", WSLogic::kMatched},
        {R"({"type":"status","status":5})", WSLogic::kAbnormal},
        {R"({"type":"status","status":-1})", WSLogic::kAbnormal},
        {R"({"type":"status","status":"1"})", WSLogic::kAbnormal},
        {R"({"type":"status","status":1.0})", WSLogic::kAbnormal},
        {R"({"type":"status"})", WSLogic::kAbnormal},
    };
    WSLogic *ws = logic();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        ConsoleCapture console;
        // None of the cases expects kConnecting, so a frame that left the status untouched would
        // fail the comparison.
        ws->statusText = WSLogic::kConnecting;
        ws->handleIncomingText(QString::fromUtf8(c.frame));
        EXPECT_EQ(ws->statusText(), c.status);
        // The log prints messages as compact JSON, so the frame is parsed and written out again
        // before it is compared. Two separate lines are expected for each frame, differing in
        // their prefix.
        const QString compact = jsonText(parseJson(QByteArray(c.frame)).value());
        EXPECT_TRUE(console.contains(QStringLiteral("receive message: ") + compact)) << console.all().toStdString();
        EXPECT_TRUE(console.contains(QStringLiteral("Received message: ") + compact));
    }
}

TEST_F(WSLogicTest, EachMessageTypeHasItsEffectAndLine)
{
    // An empty line means that no log line is looked for, while an empty toasts list is a real
    // expectation: the toasts are compared as a whole, so none may appear. A null check means
    // there is no further state to look at.
    struct Case
    {
        const char *name;
        const char *frame;
        QString line;
        QStringList toasts;
        std::function<void(WSLogic *)> check;
    };
    const Case cases[] = {
        {"confirm",
         R"({"type":"confirm","student":"学生1（7班）"})",
         {},
         {QStringLiteral("Student: 学生1（7班） has confirmed the connection.")},
         nullptr},
        {"unknown type", R"({"type":"hello"})", QStringLiteral("Unknown message type: hello"), {}, nullptr},
        {"no type",
         R"({"status":3})",
         QStringLiteral("Unknown message type: null"),
         {},
         [](WSLogic *ws) { EXPECT_EQ(ws->statusText(), WSLogic::kNotConnected); }},
        {"error with other text",
         R"({"type":"error","message":"教师已结束面试"})",
         {},
         {QStringLiteral("教师已结束面试")},
         [](WSLogic *) { EXPECT_TRUE(run(LoginData::read()).isValid()); }},
        {"question without a title",
         R"({"type":"question","questions":[{"title":"自我介绍"},{"id":2},{"title":null}]})",
         QStringLiteral("question: [{\"title\":\"自我介绍\"},{\"id\":2},{\"title\":null}] seconds remaining."),
         {},
         [](WSLogic *ws) {
             // A missing title and a null title both become the placeholder, and the question
             // keeps its place in the list. A title of another type is different: the malformed
             // cases below show that 5 makes the whole message fail.
             EXPECT_EQ(
                 titles(ws->examLogic),
                 (QStringList{QStringLiteral("自我介绍"), QStringLiteral("未知标题"), QStringLiteral("未知标题")}));
         }},
        {"select_start",
         R"({"type":"select_start","units":[{"id":1,"name":"甲","extra":true},{"id":2,"name":"乙"}]})",
         QStringLiteral("Received units: [{\"id\":1,\"name\":\"甲\",\"extra\":true},{\"id\":2,\"name\":\"乙\"}]"),
         {},
         [](WSLogic *ws) {
             ASSERT_EQ(ws->units.size(), 2);
             // The unit is kept whole, so fields beyond id and name survive.
             EXPECT_EQ(ws->units.at(0), (json{{"id", 1}, {"name", "甲"}, {"extra", true}}));
         }},
        {"animate beyond the list",
         R"({"type":"animate","message":"7"})",
         QStringLiteral("Received animate message: 7"),
         {},
         [](WSLogic *ws) { EXPECT_EQ(ws->examLogic->highlighted, QList<int>{7}); }},
        {"animate without index",
         R"({"type":"animate","message":null})",
         QStringLiteral("Index is null, cannot animate."),
         {},
         [](WSLogic *ws) { EXPECT_TRUE(ws->examLogic->highlighted.isEmpty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the registry makes logic() supply a new controller, so units, highlights and
        // status of one case cannot leak into the next. The case without a type relies on this
        // when it expects the initial kNotConnected.
        Registry::instance().clear();
        WSLogic *ws = logic();
        ConsoleCapture console;
        ToastLog toasts;
        ws->handleIncomingText(QString::fromUtf8(c.frame));
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(console.contains(c.line)) << console.all().toStdString();
        }
        EXPECT_EQ(toasts.texts(), c.toasts);
        // Unknown types, missing titles and a null index count as handled; none of them may be
        // logged as a failure.
        EXPECT_TRUE(console.matching(QStringLiteral("Failed to handle message")).isEmpty());
        if (c.check)
            c.check(ws);
    }
}

// A bad message must leave exactly one failure line and no trace in the state: no toast, no units,
// no changed questions and no highlight.
TEST_F(WSLogicTest, MalformedMessagesAreDroppedAndTheNextIsHandled)
{
    // The frames fail at different depths: text that is not JSON, JSON that is not an object, and
    // fields that are missing or of the wrong type. An animate index has to be a string holding an
    // integer in range, so "1.5", the bare number 2 and "99999999999" are refused, while the "7"
    // of the test above is accepted.
    const char *frames[] = {
        "not json at all",
        "[1,2,3]",
        "\"status\"",
        R"({"type":"select_start","units":5})",
        R"({"type":"select_start","units":[1,2]})",
        R"({"type":"select_start"})",
        R"({"type":"question","questions":{"title":"x"}})",
        R"({"type":"question","questions":[{"title":5}]})",
        R"({"type":"animate","message":"x"})",
        R"({"type":"animate","message":"1.5"})",
        R"({"type":"animate","message":2})",
        R"({"type":"animate","message":"99999999999"})",
        R"({"type":"error"})",
        R"({"type":"error","message":5})",
    };
    WSLogic *ws = logic();
    // One known question is loaded first, so a question message that was applied in part would
    // show as a changed list.
    ws->examLogic->updateQuestions({{QStringLiteral("题一")}});
    for (const char *frame : frames) {
        SCOPED_TRACE(frame);
        ConsoleCapture console;
        ToastLog toasts;
        ws->handleIncomingText(QString::fromUtf8(frame));
        EXPECT_EQ(console.matching(QStringLiteral("Failed to handle message: ")).size(), 1)
            << console.all().toStdString();
        EXPECT_TRUE(toasts.texts().isEmpty());
        EXPECT_TRUE(ws->units.isEmpty());
        EXPECT_EQ(titles(ws->examLogic), QStringList{QStringLiteral("题一")});
        EXPECT_TRUE(ws->examLogic->highlighted.isEmpty());
        // A valid frame after each bad one shows that the handler still works.
        ws->handleIncomingText(QStringLiteral(R"({"type":"status","status":3})"));
        EXPECT_EQ(ws->statusText(), WSLogic::kMatched);
        // The status goes back to another text, or the kMatched left by this round would satisfy
        // the next round's check without any message being handled.
        ws->statusText = WSLogic::kNotConnected;
    }
}

TEST_F(WSLogicTest, TimerMessagesDriveTheSharedCountdown)
{
    struct Case
    {
        QStringList commands;
        bool running;
        bool finished;
    };
    // An unknown command such as "later" leaves a running countdown alone. Pausing one that never
    // ran neither starts nor finishes it, stop marks it finished, and a reset clears that mark
    // again.
    const Case cases[] = {
        {{"start"}, true, false},           {{"start", "start"}, true, false}, {{"pause"}, false, false},
        {{"start", "pause"}, false, false}, {{"start", "stop"}, false, true},  {{"stop", "reset"}, false, false},
        {{"start", "later"}, true, false},
    };
    // With a tick of one minute no tick should fall within the test, so the flags come from the
    // commands alone.
    timing->interview.tickMs = 60000;
    WSLogic *ws = logic();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commands.join(QLatin1Char(',')).toStdString());
        // Controller and countdown are reused by all cases, so each one starts from a reset count.
        ws->countdownLogic->reset();
        for (const QString &command : c.commands)
            ws->handleIncomingMessage(json{{"type", "timer"}, {"message", sstr(command)}});
        EXPECT_EQ(ws->countdownLogic->isRunning(), c.running);
        EXPECT_EQ(ws->countdownLogic->isFinished(), c.finished);
        // The controller has to drive the shared instance; one of its own would pass the checks
        // above and still leave the shared count untouched.
        EXPECT_EQ(ws->countdownLogic, &Countdown::instance());
    }
}

// Follows one interview from end to end: join, match, questions, highlight, units and the
// student's pick. Each wait shows that the previous step has arrived before the next one is sent.
TEST_F(WSLogicTest, JoiningWithATeacherCodeReachesAMatch)
{
    WSLogic *ws = logic();
    ToastLog toasts;
    QSignalSpy joined(&server, &devserver::DevServer::studentJoined);
    const QString code = server.issueLoginCode();
    // sendStudentSelect() takes only an id, yet the message checked at the end carries the code,
    // so the controller's own field is filled as well.
    ws->code = code;
    // Called without run(), so that the status can be read while the join is still under way.
    ws->connectStudent(code);
    EXPECT_EQ(ws->statusText(), WSLogic::kConnecting);
    EXPECT_TRUE(ws->connecting());
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }));
    ASSERT_EQ(joined.size(), 1);
    // The class id comes from the stored login record, not from the code: kClassId is 7, so the
    // signal carries "7".
    EXPECT_EQ(joined.first().at(1).toString(), QString::number(kClassId));
    ASSERT_FALSE(toasts.texts().isEmpty());
    EXPECT_TRUE(toasts.texts().first().startsWith(QStringLiteral("Student: ")));
    server.setStatus(3);
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kMatched; }));
    EXPECT_FALSE(WSLogic::offersConnect(ws->statusText()));

    server.sendQuestions(json::array({{{"title", "第一题"}}, {{"title", "第二题"}}, {{"title", "第三题"}}}));
    ASSERT_TRUE(waitUntil([ws] { return ws->examLogic->questions.size() == 3; }));
    EXPECT_EQ(titles(ws->examLogic),
              (QStringList{QStringLiteral("第一题"), QStringLiteral("第二题"), QStringLiteral("第三题")}));
    server.animate(1);
    ASSERT_TRUE(waitUntil([ws] { return ws->examLogic->highlighted == QList<int>{1}; }));

    server.offerUnits(json::array({{{"id", 11}, {"name", "综合分析"}}, {{"id", 12}, {"name", "组织管理"}}}));
    ASSERT_TRUE(waitUntil([ws] { return ws->units.size() == 2; }));
    ws->sendStudentSelect(12);
    ASSERT_TRUE(waitUntil([this] { return studentMessages(server).size() == 1; }));
    const json done = studentMessages(server).first();
    // The comparison is made on the text, so the order of the keys is checked too. The id 12 is
    // passed as a number and leaves as the string "12".
    EXPECT_EQ(jsonText(done),
              QStringLiteral(R"({"type":"select_done","code":"%1","user_type":"student","status":3,"message":"12"})")
                  .arg(code));
}

// An empty code stops the join before anything is touched: the status keeps its initial text, no
// heartbeat timer starts and no channel is created.
TEST_F(WSLogicTest, AnEmptyCodeOnlyAsksForIt)
{
    WSLogic *ws = logic();
    ToastLog toasts;
    run(ws->connectStudent(QString()));
    EXPECT_EQ(toasts.texts(), QStringList{QStringLiteral("请输入登录码")});
    EXPECT_EQ(ws->statusText(), WSLogic::kNotConnected);
    EXPECT_FALSE(ws->connecting());
    EXPECT_FALSE(ws->isHeartbeatRunning());
    EXPECT_EQ(ws->service->channel(), nullptr);
}

TEST_F(WSLogicTest, HeartbeatsGoOutOncePerPeriodWhileJoined)
{
    WSLogic *ws = logic();
    QElapsedTimer clock;
    // The clock starts before the join, so the lower bounds below hold however long the join
    // itself takes.
    clock.start();
    joinWithIssuedCode(ws);
    ASSERT_TRUE(waitUntil([this] { return server.heartbeatCount() >= 1; }));
    // The 10 ms of slack allow for a timer that fires slightly early: one period of 120 ms has to
    // show at least 110 ms, and four periods at least 470 ms.
    EXPECT_GE(clock.elapsed(), kHeartbeatMs - 10) << "the first beat comes one period after the join";
    ASSERT_TRUE(waitUntil([this] { return server.heartbeatCount() >= 4; }));
    EXPECT_GE(clock.elapsed(), 4 * kHeartbeatMs - 10);
    const json beat = server.receivedMessages(true).first();
    EXPECT_EQ(jsonText(beat), QStringLiteral(R"({"type":"status","user_type":"student"})"));

    ConsoleCapture console;
    ws->disconnect();
    EXPECT_EQ(ws->statusText(), WSLogic::kDisconnected);
    EXPECT_FALSE(ws->connecting());
    EXPECT_TRUE(console.contains(QStringLiteral("Disconnected from WebSocket.")));
    const int afterLeaving = server.heartbeatCount();
    // Three periods, 360 ms, give a timer that was left running several chances to send another
    // beat.
    EXPECT_TRUE(expectQuiet(
        "a heartbeat after leaving", [&] { return server.heartbeatCount() != afterLeaving; }, 3 * kHeartbeatMs));
    EXPECT_EQ(server.heartbeatCount(), afterLeaving);
    EXPECT_EQ(ws->statusText(), WSLogic::kDisconnected);

    // Leaving again without a channel changes nothing.
    ws->disconnect();
    EXPECT_EQ(ws->statusText(), WSLogic::kDisconnected);
}

TEST_F(WSLogicTest, LeavingAndJoiningAgainHandlesEveryLaterMessageOnce)
{
    WSLogic *ws = logic();
    joinWithIssuedCode(ws);
    ws->disconnect();
    // The backend has to notice the leaving first; otherwise the count of 1 awaited after the
    // second join could still be the old connection.
    ASSERT_TRUE(waitUntil([this] { return server.joinedStudents() == 0; }));
    joinWithIssuedCode(ws);
    ASSERT_TRUE(waitUntil([this] { return server.joinedStudents() == 1; }));

    // The capture opens after the second join, so the status messages of the joins are not counted
    // with the one sent next.
    ConsoleCapture console;
    server.setStatus(3);
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kMatched; }));
    // A subscription left over from the first join would handle this single frame a second time,
    // which shows as a second log line.
    EXPECT_TRUE(expectQuiet(
        "the status message handled twice",
        [&] { return console.matching(QStringLiteral("receive message: ")).size() > 1; }, 50));
    EXPECT_EQ(console.matching(QStringLiteral("receive message: ")).size(), 1);

    // Five beats take at least five periods; more beats than periods would show a
    // second heartbeat timer. (A loaded machine may take longer: no bound on that.)
    const int before = server.heartbeatCount();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeatCount() - before >= 5; }, "five more heartbeats"));
    const int beats = server.heartbeatCount() - before;
    const int periods = int(clock.elapsed() / kHeartbeatMs);
    // The extra one covers a beat that was due just as the clock started. A single timer needs
    // about 600 ms for five beats, at most one more than its periods. Two timers would need about
    // 300 ms, which is 2 whole periods, and 5 beats exceed the 3 allowed.
    EXPECT_LE(beats, periods + 1) << "one heartbeat per period, not two";
}

// A join that fails reports "连接失败" as soon as the socket says so, long before the
// next heartbeat would look; a refusal of an unknown code also keeps the login.
TEST_F(WSLogicStudentsTest, AFailedJoinReportsItselfAtOnceAndAnUnknownCodeKeepsTheLogin)
{
    constexpr int kLongHeartbeatMs = 60000; // the heartbeat cannot be what reports it
    const QString refused = refusedPort();
    // The three cases fail at different stages: while connecting, because of an address whose
    // scheme is not ws, and after reaching a backend that rejects the code. Only the last one
    // brings a toast.
    const struct
    {
        const char *name;
        QString wsUrl;
        QString port;
        QString code;
        QString toast; // the backend's refusal, when it sends one
    } cases[] = {
        {"nothing listens on the port", QStringLiteral("ws://127.0.0.1"), refused, QStringLiteral("123456"), {}},
        {"the address cannot be opened", QStringLiteral("http://127.0.0.1"), refused, QStringLiteral("123456"), {}},
        {"the backend refuses an unknown code", server.wsUrl(), QString::number(server.wsPort()),
         QStringLiteral("000000"), QStringLiteral("登录码不存在，请核对后重新输入")},
    };
    // The long period has to be in place before the first join starts the heartbeat timer.
    timing->interview.heartbeatMs = kLongHeartbeatMs;
    // One controller serves all cases, so each later join also shows that a new attempt can follow
    // a failed one.
    WSLogic *ws = logic();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useEndpoint(c.wsUrl, c.port);
        ToastLog toasts;
        run(ws->connectStudent(c.code));
        ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kFailed; }, 5000))
            << "the failure status, well within one heartbeat period; status: " << ws->statusText().toStdString();
        EXPECT_FALSE(ws->connecting());
        EXPECT_TRUE(ws->isHeartbeatRunning()) << "the timer keeps running";
        if (!c.toast.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return toasts.count(c.toast) == 1; })) << "the refusal's toast";
            // The expired-login handling changes the screen after a delay of kExpiredMs, so its
            // absence is proved only by waiting longer than that: 3 × 80 ms is 240 ms.
            EXPECT_TRUE(expectQuiet(
                "the expired-login handling for an unknown code",
                [&] {
                    return toasts.count(QStringLiteral("登录已失效，需重新登录")) > 0
                        || Navigator::instance().topName() != QStringLiteral("HomePage");
                },
                3 * kExpiredMs));
            EXPECT_TRUE(run(LoginData::read()).isValid()) << "an unknown code is no expired login";
            EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("HomePage"));
            EXPECT_EQ(toasts.count(QStringLiteral("登录已失效，需重新登录")), 0);
        }
    }
}

// An expired code, unlike an unknown one, ends the login: the record is removed at once, and the
// login screen follows after a delay in which the notices can be seen.
TEST_F(WSLogicTest, AnExpiredCodeSendsTheStudentToTheLoginScreen)
{
    WSLogic *ws = logic();
    const QString code = joinWithIssuedCode(ws);
    ToastLog toasts;
    QElapsedTimer clock;
    clock.start();
    server.expireLoginCode(code);
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().size() >= 2; }));
    // The order matters as well: the notice about the ended login comes before the message about
    // the code.
    EXPECT_EQ(
        toasts.texts(),
        (QStringList{QStringLiteral("登录已失效，需重新登录"), QStringLiteral("登录码已过期，请向老师重新获取")}));
    EXPECT_FALSE(run(LoginData::read()).isValid()) << "the record is removed";
    // The toasts and the removed record come first; the route has to stay on HomePage until the
    // delay has passed.
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("HomePage"));
    ASSERT_TRUE(waitUntil([] { return Navigator::instance().topName() == QStringLiteral("LoginPage"); }));
    // The clock started before the code expired, so the 80 ms delay has to show as at least 70 ms
    // here.
    EXPECT_GE(clock.elapsed(), kExpiredMs - 10);

    // A second report while the login screen is on top opens no second one.
    server.expireLoginCode(code);
    // Three delays are waited out, so a second navigation, if one had been scheduled, would have
    // happened by now.
    EXPECT_TRUE(expectQuiet(
        "a second login screen",
        [] { return Navigator::instance().routeNames().count(QStringLiteral("LoginPage")) > 1; }, 3 * kExpiredMs));
    EXPECT_EQ(Navigator::instance().routeNames(),
              (QStringList{QStringLiteral("HomePage"), QStringLiteral("LoginPage")}));
}

TEST_F(WSLogicTest, BadFramesOnTheWireNeverStopLaterMessages)
{
    RawServer raw;
    useEndpoint(raw.wsUrl(), raw.port());
    WSLogic *ws = logic();
    run(ws->connectStudent(QStringLiteral("123456")));
    // The wait is needed because sendText() drops its text silently while no client is connected.
    ASSERT_TRUE(raw.waitClient());
    // The class id in the address is again the one from the login record, so it ends in
    // class_id=7.
    EXPECT_TRUE(raw.lastRequestUrl().endsWith(
        QStringLiteral("/ws/dialogue?type=student&code=123456&class_id=%1").arg(kClassId)));
    ConsoleCapture console;
    const QStringList bad{QStringLiteral("not json"),
                          QStringLiteral("[{\"type\":\"status\",\"status\":3}]"),
                          QStringLiteral(R"({"type":"select_start","units":"x"})"),
                          QStringLiteral(R"({"type":"animate","message":"abc"})"),
                          QStringLiteral(R"({"type":"status","status":"3"})"),
                          QStringLiteral(R"({"type":"teacher_note"})")};
    for (const QString &frame : bad)
        raw.sendText(frame);
    // Messages on one socket arrive in order, so once this question shows up, all the bad frames
    // before it have been through the handler.
    raw.sendText(QStringLiteral(R"({"type":"question","questions":[{"title":"最后一题"}]})"));
    ASSERT_TRUE(waitUntil([ws] { return ws->examLogic->questions.size() == 1; }));
    // Four of the six frames are failures: the plain text, the array, the units that are no list
    // and the index "abc". The status "3" is handled as abnormal and the unknown type is merely
    // logged, so neither adds a failure line.
    EXPECT_EQ(console.matching(QStringLiteral("Failed to handle message: ")).size(), 4) << console.all().toStdString();
    EXPECT_EQ(ws->statusText(), WSLogic::kAbnormal) << "a status that is not an integer";
    EXPECT_TRUE(console.contains(QStringLiteral("Unknown message type: teacher_note")));
    EXPECT_TRUE(ws->units.isEmpty());
}

// The first call wins: while its dialog is pending or open, a second call neither stacks another
// route nor replaces the text.
TEST_F(WSLogicTest, AtMostOneErrorDialogIsShown)
{
    WSLogic *ws = logic();
    ws->showErrorDialog(QStringLiteral("连接 WebSocket 失败，请重试。"));
    ws->showErrorDialog(QStringLiteral("WebSocket 连接失败，请重试。"));
    ASSERT_TRUE(
        waitUntil([] { return Navigator::instance().topName() == QStringLiteral("AlertDialog"); }, "the error dialog"));
    EXPECT_EQ(Navigator::instance().routeNames().count(QStringLiteral("AlertDialog")), 1);
    QWidget *dialog = Navigator::instance().topContent();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("alert_title"))->text(), QStringLiteral("错误"));
    // The text is that of the first call, which shows that the second one was dropped and not
    // merged into the open dialog.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("alert_text"))->text(),
              QStringLiteral("连接 WebSocket 失败，请重试。"));
    dialog->findChild<QPushButton *>(QStringLiteral("alert_ok"))->click();
    EXPECT_TRUE(waitUntil([] { return Navigator::instance().topName() == QStringLiteral("HomePage"); },
                          "OK to close the dialog"));
    ws->showErrorDialog(QStringLiteral("again"));
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("HomePage"));
}
