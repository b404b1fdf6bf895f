// The dialogue connection cut by the network in the middle of an interview: the
// status says so at the next heartbeat, nothing the student saw is lost, nothing
// stored changes, and joining again picks the interview up where it was.
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/exam_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/config_util.h"
#include "common/websocket_service.h"
#include "hardening_fixture.h"
#include "tcp_proxy.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

namespace {

struct DialogueDropTest : HardeningTest
{
    static constexpr int kHeartbeatMs = 150;
    std::unique_ptr<TcpProxy> proxy;

    void SetUp() override
    {
        HardeningTest::SetUp();
        timing->interview.heartbeatMs = kHeartbeatMs;
        proxy = std::make_unique<TcpProxy>(server.wsPort());
        ConfigUtil::wsPort = QString::number(proxy->port());
    }
    void TearDown() override
    {
        HardeningTest::TearDown();
        resetInterview();
        proxy.reset();
    }

    QStringList titles(WSLogic *ws) const
    {
        QStringList out;
        for (const Question &q : ws->examLogic->questions)
            out << q.title;
        return out;
    }
    void join(WSLogic *ws, const QString &code)
    {
        ws->code = code;
        run(ws->connectStudent(code));
        ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }));
    }
};

} // namespace

TEST_F(DialogueDropTest, ACutConnectionShowsAtTheNextHeartbeatAndAJoinPicksUpTheInterview)
{
    startLoggedIn();
    WSLogic *ws = Registry::instance().put<WSLogic>();
    const QString code = server.issueLoginCode();
    join(ws, code);
    server.sendQuestions(json::array({{{"title", "请做自我介绍"}}, {{"title", "谈谈你对基层工作的理解"}}}));
    ASSERT_TRUE(waitUntil([&] { return titles(ws).size() == 2; }));
    server.animate(1);
    ASSERT_TRUE(waitUntil([&] { return ws->examLogic->highlighted == QList<int>{1}; }));
    ASSERT_TRUE(waitUntil([&] { return server.heartbeatCount() >= 1; })) << "heartbeats flow while joined";

    const KeptState before = kept();
    ConsoleCapture console;
    toasts.clear();
    proxy->cut();

    ASSERT_TRUE(waitUntil([ws] { return !ws->service->isConnected(); }));
    EXPECT_TRUE(console.contains(QStringLiteral("WebSocket Connection Closed"))) << console.all().toStdString();
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kFailed; }, 3000));
    EXPECT_FALSE(ws->connecting()) << "the connect control is offered again";
    EXPECT_TRUE(WSLogic::offersConnect(ws->statusText()));
    EXPECT_TRUE(expectQuiet(
        "a heartbeat into the dead channel",
        [&] {
            return !console.matching(QStringLiteral("Heartbeat sent to server")).isEmpty()
                || !console.matching(QStringLiteral("WebSocket is not connected")).isEmpty();
        },
        2 * kHeartbeatMs));
    EXPECT_TRUE(console.matching(QStringLiteral("Heartbeat sent to server")).isEmpty())
        << "no heartbeat into a dead channel";
    EXPECT_TRUE(console.matching(QStringLiteral("WebSocket is not connected")).isEmpty());

    // What the student saw stays; no dialog, no toast, no stored state touched.
    EXPECT_EQ(titles(ws), (QStringList{QStringLiteral("请做自我介绍"), QStringLiteral("谈谈你对基层工作的理解")}));
    EXPECT_EQ(ws->examLogic->highlighted, QList<int>{1});
    EXPECT_FALSE(ws->errorDialogShown);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(topRoute(), QStringLiteral("HomePage"));
    ASSERT_TRUE(waitUntil([&] { return server.joinedStudents() == 0; })) << "the backend noticed the drop";

    // The same code still serves: joining again restores the channel, and every later
    // message is handled once.
    join(ws, code);
    EXPECT_EQ(server.joinedStudents(), 1);
    const int heartbeats = server.heartbeatCount();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeatCount() > heartbeats; }));
    server.animate(0);
    ASSERT_TRUE(waitUntil([&] { return ws->examLogic->highlighted == QList<int>{0}; }));
    EXPECT_TRUE(expectQuiet(
        "the animate message handled twice",
        [&] { return console.matching(QStringLiteral("Received animate message: 0")).size() > 1; }, 50));
    EXPECT_EQ(console.matching(QStringLiteral("Received animate message: 0")).size(), 1);
    EXPECT_EQ(titles(ws).size(), 2);
    EXPECT_EQ(kept(), before);
}

