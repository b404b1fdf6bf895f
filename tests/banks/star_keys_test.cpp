// The star row from the keyboard: a Tab stop only while it can be rated, the arrow
// keys choose, Enter or Space reports the choice as a tap would, and a screen
// reader reads a slider with the choice as its value.
#include "../support/keyboard_access.h"
#include "component/star_rating/star_rating.h"
#include "support/qstring_print.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A plain button stands in front of the star row, giving the Tab walk a place to start. Both are
// children of host, which deletes them.
struct StarRatingKeysTest : ::testing::Test
{
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    QPushButton *before = nullptr;
    StarRating *stars = nullptr;
    // Collects the ratings the row reports, in order, so a repeated or missing report shows up.
    QList<int> taps;

    void SetUp() override
    {
        auto *column = new QVBoxLayout(host.get());
        before = new QPushButton(QStringLiteral("前"), host.get());
        before->setObjectName(QStringLiteral("before"));
        column->addWidget(before);
        stars = new StarRating(
            3.5, 20, [this](int n) { taps << n; }, host.get());
        column->addWidget(stars);
        host->show();
    }
};

// The choice starts at 0, meaning none, and stays within 1 to 5 once an arrow is pressed. End then
// Left goes 5, 4; Up, Up, Down goes 1, 2, 1; Left with no choice yet lands on 1. Enter or Space
// reports the choice without resetting it.
TEST_F(StarRatingKeysTest, ArrowsChooseAndEnterOrSpaceReportsTheChoice)
{
    struct Case
    {
        const char *name;
        QList<int> keys;
        QList<int> taps;
        int choice;
    };
    const Case cases[] = {
        {"right three times, enter", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, {3}, 3},
        {"end, left, space", {Qt::Key_End, Qt::Key_Left, Qt::Key_Space}, {4}, 4},
        {"home, keypad enter", {Qt::Key_Home, Qt::Key_Enter}, {1}, 1},
        {"up and down as right and left", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}, {1}, 1},
        {"left stops at one star", {Qt::Key_Left, Qt::Key_Left, Qt::Key_Return}, {1}, 1},
        {"right stops at five stars", {Qt::Key_End, Qt::Key_Right, Qt::Key_Return}, {5}, 5},
        {"enter before any choice reports nothing", {Qt::Key_Return, Qt::Key_Space}, {}, 0},
        {"each enter reports again", {Qt::Key_Right, Qt::Key_Return, Qt::Key_Right, Qt::Key_Return}, {1, 2}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        taps.clear();
        // The choice is kept in the widget, so each case starts with a new row. Deleting the old
        // one also takes it out of the layout and of host.
        delete stars;
        stars = new StarRating(
            3.5, 20, [this](int n) { taps << n; }, host.get());
        host->layout()->addWidget(stars);
        // A child added to a parent that is already visible is not shown at once, and it must be
        // visible to take the focus.
        stars->show();
        ASSERT_TRUE(focusOn(stars));
        for (int key : c.keys)
            press(key);
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(stars->keyboardChoice(), c.choice);
        EXPECT_EQ(stars->rating(), 3.5) << "the keys do not change the average shown";
    }
}

TEST_F(StarRatingKeysTest, OnlyAnActiveRowIsATabStop)
{
    EXPECT_EQ(tabWalkText(before, host.get()),
              (QStringList{QStringLiteral("Button 前"), QStringLiteral("Slider 评分")}));

    // An empty callback is what marks the row as inert.
    stars->setOnTap({}); // rated: the row turns inert
    EXPECT_EQ(tabWalkText(before, host.get()), (QStringList{QStringLiteral("Button 前")}));
    // Leaving the Tab order does not stop code from setting the focus, so the key handling has to
    // refuse input as well.
    stars->setFocus(Qt::OtherFocusReason); // even with the focus forced on it
    QTest::keyClick(stars, Qt::Key_End);
    QTest::keyClick(stars, Qt::Key_Return);
    EXPECT_TRUE(taps.isEmpty());
    // End is ignored too: no choice builds up unseen in an inert row.
    EXPECT_EQ(stars->keyboardChoice(), 0);
}

TEST_F(StarRatingKeysTest, ScreenReadersReadASliderWithTheChoiceAsValue)
{
    // Qt owns the returned interface, so the test must not delete it.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(stars);
    ASSERT_NE(face, nullptr);
    QAccessibleValueInterface *value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("评分"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("平均3.5星"));
    // While the row can be rated, its value is the student's choice; the average is given in the
    // description instead.
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("未选择"));
    EXPECT_FALSE(face->state().readOnly);
    EXPECT_EQ(value->maximumValue().toInt(), 5);

    ASSERT_TRUE(focusOn(stars));
    EXPECT_TRUE(face->state().focused);
    press(Qt::Key_End);
    press(Qt::Key_Left);
    // End chooses 5 and Left goes down to 4.
    EXPECT_EQ(value->currentValue().toInt(), 4);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("4星"));

    // Once rated, the row reads the average and cannot be changed.
    stars->setOnTap({});
    // The same interface reads the new state without being fetched again. The earlier choice of 4
    // gives way to the average, which is read out unrounded.
    stars->setRating(4.25);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 4.25);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("4.25星"));
}

} // namespace
