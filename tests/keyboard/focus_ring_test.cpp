// The keyboard focus ring: drawn in the theme's colour around the control that
// keyboard focus reached, never after a click, never around a control that shows
// focus itself; no dotted platform rectangle; Enter presses a focused button.
#include "gui/focus_ring.h"
#include "gui/tap_area.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"
#include "theme/ui_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the focus ring with simulated keys and clicks on one shown window that holds a row of
// five controls. SetUp builds the row and clicks the text field, so a test starts with the field
// focused and keyboard mode off. The tests then move focus by Tab, click or setFocus and compare
// what FocusRing reports, or pixels grabbed from the window, with what they expect. They count on
// the Tab order field, push, tool, check, area, which is the order SetUp creates the controls in.
struct FocusRingTest : ::testing::Test
{
    QWidget window;
    QLineEdit *field = nullptr;
    QPushButton *push = nullptr;
    QToolButton *tool = nullptr;
    QCheckBox *check = nullptr;
    TapArea *area = nullptr;
    // Raised by the clicked handlers connected in SetUp. A test that runs several cases has to set
    // them back to 0 itself.
    int pushes = 0, tools = 0;

    void SetUp() override
    {
        window.resize(600, 120);
        auto *row = new QHBoxLayout(&window);
        // The margins and the spacing leave bare window to the left of each control. That is where
        // the ring is drawn and where pixelLeftOf samples; with touching controls the sampled
        // pixel would belong to the neighbour.
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(20);
        field = new QLineEdit(&window);
        field->setObjectName(QStringLiteral("field"));
        push = new QPushButton(QStringLiteral("push"), &window);
        push->setObjectName(QStringLiteral("push"));
        tool = new QToolButton(&window);
        tool->setObjectName(QStringLiteral("tool"));
        tool->setText(QStringLiteral("tool"));
        check = new QCheckBox(QStringLiteral("check"), &window);
        check->setObjectName(QStringLiteral("check"));
        area = new TapArea(&window);
        area->setObjectName(QStringLiteral("area"));
        area->setFixedSize(60, 30);
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(push), static_cast<QWidget *>(tool),
                           static_cast<QWidget *>(check), static_cast<QWidget *>(area)})
            row->addWidget(w);
        QObject::connect(push, &QPushButton::clicked, &window, [this] { ++pushes; });
        QObject::connect(tool, &QToolButton::clicked, &window, [this] { ++tools; });
        window.show();
        // Key presses and focus depend on an active window, so a failure here ends the setup
        // before a test can fail for a misleading reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Start as after a click: no keyboard mode.
        QTest::mouseClick(field, Qt::LeftButton);
        // Both conditions are needed: FocusRing is reached through static calls, not through the
        // fixture, so keyboard mode could still be on from an earlier test.
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus() && !FocusRing::keyboardMode(); }, "a clicked field"));
    }

    // The window's pixel just outside `w` on its left, in the middle of its height.
    QColor pixelLeftOf(QWidget *w, int outside)
    {
        const QImage image = window.grab().toImage();
        // geometry() is in the parent's coordinates, which are the window's here because the
        // controls are its direct children. For a control 30 high at (20, 40) and outside = 1 the
        // point is (19, 55).
        const QPoint at = w->geometry().topLeft() + QPoint(-outside, w->height() / 2);
        // The grabbed image is in device pixels: at a ratio of 2 the point (19, 55) is read at
        // (38, 110).
        return image.pixelColor(at * image.devicePixelRatio());
    }
};

