// Sidebar rows and tabs, driven by clicks in a real home frame.
#include "../support/test_util.h"
#include "app/home/features.h"
#include "app/home/sidebar/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/tab_bar/logic.h"
#include "app/home/tab_bar/view.h"
#include "app/home/view.h"
#include "ex/ex_anim.h"
#include "gui/icons.h"
#include "home_fixture.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using TabsTest = HomeFrameTest;

TEST_F(TabsTest, LandingTabIsOpenAndSelectedAtStart)
{
    openHome();
    EXPECT_EQ(tabNames(), QStringList{QStringLiteral("数据分析")});
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(SidebarLogic::selectName()(), QStringLiteral("数据分析"));
    EXPECT_EQ(currentPage()->objectName(), QStringLiteral("analysis_page"));
    EXPECT_TRUE(currentPage()->isVisible());
    // The landing page is selected without a matching sidebar entry, so the breadcrumb has to stay
    // empty even after its delay has run out.
    EXPECT_TRUE(expectQuiet(
        "a breadcrumb entry for the landing page", [] { return !SidebarLogic::breadcrumbList().isEmpty(); },
        timings().home.breadcrumbDelayMs + 30))
        << "the landing entry has no sidebar entry";
    // Rows are selected by name, and none carries the landing label.
    for (SidebarRow *r : HomePage::sidebarPage()->rows())
        EXPECT_FALSE(r->isSelected()) << r->label()->text().toStdString();
}

// The one place where the tools' labels are written out: the feature table against
// the design. Every other test reads the labels from the table.
TEST_F(TabsTest, SidebarShowsTheEightEntriesInOrderWithDrawableIcons)
{
    openHome();
    QStringList labels;
    for (SidebarRow *r : HomePage::sidebarPage()->rows()) {
        labels << r->label()->text();
        EXPECT_TRUE(r->label()->isVisible());
        // An icon is stored as a name, so a misspelt one would only show up when drawn; the lookup
        // catches it here.
        EXPECT_TRUE(MaterialIcons::exists(r->entry()->icon)) << r->entry()->icon.toStdString();
        EXPECT_EQ(r->icon()->color(), r->entry()->color) << "unselected rows use the entry's colour";
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("面试模拟"), QStringLiteral("讲义学习"), QStringLiteral("题本学习"),
                           QStringLiteral("专业题库"), QStringLiteral("澄枫AI题库"), QStringLiteral("心理测试"),
                           QStringLiteral("设置"), QStringLiteral("用户手册")}));
}

// Settings opens at index 1 and Exam at index 2; the third click finds the label already open and
// goes back to index 1 without adding a tab. The selection, the row colours and the breadcrumb
// must all follow that last click.
TEST_F(TabsTest, ReopeningAnEntryReusesItsTabByLabel)
{
    openHome();
    clickRow(feature(FeatureId::Settings).label);
    clickRow(feature(FeatureId::Exam).label);
    clickRow(feature(FeatureId::Settings).label);
    EXPECT_EQ(
        tabNames(),
        (QStringList{QStringLiteral("数据分析"), feature(FeatureId::Settings).label, feature(FeatureId::Exam).label}));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(currentTitle(), feature(FeatureId::Settings).label);
    EXPECT_TRUE(row(feature(FeatureId::Settings).label)->isSelected());
    EXPECT_FALSE(row(feature(FeatureId::Exam).label)->isSelected());
    EXPECT_EQ(row(feature(FeatureId::Settings).label)->icon()->color(), UiTheme::onPrimary());
    EXPECT_EQ(row(feature(FeatureId::Settings).label)->label()->palette().color(QPalette::WindowText),
              UiTheme::onPrimary());
    // The row left behind returns to its own entry's colour, not to a common one, while its text
    // takes the normal background's text colour.
    EXPECT_EQ(row(feature(FeatureId::Exam).label)->icon()->color(), QColor(0xFFB74D));
    EXPECT_EQ(row(feature(FeatureId::Exam).label)->label()->palette().color(QPalette::WindowText),
              UiTheme::onBackground());
    // The breadcrumb fills after a delay and must hold just one entry, although three rows were
    // clicked. Index 6 is the position of Settings in the sidebar and has nothing to do with its
    // tab index of 1.
    ASSERT_TRUE(waitUntil([] { return SidebarLogic::breadcrumbList().size() == 1; }, "the breadcrumb to fill"));
    EXPECT_EQ(SidebarLogic::breadcrumbList()[0], SidebarLogic::treeList()[6]);
}

