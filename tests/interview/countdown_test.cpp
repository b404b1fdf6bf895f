// The answer countdown: its state table, its streams and the one-minute toast.
#include "app/home/pages/exam/countdown_logic.h"
#include "gui/toast.h"
#include "interview_fixture.h"
#include "toolkit/timings.h"

namespace {

// Records both streams as "run:true" / "tick:899" in delivery order.
struct StreamLog
{
    // Takes the countdown by reference, so a test decides when listening starts. The table test
    // attaches before create() to catch the creation events; the others attach after a turn() to
    // leave them out.
    explicit StreamLog(Countdown &countdown)
    {
        // Passing context as the receiver ties the connection to this log's lifetime. The lambda
        // holds this, so an event delivered after the log is gone would otherwise write into a
        // dead object.
        QObject::connect(&countdown, &Countdown::tickStream, &context,
                         [this](int v) { events << QStringLiteral("tick:%1").arg(v); });
        QObject::connect(&countdown, &Countdown::isRunningStream, &context,
                         [this](bool v) { events << QStringLiteral("run:%1").arg(v ? "true" : "false"); });
    }
    QObject context;
    QStringList events;
};

// Delivers what is posted now (the streams' events).
void turn()
{
    QCoreApplication::processEvents();
}

class CountdownTest : public ::testing::Test
{
protected:
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    // One counted second lasts 40 ms here, so a run of three seconds takes about 120 ms, far below
    // the 3000 ms limits of the waits.
    void SetUp() override { timing->interview.tickMs = 40; }
    void TearDown() override
    {
        // The countdown and the toasts are shared objects that outlive a test. Without this, a
        // running count or an open toast would reach the next test.
        Countdown::resetInstance();
        Toast::instance().closeAll();
    }
};

} // namespace

TEST_F(CountdownTest, OperationsFollowTheStateTable)
{
    struct Case
    {
        const char *name;
        const char *ops;    // s start, p pause, x stop, r reset, d dispose
        QStringList events; // after those of the creation
        bool running;
        bool finished;
    };
    const QString full = QStringLiteral("tick:900");
    // Each row starts from a fresh countdown at 900. Pause while ready and a second start are
    // silent, but stop and reset send run:false even when nothing runs, so "xr" gives it twice
    // before tick:900. In "drs" the state still changes, which is why running is true although no
    // event arrives.
    const Case cases[] = {
        {"pause while ready sends nothing", "p", {}, false, false},
        {"start", "s", {"run:true"}, true, false},
        {"start while running sends nothing", "ss", {"run:true"}, true, false},
        {"pause keeps the time", "sp", {"run:true", "run:false"}, false, false},
        {"stop from ready", "x", {"run:false"}, false, true},
        {"stop from running", "sx", {"run:true", "run:false"}, false, true},
        {"reset while running", "sr", {"run:true", "run:false", full}, false, false},
        {"start after a stop clears finished", "xs", {"run:false", "run:true"}, true, false},
        {"reset after a stop", "xr", {"run:false", "run:false", full}, false, false},
        {"dispose silences reset and start", "drs", {}, true, false},
    };
    // With a minute per tick the running cases never count down, so the check for 900 at the end
    // of the loop holds for them too.
    timing->interview.tickMs = 60000; // no tick within a case
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Countdown::resetInstance();
        // Must come before create(): the assertion below expects the events of the creation
        // itself, and a listener attached later would miss them.
        StreamLog log(Countdown::instance());
        Countdown &countdown = Countdown::create();
        turn();
        // Checks the common starting point of all rows. The log is then cleared, so c.events holds
        // nothing but the effect of the operations.
        ASSERT_EQ(log.events, (QStringList{"run:false", "run:false", full})) << "creation, then the reset";
        log.events.clear();
        // The operations of a row run back to back with no event delivery in between. The single
        // turn() afterwards delivers their events, so the comparison also checks that they kept
        // their order.
        for (const char *op = c.ops; *op; ++op) {
            switch (*op) {
            case 's':
                countdown.startTimer();
                break;
            case 'p':
                countdown.pause();
                break;
            case 'x':
                countdown.stop();
                break;
            case 'r':
                countdown.reset();
                break;
            case 'd':
                countdown.dispose();
                break;
            }
        }
        turn();
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(countdown.isRunning(), c.running);
        EXPECT_EQ(countdown.isFinished(), c.finished);
        EXPECT_EQ(countdown.remainingSeconds(), 900);
    }
}

TEST_F(CountdownTest, StreamsReachOnlyListenersPresentAndOnALaterTurn)
{
    Countdown &countdown = Countdown::create();
    // Delivers the creation events while nobody listens. If they were kept for later listeners,
    // they would show up in the log ahead of run:true.
    turn();
    StreamLog log(countdown);
    countdown.startTimer();
    EXPECT_TRUE(log.events.isEmpty()) << "not in the turn of the change";
    turn();
    EXPECT_EQ(log.events, QStringList{"run:true"});
}

