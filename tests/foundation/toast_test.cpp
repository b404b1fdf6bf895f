/*
 * Drives the toast singleton on a real window and checks how long a toast stays, how it gives way
 * to the next one, that clicks pass through it and how its text is cut. The fixture sets short
 * display times and a test that needs longer raises them before showing its toast; the box and its
 * label are then looked up by object name. The last test needs no window and checks the text cut
 * alone.
 */
#include "../support/test_util.h"
#include "gui/elided_label.h"
#include "gui/navigator.h"
#include "gui/toast.h"
#include "toolkit/hint.h"
#include "toolkit/screen_text.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct ToastTest : ::testing::Test
{
    // Declared first and so destroyed last: the override stays in force until window and its
    // children are gone.
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    QWidget window;
    // Routes change inside host while the toast is attached to window, one level above. The window
    // owns host and deletes it.
    QWidget *host = new QWidget(&window);
    void SetUp() override
    {
        timing->toast.hintMs = 200;
        timing->toast.plainMs = 200;
        window.resize(800, 600);
        host->resize(800, 600);
        Navigator::instance().attach(host);
        Toast::instance().attach(&window);
        window.show();
    }
    void TearDown() override
    {
        // The singletons outlive the test but the window does not, so the toast is closed while
        // its window still exists.
        Toast::instance().closeAll();
        Navigator::instance().reset();
    }
    // Null when there is no such label. With several it returns just one of them, so a test that
    // must rule out a leftover counts them with findChildren.
    ElidedLabel *label() const { return window.findChild<ElidedLabel *>(QStringLiteral("toast_text")); }
};
} // namespace