// The pointer visits two rows and then the tab area. Each step waits for hoverName to change
// before looking at the icons, since the shaking follows the hovered name.
TEST_F(TabsTest, TheIconOfTheRowUnderThePointerShakes)
{
    openHome();
    auto *logic = Registry::instance().find<SidebarLogic>();
    ASSERT_NE(logic, nullptr);
    QWindow *handle = window->windowHandle();
    // The moves are sent to the window, not to a row, so positions are needed in window
    // coordinates. Qt then works out which widget the pointer enters and leaves.
    const auto centreOf = [this](QWidget *w) { return w->mapTo(window.get(), w->rect().center()); };
    QTest::mouseMove(handle, centreOf(row(feature(FeatureId::SelfResearch).label)));
    ASSERT_TRUE(waitUntil([logic] { return logic->hoverName() == feature(FeatureId::SelfResearch).label; },
                          "the row under the pointer to be the hovered one"));
    EXPECT_TRUE(row(feature(FeatureId::SelfResearch).label)->icon()->isJumping());
    QTest::mouseMove(handle, centreOf(row(feature(FeatureId::Settings).label)));
    ASSERT_TRUE(waitUntil([logic] { return logic->hoverName() == feature(FeatureId::Settings).label; },
                          "the next row to be the hovered one"));
    EXPECT_FALSE(row(feature(FeatureId::SelfResearch).label)->icon()->isJumping());
    EXPECT_TRUE(row(feature(FeatureId::Settings).label)->icon()->isJumping());
    // The tab area has no rows, so moving there must clear the hovered name and not keep the last
    // one.
    QTest::mouseMove(handle, centreOf(home->tabBarPage()));
    ASSERT_TRUE(waitUntil([logic] { return logic->hoverName().isEmpty(); }, "no row to be hovered"));
    EXPECT_FALSE(row(feature(FeatureId::Settings).label)->icon()->isJumping());
}

TEST_F(TabsTest, ClickingTheSelectedEntryAgainChangesNothing)
{
    openHome();
    clickRow(feature(FeatureId::Lecture).label);
    // The breadcrumb of the first click must have arrived before the spies are set up, or its late
    // change would be counted against the second click.
    ASSERT_TRUE(waitUntil([] { return SidebarLogic::breadcrumbList().size() == 1; }, "the breadcrumb to fill"));
    QSignalSpy tabsChanged(&tabs()->tabs, &ObservableBase::changed);
    QSignalSpy indexChanged(&tabs()->currentIndex, &ObservableBase::changed);
    QSignalSpy crumbsChanged(&SidebarLogic::breadcrumbList(), &ObservableBase::changed);
    QSignalSpy selectionChanged(&SidebarLogic::selectName(), &ObservableBase::changed);
    const auto crumbs = SidebarLogic::breadcrumbList().get();
    clickRow(feature(FeatureId::Lecture).label);
    // The wait ends early if any of the four observables changes and otherwise lasts past the
    // breadcrumb's delay. The separate counts afterwards tell which one changed.
    EXPECT_TRUE(expectQuiet(
        "a change from clicking the selected entry again",
        [&] {
            return tabsChanged.count() + indexChanged.count() + crumbsChanged.count() + selectionChanged.count() > 0;
        },
        timings().home.breadcrumbDelayMs + 30));
    EXPECT_EQ(tabsChanged.count(), 0);
    EXPECT_EQ(indexChanged.count(), 0);
    EXPECT_EQ(crumbsChanged.count(), 0);
    EXPECT_EQ(selectionChanged.count(), 0);
    EXPECT_EQ(SidebarLogic::breadcrumbList().get(), crumbs);
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("数据分析"), feature(FeatureId::Lecture).label}));
}

