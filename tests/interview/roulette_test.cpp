// The random question-set picker on its own.
#include "app/home/pages/exam/countdown_logic.h"
#include "component/lottery/simple_roulette.h"
#include "gui/focus_rule.h"
#include "interview_fixture.h"
#include "toolkit/timings.h"

#include <QTest>

namespace {

// Needs neither window nor backend: the picker is built directly and its callbacks write into
// lists held by the test.
class RouletteTest : public ::testing::Test
{
protected:
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    void SetUp() override { timing->interview.drawMs = 5; }
    // One test creates the shared countdown; dropping it here keeps its state out of the next
    // test.
    void TearDown() override { Countdown::resetInstance(); }

    // Presses and waits for the report; returns the ids reported.
    static QList<json> draw(SimpleRoulette &roulette, const QList<json> &reported)
    {
        // The list is the one the picker's callback appends to, so remembering its length lets the
        // result hold just the ids of this draw.
        const qsizetype before = reported.size();
        roulette.button()->click();
        // The spin must be over as well, or the next press would meet a button that is still busy.
        EXPECT_TRUE(waitUntil([&] { return reported.size() > before && !roulette.isSpinning(); }, 2000));
        return reported.mid(before);
    }
};

// The ids run upward from 100 and the names are all alike, so only the id tells items apart:
// items(3) gives 100, 101 and 102.
QList<json> items(int count)
{
    QList<json> out;
    for (int i = 0; i < count; ++i)
        out.append(json{{"id", 100 + i}, {"name", "套题"}});
    return out;
}

} // namespace

TEST_F(RouletteTest, APressShowsTheBusyStateThenReportsExactlyOneId)
{
    timing->interview.drawMs = 80;
    QList<json> reported;
    SimpleRoulette roulette(items(3), [&](const json &id) { reported.append(id); }, {});
    roulette.show();
    EXPECT_EQ(roulette.button()->text(), QStringLiteral("开始随机选题"));
    EXPECT_TRUE(pressable(roulette.button()));
    roulette.button()->click();
    EXPECT_TRUE(roulette.isSpinning());
    EXPECT_FALSE(pressable(roulette.button()));
    EXPECT_EQ(roulette.button()->text(), QStringLiteral("正在随机选择..."));
    // The quiet window of 40 ms is half of the 80 ms draw, so a report inside it would have come
    // too early.
    EXPECT_TRUE(expectQuiet(
        "a report before the draw's time is up", [&] { return !reported.isEmpty(); }, 40));
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported.size(), 1);
    // The id is wrapped into the shape of an item again, so an id outside 100 to 102 is not found
    // in the list.
    EXPECT_TRUE(items(3).contains(json{{"id", reported.first()}, {"name", "套题"}}));
    EXPECT_TRUE(pressable(roulette.button()));
    EXPECT_EQ(roulette.button()->text(), QStringLiteral("开始随机选题"));
    // Waiting 100 ms exceeds a whole draw, long enough for a repeating timer to betray itself.
    EXPECT_TRUE(expectQuiet(
        "a second report", [&] { return reported.size() > 1; }, 100));
    EXPECT_EQ(reported.size(), 1);
}

// The interview screen hands the picker what resets its countdown (the whole path
// is ExamPageTest's); here, that the press is reported at the press, once.
TEST_F(RouletteTest, TheCountdownIsResetAtThePressNotAtTheReport)
{
    // Ten ticks of 20 ms fit into this draw, so a countdown that kept running after the press
    // would be well below 900 at the report.
    timing->interview.drawMs = 200;
    timing->interview.tickMs = 20;
    Countdown &countdown = Countdown::create();
    countdown.startTimer();
    // Three ticks take the count from 900 to 897, which gives the reset something visible to undo.
    ASSERT_TRUE(waitUntil([&] { return countdown.remainingSeconds() <= 897; }));
    QList<json> reported;
    int presses = 0;
    SimpleRoulette roulette(
        items(2), [&](const json &id) { reported.append(id); },
        [&] {
            ++presses;
            countdown.stop();
            countdown.reset();
        });
    // click() runs the press callback before it returns, so the checks below need no wait.
    roulette.button()->click();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_FALSE(countdown.isFinished());
    EXPECT_EQ(countdown.remainingSeconds(), 900);
    EXPECT_TRUE(reported.isEmpty());

    // The report that follows leaves the countdown as the press set it.
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty() && !roulette.isSpinning(); }, 2000));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.remainingSeconds(), 900);
}

TEST_F(RouletteTest, TheDrawUsesTheItemsConfiguredWhenItEnds)
{
    timing->interview.drawMs = 60;
    QList<json> reported;
    SimpleRoulette roulette(items(3), [&](const json &id) { reported.append(id); }, {});
    roulette.button()->click();
    // The new list shares no id with the old one, so a report of 7 proves that the draw picks from
    // the list held at its end, not from the one held at the press.
    roulette.configure({json{{"id", 7}, {"name", "新"}}}, [&](const json &id) { reported.append(id); }, {});
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported, QList<json>{json(7)});
}

TEST_F(RouletteTest, ASingleItemIsAlwaysDrawnAndManyItemsEquallyOften)
{
    QList<json> reported;
    SimpleRoulette single(items(1), [&](const json &id) { reported.append(id); }, {});
    for (int i = 0; i < 20; ++i)
        draw(single, reported);
    EXPECT_EQ(reported, QList<json>(20, json(100)));

    reported.clear();
    constexpr int kItems = 4;
    // With 400 draws at a chance of 1/4, the standard deviation of a count is sqrt(400 × 0.25 ×
    // 0.75), about 8.66; five of them make the tolerance of 43. Changing either constant calls for
    // a new tolerance.
    constexpr int kDraws = 400;
    SimpleRoulette many(items(kItems), [&](const json &id) { reported.append(id); }, {});
    for (int i = 0; i < kDraws; ++i)
        draw(many, reported);
    // The counts below are only meaningful if each press reported exactly once.
    ASSERT_EQ(reported.size(), kDraws);
    // Each count lies within five standard deviations of n/k (100 ± 43).
    for (int i = 0; i < kItems; ++i)
        EXPECT_NEAR(double(reported.count(json(100 + i))), kDraws / kItems, 43.0) << i;
}

TEST_F(RouletteTest, APickerDestroyedDuringTheDrawReportsNothing)
{
    timing->interview.drawMs = 60;
    QList<json> reported;
    auto *roulette = new SimpleRoulette(items(2), [&](const json &id) { reported.append(id); }, {});
    roulette->button()->click();
    delete roulette;
    // The wait of 150 ms outlasts the 60 ms draw, so a timer that survived its picker would have
    // fired by then.
    EXPECT_TRUE(expectQuiet(
        "a report from a destroyed picker", [&] { return !reported.isEmpty(); }, 150));
    EXPECT_TRUE(reported.isEmpty());
}
