// Hostile frames on the dialogue channel: a deep message, a frame over the limit, a
// text of many megabytes. Each fails the way the channel already fails (a console
// line, or a closed connection that the next heartbeat reports), the window keeps
// answering, nothing stored changes, and the interview goes on or can be joined again.
#include "app/home/pages/exam/exam_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "common/bounded_input.h"
#include "common/websocket_service.h"
#include "hardening_fixture.h"
#include "toolkit/registry.h"
#include "toolkit/screen_text.h"

#include <functional>

namespace {

struct HostileFrame
{
    const char *name;
    std::function<QString()> text; // made when the case runs: some are large
    bool closes;                   // the client closes the channel over it
    QString consoleLine;           // the start of a line that names the cause, "" when none
    QString toast;                 // the toast it shows, "" when none
};

void PrintTo(const HostileFrame &c, std::ostream *os)
{
    *os << c.name;
}

QString errorFrame(qsizetype chars, QChar c)
{
    return QStringLiteral(R"({"type":"error","message":"%1"})").arg(QString(chars, c));
}

QList<HostileFrame> frames()
{
    constexpr int kLevels = 100000;
    return {
        {"DeepNesting",
         [] {
             return QStringLiteral(R"({"type":"question","questions":%1%2})")
                 .arg(QString(kLevels, QLatin1Char('[')), QString(kLevels, QLatin1Char(']')));
         },
         false,
         QStringLiteral("Failed to handle message: the message is not JSON (the JSON text is nested deeper than 64 "
                        "levels)"),
         {}},
        {"OversizedFrame",
         [] { return errorFrame(qsizetype(kMaxDialogueMessageBytes) + 1, QLatin1Char('x')); },
         true,
         {},
         {}},
        {"TwentyMegabyteText", [] { return errorFrame(20 * 1024 * 1024, QLatin1Char('x')); }, true, {}, {}},
        // 510 KB, under the message limit and in one frame of the sender's, but far too
        // long to lay out: the toast shows its start.
        {"LongErrorText",
         [] { return errorFrame(170 * 1000, QChar(u'错')); },
         false,
         {},
         QString(kScreenTextMaxChars - 1, QChar(u'错')) + QChar(0x2026)},
    };
}

struct HostileDialogue : HardeningTest, ::testing::WithParamInterface<HostileFrame>
{
    static constexpr int kHeartbeatMs = 150;

    void SetUp() override
    {
        HardeningTest::SetUp();
        timing->interview.heartbeatMs = kHeartbeatMs;
    }
    void TearDown() override
    {
        HardeningTest::TearDown();
        resetInterview();
    }
    void join(WSLogic *ws, const QString &code)
    {
        ws->code = code;
        run(ws->connectStudent(code));
        ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kTeacherConnected; }))
            << "the teacher-connected status after joining";
    }
};

} // namespace

TEST_P(HostileDialogue, FailsTheOrdinaryWayAndTheInterviewGoesOn)
{
    const HostileFrame &frame = GetParam();
    startLoggedIn();
    WSLogic *ws = Registry::instance().put<WSLogic>();
    const QString code = server.issueLoginCode();
    join(ws, code);
    if (HasFatalFailure())
        return;

    const KeptState before = kept();
    // Built before the heartbeat starts: making 20 MB of text is the test's own work,
    // not the window's.
    const QString text = frame.text();
    ConsoleCapture console;
    toasts.clear();
    const Heartbeat heartbeat;
    server.sendTextToStudents(text);

    if (frame.closes) {
        ASSERT_TRUE(waitUntil([ws] { return !ws->service->isConnected(); }, 10000))
            << "the channel closed over the frame";
        ASSERT_TRUE(waitUntil([ws] { return ws->statusText() == WSLogic::kFailed; }, 3000))
            << "the status at the next heartbeat";
    } else if (!frame.toast.isEmpty()) {
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, 10000)) << "the toast";
    } else {
        ASSERT_TRUE(waitUntil([&] { return !console.matching(frame.consoleLine).isEmpty(); }, 10000))
            << "the line \"" << frame.consoleLine.toStdString() << "\"";
    }
    // Two more heartbeats: nothing else follows the frame (a second toast, a dialog).
    const qsizetype toastsSeen = toasts.size();
    EXPECT_TRUE(expectQuiet(
        "another toast after the frame's", [&] { return toasts.size() > toastsSeen; }, 2 * kHeartbeatMs));
    EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << "the event loop was held";

    EXPECT_EQ(toasts, frame.toast.isEmpty() ? QStringList() : QStringList{frame.toast});
    EXPECT_FALSE(ws->errorDialogShown);
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(topRoute(), QStringLiteral("HomePage"));

    // The interview goes on, over the same channel or a new join with the same code.
    if (frame.closes)
        join(ws, code);
    EXPECT_TRUE(ws->service->isConnected());
    server.sendQuestions(json::array({{{"title", "请做自我介绍"}}}));
    ASSERT_TRUE(waitUntil([ws] { return ws->examLogic->questions.size() == 1; })) << "the questions after the fault";
    EXPECT_EQ(kept(), before);
}

INSTANTIATE_TEST_SUITE_P(Frames, HostileDialogue, ::testing::ValuesIn(frames()), CaseName());