TEST_F(ToastTest, ALaterToastReplacesAnEarlierOneAtOnceAndGetsItsFullTime)
{
    toHint(QStringLiteral("第一条"));
    EXPECT_TRUE(expectQuiet(
        "the first toast to end early", [] { return !Toast::instance().isShowing(); }, 120));
    // By now 120 of the first toast's 200 ms have passed. If its timer still ran, it would end the
    // second toast about 80 ms from here, within the next 120 ms of watching.
    toHint(QStringLiteral("第二条"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.findChildren<ElidedLabel *>(QStringLiteral("toast_text")).size(), 1);
    EXPECT_EQ(label()->text(), QStringLiteral("第二条"));
    EXPECT_TRUE(expectQuiet(
        "the second toast to end with the first one's time", [] { return !Toast::instance().isShowing(); }, 120));
    EXPECT_TRUE(Toast::instance().isShowing()) << "the second toast runs its own 200 ms";
    EXPECT_TRUE(waitUntil([] { return !Toast::instance().isShowing(); }, 1000));
}

TEST_F(ToastTest, IsCentredAndSurvivesRouteChanges)
{
    timing->toast.hintMs = 5000; // outlasts the route change on a slow (sanitized) build
    toHint(QStringLiteral("居中"));
    QCoreApplication::processEvents();
    // Becomes null if the box is destroyed, so the check after the push is about this same widget
    // and not a successor.
    QPointer<QWidget> box = Toast::instance().widget();
    ASSERT_NE(box, nullptr);
    // The middle of 800 by 600 is 400, 300; the 2 px allow for rounding when the box is centred.
    EXPECT_NEAR(box->geometry().center().x(), 400, 2);
    EXPECT_NEAR(box->geometry().center().y(), 300, 2);
    Navigator::instance().push([] { return new QWidget; }, {QStringLiteral("Next")});
    QCoreApplication::processEvents();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    // childAt passes over widgets that are transparent for mouse events, so it must not return the
    // box at the box's own centre.
    EXPECT_EQ(window.childAt(box->geometry().center()) == box, false) << "the toast never takes a click";
}

TEST_F(ToastTest, ClicksReachTheControlUnderneath)
{
    auto *button = new QPushButton(QStringLiteral("按钮"));
    button->setFixedSize(400, 300);
    Navigator::instance().push([button] { return button; }, {QStringLiteral("Page")});
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    toHint(QStringLiteral("提示"));
    QCoreApplication::processEvents();
    const QPoint centre = Toast::instance().widget()->geometry().center();
    // The click goes to whatever lies at that point, not straight to the button: a toast that took
    // the mouse would become the target and clicks would stay 0.
    QWidget *target = window.childAt(centre);
    ASSERT_NE(target, nullptr);
    // mouseClick expects a position in the target's own coordinates, while centre is in those of
    // the window.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, centre));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Toast::instance().isShowing()) << "a click does not close the toast";
}

TEST_F(ToastTest, LongTextIsCutToTwoLinesWithAnEllipsis)
{
    // Time enough to look at it: laying out the first long text can take longer
    // than the fixture's short showing on a slow machine.
    timing->toast.hintMs = 5000;
    toHint(QString(400, QChar(0x6587)));
    QCoreApplication::processEvents();
    ASSERT_NE(label(), nullptr);
    EXPECT_TRUE(label()->isElided());
    // Measured with the label's own font, so the limit fits whichever font the machine has; the 2
    // px are spare for rounding.
    EXPECT_LE(label()->height(), int(QFontMetrics(label()->font()).height() * 2 + 2));
    EXPECT_LE(Toast::instance().widget()->width(), window.width());
}

// A service's message of 50 MB froze the window for minutes inside the layout.
TEST_F(ToastTest, AHugeTextIsCutBeforeLayout)
{
    timing->toast.hintMs = 5000;
    const QString huge(50 * 1024 * 1024, QChar(0x6587));
    toHint(huge);
    QCoreApplication::processEvents();
    ASSERT_NE(label(), nullptr);
    // The layout only ever sees the cut text: what froze the window cannot happen.
    EXPECT_LE(label()->text().size(), kScreenTextMaxChars + 1) << "the label holds more than the cut text";
    EXPECT_EQ(label()->text(), screenText(huge));
    // The toast's own record of its text has to be the cut one too, not just what the label shows.
    EXPECT_EQ(Toast::instance().currentText(), screenText(huge));
    EXPECT_TRUE(label()->isElided());
}

TEST_F(ToastTest, PlainAndHintToastsShareTheOneSlot)
{
    toPlainToast(QStringLiteral("版本检查失败，请稍后重试"));
    EXPECT_EQ(Toast::instance().currentKind(), Toast::Kind::Plain);
    toHint(QStringLiteral("登录已过期，请重新登录"));
    EXPECT_EQ(Toast::instance().currentKind(), Toast::Kind::Hint);
    // findChildren also returns hidden widgets, so the plain toast's box must be gone from the
    // window and not merely hidden.
    EXPECT_EQ(window.findChildren<QWidget *>(QStringLiteral("toast")).size(), 1);
}

TEST(ScreenText, CutsLongTextToItsStartWithAnEllipsisAndNeverSplitsACharacter)
{
    const QChar ellipsis(0x2026);
    const QString face = QString::fromUcs4(U"😀"); // two UTF-16 units
    struct Case
    {
        const char *name;
        QString text;
        QString shown;
    };
    // The ellipsis counts towards the limit: limit + 1 letters become limit - 1 letters and the
    // ellipsis. In the last row a cut after limit - 1 units would fall inside the first face, so
    // that face goes whole, which leaves limit - 2 letters and the ellipsis, one unit below the
    // limit.
    const Case cases[] = {
        {"short", QStringLiteral("服务繁忙"), QStringLiteral("服务繁忙")},
        {"at the limit", QString(kScreenTextMaxChars, QLatin1Char('a')),
         QString(kScreenTextMaxChars, QLatin1Char('a'))},
        {"one over", QString(kScreenTextMaxChars + 1, QLatin1Char('a')),
         QString(kScreenTextMaxChars - 1, QLatin1Char('a')) + ellipsis},
        {"fifty million characters", QString(50 * 1000 * 1000, QLatin1Char('x')),
         QString(kScreenTextMaxChars - 1, QLatin1Char('x')) + ellipsis},
        {"a pair across the cut", QString(kScreenTextMaxChars - 2, QLatin1Char('a')) + face + face,
         QString(kScreenTextMaxChars - 2, QLatin1Char('a')) + ellipsis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = screenText(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), kScreenTextMaxChars);
    }
}
