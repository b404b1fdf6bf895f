// The breadcrumb of the sidebar controller.
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/sidebar/logic.h"
#include "home_fixture.h"

#include <QLabel>

namespace {

using SidebarLogicTest = HomeFrameTest;

// Makes a new entry with a page of its own. It shares no more than the name with the sidebar's
// entry, so comparing pointers shows which of the two the logic stored.
SidebarTreePtr entry(const QString &name)
{
    return makeSidebarTree(QStringLiteral("star"), name, new QLabel(name));
}

// Each case selects one name and follows the breadcrumb through three moments: emptied at once,
// still empty at half the delay, then filled or left empty depending on whether the sidebar has
// that name.
TEST_F(SidebarLogicTest, SelectionFillsTheBreadcrumbAfterItsDelay)
{
    struct Case
    {
        const char *name;
        int expectedIndex; // position in treeList, -1: stays empty
    };
    // The indices are positions in the sidebar's order. The last two names have no sidebar entry;
    // the first of them is the landing tab's label.
    const Case cases[] = {{"面试模拟", 0}, {"设置", 6}, {"用户手册", 7}, {"数据分析", -1}, {"查看题本", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An old entry is put in first, since an already empty list could not show that the
        // selection clears it.
        SidebarLogic::breadcrumbList().assign({entry(QStringLiteral("旧的"))});
        const SidebarTreePtr chosen = entry(QString::fromUtf8(c.name));
        SidebarLogic::selSidebarTree(chosen);
        EXPECT_TRUE(SidebarLogic::breadcrumbList().isEmpty()) << "cleared at once";
        const auto filled = [] { return !SidebarLogic::breadcrumbList().isEmpty(); };
        EXPECT_TRUE(
            expectQuiet("the breadcrumb to fill before its delay", filled, timings().home.breadcrumbDelayMs / 2));
        if (c.expectedIndex < 0) {
            // That nothing arrives can only be seen by waiting past the moment it would have. With
            // the half delay already spent above, this watches until about one and a half delays
            // after the selection.
            EXPECT_TRUE(expectQuiet("a breadcrumb entry for a name the sidebar lacks", filled,
                                    timings().home.breadcrumbDelayMs + 30));
        } else {
            ASSERT_TRUE(waitUntil([] { return SidebarLogic::breadcrumbList().size() == 1; }));
            EXPECT_EQ(SidebarLogic::breadcrumbList()[0], SidebarLogic::treeList()[c.expectedIndex])
                << "the sidebar's own entry, not the one passed in";
        }
    }
}

TEST_F(SidebarLogicTest, SelectingTheLastBreadcrumbEntryAgainDoesNothing)
{
    SidebarLogic::selSidebarTree(entry(feature(FeatureId::Lecture).label));
    // The first selection has to reach the breadcrumb before the second is made, because the rule
    // under test compares with the last entry in the list.
    ASSERT_TRUE(waitUntil([] { return SidebarLogic::breadcrumbList().size() == 1; }));
    int changes = 0;
    // Declared after the counter and so destroyed before it: the observer tied to this object
    // cannot outlive the variable it counts in.
    QObject context;
    onChange(SidebarLogic::breadcrumbList(), &context, [&] { ++changes; });
    // This is a different object with the same name, so the repeat has to be recognised by name. A
    // clear followed by a refill would also end with one entry, which is why changes are counted
    // and not just the final size.
    SidebarLogic::selSidebarTree(entry(feature(FeatureId::Lecture).label));
    EXPECT_TRUE(expectQuiet(
        "a breadcrumb change", [&] { return changes > 0; }, timings().home.breadcrumbDelayMs + 30));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(SidebarLogic::breadcrumbList().size(), 1);
}

// The three selections follow each other without waiting, so they all fall within one delay. Only
// the last may fill the list; the extra wait would catch a fill left over from an earlier one.
TEST_F(SidebarLogicTest, QuickSelectionsLeaveOnlyTheLastInTheBreadcrumb)
{
    SidebarLogic::selSidebarTree(entry(feature(FeatureId::Lecture).label));
    SidebarLogic::selSidebarTree(entry(feature(FeatureId::Settings).label));
    SidebarLogic::selSidebarTree(entry(feature(FeatureId::Settings).label));
    ASSERT_TRUE(waitUntil([] { return SidebarLogic::breadcrumbList().size() == 1; }));
    EXPECT_TRUE(expectQuiet(
        "a second breadcrumb entry", [] { return SidebarLogic::breadcrumbList().size() != 1; },
        timings().home.breadcrumbDelayMs + 30));
    ASSERT_EQ(SidebarLogic::breadcrumbList().size(), 1);
    EXPECT_EQ(SidebarLogic::breadcrumbList()[0]->name, feature(FeatureId::Settings).label);
}

// The list holds a parent with one child and two entries of equal name. The child's name must not
// be found, and the shared name must give the first of the two.
TEST_F(SidebarLogicTest, FindSearchesOnlyTheGivenLevelAndTakesTheFirstMatch)
{
    const SidebarTreePtr parent = entry(QStringLiteral("上级"));
    parent->children << entry(QStringLiteral("下级"));
    const SidebarTreePtr first = entry(QStringLiteral("同名"));
    const SidebarTreePtr second = entry(QStringLiteral("同名"));
    const QList<SidebarTreePtr> list{parent, first, second};
    struct Case
    {
        const char *name;
        bool found;
        SidebarTreePtr appended;
    };
    const Case cases[] = {
        {"同名", true, first}, {"上级", true, parent}, {"下级", false, nullptr}, {"没有", false, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SidebarLogic::breadcrumbList().assign({});
        // The search has two results: the return value says whether a match exists, and the match
        // itself is appended to the breadcrumb. The list is therefore emptied before each case.
        EXPECT_EQ(SidebarLogic::findSidebarTree(entry(QString::fromUtf8(c.name)), list), c.found);
        if (c.appended) {
            ASSERT_EQ(SidebarLogic::breadcrumbList().size(), 1);
            EXPECT_EQ(SidebarLogic::breadcrumbList()[0], c.appended);
        } else {
            EXPECT_TRUE(SidebarLogic::breadcrumbList().isEmpty());
        }
    }
    // Starting from a list that already holds an entry tells appending from replacing, which the
    // cases above cannot do.
    SidebarLogic::breadcrumbList().assign({first});
    EXPECT_TRUE(SidebarLogic::findSidebarTree(entry(QStringLiteral("上级")), list));
    EXPECT_EQ(SidebarLogic::breadcrumbList().get(), (QList<SidebarTreePtr>{first, parent})) << "appended, not replaced";
}

} // namespace