// Compares channel by channel and leaves alpha out. A difference of 39 passes and 40 fails, so a
// ring pixel slightly blended with its background still counts.
bool closeTo(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

TEST_F(FocusRingTest, TabDrawsTheRingInTheThemeColourAroundEachKindOfControl)
{
    const QColor ring = UiTheme::overlay().focusRing;
    // The ring fills the style's focus-frame margin around the control.
    const int margin = window.style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    // With no margin the pixel one step outside the control would not lie in the ring at all.
    ASSERT_GE(margin, 1);
    const int outside = 1;
    for (QWidget *w : {static_cast<QWidget *>(push), static_cast<QWidget *>(tool), static_cast<QWidget *>(check),
                       static_cast<QWidget *>(area)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Shows that the background is not itself close to the ring's colour; otherwise the check
        // after the Tab would prove nothing.
        EXPECT_FALSE(closeTo(pixelLeftOf(w, outside), ring)) << "no ring before it has focus";
        // Tab goes to whatever has focus, the field in the first round and the previous control
        // after that, so the list above must stay in Tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w);
        ASSERT_EQ(FocusRing::target(), w);
        // With a margin of 3, a control at (100, 20) sized 60 by 30 needs a ring at (97, 17) sized
        // 66 by 36.
        EXPECT_EQ(FocusRing::current()->geometry(), w->geometry().adjusted(-margin, -margin, margin, margin));
        EXPECT_TRUE(closeTo(pixelLeftOf(w, outside), ring)) << pixelLeftOf(w, outside).name().toStdString();
    }
}

// The steps build on each other. Tab turns keyboard mode on, the click turns it off, and setFocus
// leaves it as it was, so the same call gives no ring the first time and a ring the second.
TEST_F(FocusRingTest, AClickHidesTheRingAndFocusByCodeShowsItOnlyAfterAKey)
{
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(FocusRing::target(), push);
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_EQ(FocusRing::target(), nullptr) << "a click ends keyboard mode";
    check->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(FocusRing::target(), nullptr) << "focus set by code after a click";
    // Shift alone neither moves focus nor presses the box, so the ring can only come from the key
    // press itself.
    QTest::keyClick(check, Qt::Key_Shift);
    EXPECT_EQ(FocusRing::target(), check) << "a key press shows where focus is";
    area->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(FocusRing::target(), area) << "focus handed on by code while working from the keyboard";
}

TEST_F(FocusRingTest, AControlThatShowsItsOwnFocusGetsNoRing)
{
    FocusRing::setOwnFocusLook(push);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), push);
    EXPECT_EQ(FocusRing::target(), nullptr);
    QTest::keyClick(push, Qt::Key_Tab);
    // The next control does get the ring, so keyboard mode was on and the missing ring on push
    // came from its own setting.
    EXPECT_EQ(FocusRing::target(), tool);
}

TEST_F(FocusRingTest, TheStyleDrawsNoDottedRectangleOnControls)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionFocusRect option;
    // initFrom fills in rect and state from the button, so both are changed after it and not
    // before.
    option.initFrom(push);
    option.rect = image.rect().adjusted(2, 2, -2, -2);
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&image);
        push->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, push);
    }
    QImage blank(image.size(), image.format());
    blank.fill(Qt::white);
    EXPECT_EQ(image, blank);
}

TEST_F(FocusRingTest, EnterPressesAFocusedPushOrToolButtonButLeavesACheckBox)
{
    struct Case
    {
        QAbstractButton *button;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int pushes, tools;
        bool checked;
    };
    // The keypad's Enter carries KeypadModifier and must still press, while Ctrl+Return must not.
    // On the check box Return changes nothing and Space ticks it.
    const Case cases[] = {
        {push, Qt::Key_Return, Qt::NoModifier, 1, 0, false},  {push, Qt::Key_Enter, Qt::KeypadModifier, 1, 0, false},
        {push, Qt::Key_Space, Qt::NoModifier, 1, 0, false},   {push, Qt::Key_Return, Qt::ControlModifier, 0, 0, false},
        {tool, Qt::Key_Return, Qt::NoModifier, 0, 1, false},  {tool, Qt::Key_Space, Qt::NoModifier, 0, 1, false},
        {check, Qt::Key_Return, Qt::NoModifier, 0, 0, false}, {check, Qt::Key_Space, Qt::NoModifier, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString() + " " + QKeySequence(c.key).toString().toStdString());
        // Without the reset the second push case would count 2 presses instead of 1.
        pushes = tools = 0;
        check->setChecked(false);
        c.button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.button, c.key, c.mods);
        EXPECT_EQ(pushes, c.pushes);
        EXPECT_EQ(tools, c.tools);
        EXPECT_EQ(check->isChecked(), c.checked);
    }
}

TEST_F(FocusRingTest, AControlThatChangesItsStyleSheetUnderTheFocusKeepsItsRing)
{
    // A segment restyles itself when Space selects it (the AI bank's type switch).
    const QColor ring = UiTheme::overlay().focusRing;
    // Being checkable makes each Space flip the state, so the two presses below go through both
    // style sheets, first the bordered one and then the borderless one.
    push->setCheckable(true);
    QObject::connect(push, &QPushButton::clicked, push, [this] {
        push->setStyleSheet(push->isChecked() ? QStringLiteral("QPushButton{border:1px solid #888;font-weight:700;}")
                                              : QStringLiteral("QPushButton{border:none;}"));
    });
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(FocusRing::target(), push);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        QTest::keyClick(push, Qt::Key_Space);
        // Polls the drawn pixel because target() alone does not tell whether the ring has been
        // painted again after the restyling.
        ASSERT_TRUE(waitUntil([&] { return closeTo(pixelLeftOf(push, 1), ring); }, "the ring drawn again", 2000))
            << pixelLeftOf(push, 1).name().toStdString();
        EXPECT_EQ(FocusRing::target(), push);
    }
}