TEST_F(DialogueDropTest, ACutWhileSetsAreOfferedKeepsThemForThePickAfterTheNextJoin)
{
    startLoggedIn();
    WSLogic *ws = Registry::instance().put<WSLogic>();
    const QString code = server.issueLoginCode();
    join(ws, code);
    server.offerUnits(json::array({{{"id", 11}, {"name", "综合分析"}}, {{"id", 12}, {"name", "组织管理"}}}));
    ASSERT_TRUE(waitUntil([&] { return ws->units.size() == 2; }));

    proxy->cut();
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kFailed; }, 3000));
    EXPECT_EQ(ws->units.size(), 2) << "the offer survives the drop";

    // A pick made while the channel is down is not sent anywhere...
    ConsoleCapture console;
    ws->sendStudentSelect(11);
    EXPECT_TRUE(console.contains(QStringLiteral("WebSocket is not connected")));
    EXPECT_TRUE(server.receivedMessages().isEmpty());

    // ...and one made after joining again reaches the teacher once.
    join(ws, code);
    ws->sendStudentSelect(12);
    ASSERT_TRUE(waitUntil([&] { return !server.receivedMessages().isEmpty(); }));
    EXPECT_TRUE(expectQuiet(
        "a second pick message", [&] { return server.receivedMessages().size() > 1; }, 50));
    const QList<json> received = server.receivedMessages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().value("message", ""), "12");
    EXPECT_EQ(received.first().value("code", ""), code.toStdString());
}

// An endpoint that takes the connection and then never answers the upgrade: the
// join ends in a failure the student can act on within the connection's limit, the
// student may leave before that, and no heartbeat goes out (nor is logged) on a
// channel that never opened.
TEST_F(DialogueDropTest, AHandshakeThatNeverCompletesEndsInAFailedJoinOrTheStudentLeaves)
{
    EXPECT_LE(Timings{}.socket.handshakeMs, 10000) << "the student waits no longer than this for a join";
    startLoggedIn();
    timing->socket.handshakeMs = 400; // a few heartbeats of 150 ms fall within it
    proxy->freeze();
    WSLogic *ws = Registry::instance().put<WSLogic>();
    struct Case
    {
        const char *name;
        bool leaves;
        QString status;
    };
    for (const Case &c : {Case{"waits", false, WSLogic::kFailed}, Case{"leaves", true, WSLogic::kDisconnected}}) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        ws->code = server.issueLoginCode();
        run(ws->connectStudent(ws->code()));
        EXPECT_EQ(ws->statusText(), WSLogic::kConnecting);
        EXPECT_FALSE(ws->offersConnectNow()) << "the way out is offered while connecting";
        if (c.leaves) {
            ASSERT_TRUE(expectQuiet(
                "the join to fail before the student leaves", [ws] { return !ws->connecting(); }, 2 * kHeartbeatMs));
            ws->disconnect();
        }
        ASSERT_TRUE(waitUntil([&] { return ws->statusText() == c.status; }, "the join's end", 5000))
            << "still " << ws->statusText().toStdString();
        EXPECT_FALSE(ws->connecting()) << "the connect control is offered again";
        EXPECT_TRUE(ws->offersConnectNow());
        EXPECT_TRUE(console.matching(QStringLiteral("Heartbeat sent to server")).isEmpty())
            << console.all().toStdString();
        EXPECT_TRUE(console.matching(QStringLiteral("send message: ")).isEmpty()) << console.all().toStdString();
        if (!c.leaves) {
            EXPECT_FALSE(console.matching(QStringLiteral("WebSocket Error: ")).isEmpty());
        }
    }
    EXPECT_EQ(server.heartbeatCount(), 0);
}

// A link that dies without a word (no reset, no close) while joined: the silence is
// noticed, and the status says the connection failed.
TEST_F(DialogueDropTest, ALinkThatGoesSilentIsNoticedAndReportedAsFailed)
{
    startLoggedIn();
    timing->socket.pingMs = 100;
    timing->socket.silenceMs = 600;
    WSLogic *ws = Registry::instance().put<WSLogic>();
    join(ws, server.issueLoginCode());
    EXPECT_TRUE(expectQuiet(
        "a live link counted as failed", [ws] { return ws->statusText() != WSLogic::kTeacherConnected; }, 400));
    EXPECT_EQ(ws->statusText(), WSLogic::kTeacherConnected) << "a live link answers its pings";

    const KeptState before = kept();
    ConsoleCapture console;
    proxy->freeze();
    ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kFailed; }, 5000))
        << "still " << ws->statusText().toStdString();
    EXPECT_FALSE(ws->service->isConnected());
    EXPECT_FALSE(ws->connecting());
    EXPECT_FALSE(console.matching(QStringLiteral("WebSocket Error: ")).isEmpty());
    EXPECT_EQ(kept(), before);
}
