/*
 * Checks when an action handed to afterFirstFrame runs: after the first paint of a window on show,
 * outside the call itself for a widget never shown, and not at all for a deleted one. Paints and
 * actions append to one string list, so its order is the order of events. The tests wait on that
 * list or on a flag.
 */
#include "../support/test_util.h"
#include "gui/first_frame.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Notes each paint, so the test can tell what ran before the first one.
class PaintLog : public QWidget
{
public:
    // Owned by the test and used without a null check, so it must be set before the first paint.
    QStringList *log = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        *log << QStringLiteral("paint");
    }
};

} // namespace

TEST(FirstFrame, AWindowOnShowRunsTheActionAfterItsFirstPaintAndOnce)
{
    QStringList log;
    PaintLog window;
    window.log = &log;
    window.resize(200, 100);
    afterFirstFrame(
        &window, [&] { log << QStringLiteral("action"); }, 5000);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("action")); }, "the action after the first paint"));
    EXPECT_EQ(log.first(), QStringLiteral("paint"));
    // Asks for a second paint; an action tied to every paint would then be logged twice.
    window.update();
    EXPECT_TRUE(expectQuiet("a second run of the action after a repaint",
                            [&] { return log.count(QStringLiteral("action")) > 1; }));
}

TEST(FirstFrame, AWidgetNotOnShowStillGetsItsActionOnTheNextTurn)
{
    QStringList log;
    PaintLog hidden;
    hidden.log = &log;
    afterFirstFrame(
        &hidden, [&] { log << QStringLiteral("action"); }, 5000);
    EXPECT_TRUE(log.isEmpty()) << "the action ran inside the call";
    ASSERT_TRUE(waitUntil([&] { return !log.isEmpty(); }, "the action for a widget never shown", 1000));
    EXPECT_EQ(log, QStringList{QStringLiteral("action")});
}

TEST(FirstFrame, NothingRunsForAWidgetDeletedFirst)
{
    bool ran = false;
    auto *widget = new QWidget;
    afterFirstFrame(
        widget, [&] { ran = true; }, 20);
    delete widget;
    EXPECT_TRUE(expectQuiet(
        "the action of a deleted widget", [&] { return ran; }, 60));
}