TEST_F(CountdownTest, ARunSendsEverySecondDownToZeroThenStopsWithoutSummary)
{
    Countdown &countdown = Countdown::create();
    countdown.setTotalSeconds(3);
    // The reset makes the count begin at the new total of 3. The turn() after it delivers its
    // events before the log attaches, so the five events awaited below belong to the run alone.
    countdown.reset();
    turn();
    StreamLog log(countdown);
    countdown.startTimer();
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 5; }, 3000));
    // The start itself sends no tick:3; the first value comes one tick later. The end of the run
    // is announced after tick:0.
    EXPECT_EQ(log.events, (QStringList{"run:true", "tick:2", "tick:1", "tick:0", "run:false"}));
    EXPECT_FALSE(countdown.isRunning());
    // Running down to zero is not the same as stop(), which does set the finished flag.
    EXPECT_FALSE(countdown.isFinished());

    // Starting again at 0 runs one tick and stops.
    log.events.clear();
    countdown.startTimer();
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 2; }, 3000));
    // Watches three more tick lengths, 120 ms, because a timer left running would show itself only
    // after the two expected events.
    EXPECT_TRUE(expectQuiet(
        "a tick after the run from zero stopped", [&] { return log.events.size() > 2; },
        3 * timings().interview.tickMs));
    EXPECT_EQ(log.events, (QStringList{"run:true", "run:false"}));
}

TEST_F(CountdownTest, StopKeepsTheRemainingTimeAndStartContinuesFromIt)
{
    Countdown &countdown = Countdown::create();
    countdown.setTotalSeconds(5);
    countdown.reset();
    countdown.startTimer();
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == 3; }, 3000));
    countdown.stop();
    // The checks below are relative to the value read after the stop, so they test that the count
    // stands still and then continues from there.
    const int left = countdown.remainingSeconds();
    EXPECT_TRUE(expectQuiet(
        "a tick after the stop", [&] { return countdown.remainingSeconds() != left; }, 3 * timings().interview.tickMs));
    EXPECT_EQ(countdown.remainingSeconds(), left);
    EXPECT_TRUE(countdown.isFinished());
    countdown.startTimer();
    EXPECT_FALSE(countdown.isFinished());
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == left - 1; }, 3000));
}

TEST_F(CountdownTest, TheOneMinuteToastComesEachTimeTheCountPassesSixtyOne)
{
    ToastLog toasts;
    Countdown &countdown = Countdown::create();
    // Starting at 62 gives one tick to 61 before the tick from 61 to 60, which is the one that
    // brings the toast.
    countdown.setTotalSeconds(62);
    countdown.reset();
    countdown.startTimer();
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == 60; }, 3000));
    EXPECT_EQ(toasts.texts(), QStringList{Countdown::kOneMinuteHint});
    // Two further ticks show that the hint is not repeated below 60.
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() <= 58; }, 3000));
    EXPECT_EQ(toasts.count(Countdown::kOneMinuteHint), 1);

    // Back to 62 without a new countdown object: the second pass must toast again, so the hint is
    // tied to the passage and not to the first run.
    countdown.reset();
    countdown.startTimer();
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == 59; }, 3000));
    EXPECT_EQ(toasts.count(Countdown::kOneMinuteHint), 2);
}

TEST_F(CountdownTest, PausingAtSixtyOneOrSixtyDecidesTheToast)
{
    struct Case
    {
        int pauseAt;
        int toastsAfterRestart;
    };
    // The toast belongs to the tick that leaves 61. Paused at 61, that tick is still to come and
    // the restart brings one toast; paused at 60, it is already past and the restart brings none.
    const Case cases[] = {{61, 1}, {60, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pauseAt);
        Countdown::resetInstance();
        Countdown &countdown = Countdown::create();
        countdown.setTotalSeconds(62);
        countdown.reset();
        QObject context;
        // Paused in the delivery of the tick, long before the next one.
        QObject::connect(&countdown, &Countdown::tickStream, &context, [&](int v) {
            if (v == c.pauseAt)
                countdown.pause();
        });
        countdown.startTimer();
        ASSERT_TRUE(waitUntil([&] { return !countdown.isRunning(); }, 3000));
        ASSERT_EQ(countdown.remainingSeconds(), c.pauseAt);
        QObject::disconnect(&countdown, nullptr, &context, nullptr);
        // Created after the pause, so a toast from the first part of the run, as in the case of
        // 60, does not enter the count.
        ToastLog toasts;
        countdown.startTimer();
        // Two ticks after the restart, 61 to 59 or 60 to 58, are enough to cover the tick in
        // question.
        ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() == c.pauseAt - 2; }, 3000));
        EXPECT_EQ(toasts.count(Countdown::kOneMinuteHint), c.toastsAfterRestart);
    }
}