// Pages are hidden when another tab is chosen, not destroyed, so the pointers taken here stay
// usable and the same object must return when its tab is selected again.
TEST_F(TabsTest, OnlyTheCurrentPageIsShownAndOthersKeepTheirObjects)
{
    openHome();
    QWidget *landing = currentPage();
    clickRow(feature(FeatureId::Psychology).label);
    QWidget *psychology = currentPage();
    clickRow(feature(FeatureId::UserGuide).label);
    QWidget *guide = currentPage();
    EXPECT_FALSE(landing->isVisible());
    EXPECT_FALSE(psychology->isVisible());
    EXPECT_TRUE(guide->isVisible());
    // A page's geometry is relative to its parent, so equality with the stack's own rectangle
    // means it starts at the corner and has the full size.
    EXPECT_EQ(guide->geometry(), home->tabBarPage()->findChild<QWidget *>(QStringLiteral("tab_stack"))->rect())
        << "the current page fills the tab area";
    clickRow(feature(FeatureId::Psychology).label);
    EXPECT_EQ(currentPage(), psychology) << "the same page object comes back, with its state";
    EXPECT_TRUE(psychology->isVisible());
    EXPECT_FALSE(guide->isVisible());
    // The entry in the sidebar's list and the tab refer to one page; position 5 is the psychology
    // entry.
    EXPECT_EQ(psychology, SidebarLogic::treeList()[5]->page.data());
}

// A second entry with the label of an open tab is handed to addPage. The open tab must become
// current again with its own page, and the newcomer must vanish together with the page it brought.
TEST_F(TabsTest, AddPageDropsTheNewEntryOfAnOpenLabel)
{
    openHome();
    clickRow(feature(FeatureId::Settings).label);
    QWidget *open = currentPage();
    auto duplicate = makeSidebarTree(QStringLiteral("settings"), feature(FeatureId::Settings).label,
                                     new QLabel(QStringLiteral("另一个")));
    // The guarded pointer turns null when the widget is destroyed, which makes the deletion
    // visible without touching freed memory.
    QPointer<QWidget> droppedPage = duplicate->page;
    // Another tab is made current first; otherwise Settings would be on screen already and addPage
    // would not have to select it.
    clickRow(feature(FeatureId::Exam).label);
    TabBarLogic::addPage(duplicate);
    // The test's own reference keeps the entry alive and must be given up first. The page's
    // deletion may be posted, so the deferred deletes are then delivered by hand.
    duplicate.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(currentPage(), open);
    EXPECT_EQ(tabNames().count(feature(FeatureId::Settings).label), 1);
    EXPECT_TRUE(droppedPage.isNull()) << "the dropped entry's page goes with it";
}

TEST_F(TabsTest, AnEmptyTabListShowsTheNoTabText)
{
    openHome();
    auto *noTab = home->tabBarPage()->findChild<QLabel *>(QStringLiteral("no_tab"));
    ASSERT_NE(noTab, nullptr);
    EXPECT_FALSE(noTab->isVisible());
    // The observable list is emptied directly, without going through a close button, so the view
    // has to react to the list itself.
    tabs()->tabs.clear();
    EXPECT_TRUE(waitUntil([noTab] { return noTab->isVisible(); }, "the no-tab text"));
    EXPECT_EQ(noTab->text(), QStringLiteral("未选中任何标签"));
    EXPECT_EQ(noTab->font().pixelSize(), 24);
}

} // namespace
