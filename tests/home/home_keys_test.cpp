// The home frame from the keyboard: Tab goes through the sidebar, the fold handle
// and the landing cards in reading order, the arrow keys move between the sidebar
// entries, Enter and Space open a page or fold the sidebar, and each control reads
// its Chinese name, its role and its state to a screen reader.
#include "../support/keyboard_access.h"
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/fold_handle.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "home_fixture.h"
#include "state.h"
#include "support/qstring_print.h"

#include <QLabel>

namespace {

// Adds keyboard lookups to the home fixture. Both read the live frame, so openHome() must come
// first.
struct HomeKeysTest : HomeFrameTest
{
    QString focusedRow() const
    {
        // The text is empty when the focus is elsewhere, such as on the handle or on a page, so
        // comparing it with a label also proves that a sidebar row has the focus.
        auto *r = qobject_cast<SidebarRow *>(focused());
        return r ? r->label()->text() : QString();
    }
    FoldHandle *handle() const { return home->findChild<FoldHandle *>(QStringLiteral("sidebar_toggle")); }
};

TEST_F(HomeKeysTest, TabGoesThroughTheFrameInReadingOrder)
{
    openHome();
    // Eight sidebar entries, the fold handle, then four landing cards. Four labels occur twice,
    // and the role tells them apart: PageTab in the sidebar, Button on a card.
    const QList<AccessibleStop> expected = {
        {QAccessible::PageTab, feature(FeatureId::Exam).label},
        {QAccessible::PageTab, feature(FeatureId::Lecture).label},
        {QAccessible::PageTab, feature(FeatureId::Note).label},
        {QAccessible::PageTab, feature(FeatureId::SelfResearch).label},
        {QAccessible::PageTab, feature(FeatureId::AiBank).label},
        {QAccessible::PageTab, feature(FeatureId::Psychology).label},
        {QAccessible::PageTab, feature(FeatureId::Settings).label},
        {QAccessible::PageTab, feature(FeatureId::UserGuide).label},
        {QAccessible::Button, QStringLiteral("收起侧边栏")},
        {QAccessible::Button, feature(FeatureId::Exam).label},
        {QAccessible::Button, feature(FeatureId::Lecture).label},
        {QAccessible::Button, feature(FeatureId::Note).label},
        {QAccessible::Button, feature(FeatureId::Psychology).label},
    };
    // Both lists are compared as text, so a failure prints the whole walk and not just the first
    // stop that differs.
    EXPECT_EQ(tabWalkText(row(feature(FeatureId::Exam).label), home), describe(expected));
}

TEST_F(HomeKeysTest, TheFocusStartsOnTheFirstSidebarEntry)
{
    openHome();
    ASSERT_TRUE(waitUntil([this] { return focusedRow() == feature(FeatureId::Exam).label; },
                          "the focus on the first sidebar entry"));
}

TEST_F(HomeKeysTest, ArrowsMoveBetweenEntriesAndEnterOrSpaceOpensOne)
{
    // An empty focusAfter means that the focus is not checked, as opening a page may move it. An
    // empty selected matches no label, so every row must then be unselected.
    struct Case
    {
        const char *name;
        const char *from;
        QList<int> keys;
        const char *focusAfter;
        QStringList tabs;
        const char *selected;
    };
    // In "up stops at the first", one Up goes from 讲义学习 to 面试模拟 and the second stays there instead
    // of wrapping round to 用户手册. The first four cases only move the focus, so their tab list keeps
    // its single entry.
    const Case cases[] = {
        {"down twice", "面试模拟", {Qt::Key_Down, Qt::Key_Down}, "题本学习", {"数据分析"}, ""},
        {"up stops at the first", "讲义学习", {Qt::Key_Up, Qt::Key_Up}, "面试模拟", {"数据分析"}, ""},
        {"end", "面试模拟", {Qt::Key_End}, "用户手册", {"数据分析"}, ""},
        {"home", "设置", {Qt::Key_Home}, "面试模拟", {"数据分析"}, ""},
        {"enter opens", "设置", {Qt::Key_Return}, "", {"数据分析", "设置"}, "设置"},
        {"space opens", "心理测试", {Qt::Key_Space}, "", {"数据分析", "心理测试"}, "心理测试"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the tabs that the previous case opened; otherwise 设置 would still be in the list
        // when 心理测试 is checked.
        closeAll();
        openHome();
        ASSERT_TRUE(focusOn(row(QString::fromUtf8(c.from))));
        for (int key : c.keys)
            press(key);
        if (*c.focusAfter) {
            EXPECT_EQ(focusedRow(), QString::fromUtf8(c.focusAfter));
        }
        EXPECT_EQ(tabNames(), c.tabs);
        // Goes through every row, so a second entry left selected fails as well as a missing
        // selection.
        for (SidebarRow *r : HomePage::sidebarPage()->rows()) {
            const bool selected = r->label()->text() == QString::fromUtf8(c.selected);
            EXPECT_EQ(accessibleState(r).selected, selected) << r->label()->text().toStdString();
        }
    }
}

TEST_F(HomeKeysTest, TheFoldHandleFoldsFromTheKeyboardAndSaysWhatItWillDo)
{
    openHome();
    ASSERT_TRUE(focusOn(handle()));
    EXPECT_EQ(accessibleName(handle()), QStringLiteral("收起侧边栏"));
    EXPECT_TRUE(accessibleState(handle()).expanded);
    press(Qt::Key_Return);
    // Waits for the state and not for the end of the animation, so the Space below may arrive
    // while the slot is still moving and must still unfold it.
    ASSERT_TRUE(waitUntil([] { return !appState().sidebarExpanded(); }, "the sidebar folded"));
    // The name tells what the next press will do, while the state tells how things are now, so the
    // two change together.
    EXPECT_EQ(accessibleName(handle()), QStringLiteral("展开侧边栏"));
    EXPECT_FALSE(accessibleState(handle()).expanded);
    EXPECT_TRUE(accessibleState(handle()).collapsed);
    // Without the focus, the Space below would go to another control and the sidebar would stay
    // folded.
    EXPECT_EQ(focused(), handle()) << "the handle keeps the focus";
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([] { return appState().sidebarExpanded(); }, "the sidebar out again"));
}

} // namespace
