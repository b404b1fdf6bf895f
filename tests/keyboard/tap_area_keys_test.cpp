// TapArea from the keyboard and to assistive technology: a Tab stop, activated by
// Enter, Return and Space as by a click, described as a button with its name.
#include "app/home/features.h"
#include "gui/tap_area.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A row with a check-like state of its own, as the painted rows have.
class ToggleArea : public TapArea
{
public:
    using TapArea::TapArea;
    // Plain data with no signal behind it: a test sets it, and describeState() reports it the next
    // time the state is asked for.
    bool on = false;
    // Writes the two check bits and leaves the rest of the state as it was handed in, so the focus
    // and disabled bits read by the tests are not decided here.
    void describeState(QAccessible::State &state) const override
    {
        state.checkable = true;
        state.checked = on;
    }
};

// Puts the area between two ordinary Tab stops, so a walk shows its place in the order as well as
// its presence. The widgets are children of the window and are deleted with it, which is why the
// raw pointers are never freed.
struct TapAreaKeysTest : ::testing::Test
{
    QWidget window;
    QLineEdit *before = nullptr;
    ToggleArea *area = nullptr;
    QPushButton *after = nullptr;
    int clicks = 0;

    void SetUp() override
    {
        auto *row = new QHBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        area = new ToggleArea(&window);
        area->setObjectName(QStringLiteral("area"));
        area->setFixedSize(80, 30);
        after = new QPushButton(QStringLiteral("after"), &window);
        after->setObjectName(QStringLiteral("after"));
        row->addWidget(before);
        row->addWidget(area);
        row->addWidget(after);
        // The window is the context object, so the connection ends with it and the lambda cannot
        // run after the counter it raises is gone.
        QObject::connect(area, &TapArea::clicked, &window, [this] { ++clicks; });
        window.show();
        // A widget reports hasFocus() only in an active window, so activation has to come before
        // the focus request. If either wait fails, the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        ASSERT_TRUE(waitUntil([&] { return before->hasFocus(); }, "the first field to take focus"));
    }
};

} // namespace

TEST_F(TapAreaKeysTest, EnterReturnAndSpaceActivateItOnceAsAClickDoes)
{
    QTest::mouseClick(area, Qt::LeftButton);
    ASSERT_EQ(clicks, 1) << "a click";
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        int clicks;
    };
    // Keypad Enter carries KeypadModifier although nothing is held down, so it must activate while
    // Ctrl and Shift must not. A held key counts only once: its repeats are expected to add
    // nothing.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, false, 1},
        {"Space held down (repeats)", Qt::Key_Space, Qt::NoModifier, true, 0},
        {"Return held down (repeats)", Qt::Key_Return, Qt::NoModifier, true, 0},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, 0},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, false, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, 0},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Focus and counter are set anew for each row, so no row depends on what the one before it
        // did.
        area->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(area->hasFocus());
        clicks = 0;
        // The events are built by hand because QTest::keyClick cannot mark a key as auto-repeated.
        // The count is read after both press and release: reacting to either one gives 1, reacting
        // to both gives 2 and fails.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
        QApplication::sendEvent(area, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, QString(), c.autoRepeat);
        QApplication::sendEvent(area, &release);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(TapAreaKeysTest, TabAndShiftTabStopAtItInTheirOrder)
{
    EXPECT_EQ(stopNames(walkTabOrder(&window)), (std::vector<std::string>{"before", "area", "after"}));
    // The backward walk needs the same starting point as the forward one. From the first field it
    // wraps round to the last, which puts "after" ahead of "area".
    before->setFocus();
    EXPECT_EQ(stopNames(walkTabOrder(&window, true)), (std::vector<std::string>{"before", "after", "area"}));
}

TEST_F(TapAreaKeysTest, DisabledItIsNoStopAndTakesNoKeys)
{
    area->setEnabled(false);
    EXPECT_EQ(stopNames(walkTabOrder(&window)), (std::vector<std::string>{"before", "after"}));
    // The keys are addressed to the area itself, so zero clicks cannot be explained by the focus
    // being elsewhere.
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClick(area, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    const AccessibleFacts facts = accessibleFacts(area);
    EXPECT_TRUE(facts.state.disabled);
    EXPECT_FALSE(facts.actions.contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(TapAreaKeysTest, AssistiveTechnologyReadsItsRoleNameAndStateAndCanPressIt)
{
    area->setAccessibleName(feature(FeatureId::Lecture).label);
    area->setAccessibleDescription(QStringLiteral("打开讲义"));
    AccessibleFacts facts = accessibleFacts(area);
    ASSERT_TRUE(facts.found);
    EXPECT_EQ(roleName(facts.role), roleName(QAccessible::Button)) << "a button unless told otherwise";
    EXPECT_EQ(facts.name, feature(FeatureId::Lecture).label);
    EXPECT_EQ(facts.description, QStringLiteral("打开讲义"));
    EXPECT_TRUE(facts.state.focusable);
    EXPECT_FALSE(facts.state.focused);
    EXPECT_FALSE(facts.state.checked);

    area->setAccessibleRole(QAccessible::CheckBox);
    area->on = true;
    area->setFocus(Qt::TabFocusReason);
    facts = accessibleFacts(area);
    EXPECT_EQ(roleName(facts.role), roleName(QAccessible::CheckBox));
    EXPECT_TRUE(facts.state.checkable);
    EXPECT_TRUE(facts.state.checked) << "the states the widget adds";
    EXPECT_TRUE(facts.state.focused);

    ASSERT_TRUE(facts.actions.contains(QAccessibleActionInterface::pressAction()));
    QAccessible::queryAccessibleInterface(area)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1) << "pressed by assistive technology";
}
