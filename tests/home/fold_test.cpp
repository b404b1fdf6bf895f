// Folding the sidebar in and out: slot width, handle arrow, window size.
#include "../support/test_util.h"
#include "app/home/fold_handle.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "common/app_providers.h"
#include "ex/ex_anim.h"
#include "gui/navigator.h"
#include "home_fixture.h"
#include "state.h"

#include <QTest>
#include <functional>

namespace {

using FoldTest = HomeFrameTest;

// Asks the adapter for both dimensions at the moment of the call, so the result belongs to the
// design size set last. Call it after useDesignSize().
QSize designSize(double width, double height)
{
    return {qRound(adapter().getAdaptiveWidth(width)), qRound(adapter().getAdaptiveHeight(height))};
}

TEST_F(FoldTest, FoldAndUnfoldSetTheWindowToItsDesignSizes)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        // openHome() keeps a window that already exists, so the old one goes first and each size
        // gets a start-up of its own.
        closeAll();
        useDesignSize(size);
        openHome();
        ASSERT_EQ(window->size(), QSize(qRound(size.width), qRound(size.height)));
        click(home->foldHandle());
        // Folding takes 1600 - 1455 = 145 design units off the width, while the height stays at
        // 810. The resize may come after the click, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return window->size() == designSize(1455, 810); }, 2000));
        // sidebarShow() is true here although the sidebar is folded: it turns true when the
        // animation has ended, in either direction. The exact slot width may be read only after
        // that.
        ASSERT_TRUE(waitUntil([&] { return appState().sidebarShow(); }, 2000));
        EXPECT_EQ(home->sidebarSlot()->width(), 0);
        click(home->foldHandle());
        ASSERT_TRUE(waitUntil([&] { return window->size() == designSize(1600, 810); }, 2000))
            << "not back to the size that start-up chose";
        ASSERT_TRUE(waitUntil([&] { return appState().sidebarShow(); }, 2000));
        EXPECT_EQ(home->sidebarSlot()->width(), adapter().w(144));
        EXPECT_TRUE(HomePage::sidebarPage()->isVisible());
        EXPECT_EQ(HomePage::sidebarPage()->width(), adapter().w(144)) << "the slot's width overrides the sidebar's own";
    }
}

TEST_F(FoldTest, SidebarIsHiddenWhileTheSlotAnimates)
{
    // Long enough that a busy machine still samples the slot midway.
    timing->home.foldMs = 1500;
    openHome();
    EXPECT_EQ(home->foldHandle()->iconName(), QStringLiteral("chevron_left"));
    click(home->foldHandle());
    // These checks follow the click with no wait, so the flags, the sidebar's visibility and the
    // arrow must change within the click itself.
    EXPECT_FALSE(appState().sidebarExpanded());
    EXPECT_FALSE(appState().sidebarShow());
    EXPECT_FALSE(HomePage::sidebarPage()->isVisible());
    EXPECT_EQ(home->foldHandle()->iconName(), QStringLiteral("chevron_right"));
    ASSERT_TRUE(
        waitUntil([this] { return home->sidebarSlot()->width() < adapter().w(144); }, "the slot to start narrowing"));
    const int midway = home->sidebarSlot()->width();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, adapter().w(144));
    EXPECT_FALSE(appState().sidebarShow());

    // A second click during the animation turns back from where the slot is.
    click(home->foldHandle());
    EXPECT_TRUE(appState().sidebarExpanded());
    EXPECT_EQ(home->foldHandle()->iconName(), QStringLiteral("chevron_left"));
    // It widens again from where it was, never narrower on the way.
    int narrowest = home->sidebarSlot()->width();
    ASSERT_TRUE(waitUntil(
        [&] {
            // The predicate runs at each poll, so it also samples the slot on its way and not only
            // at the end.
            narrowest = qMin(narrowest, home->sidebarSlot()->width());
            return home->sidebarSlot()->width() > midway;
        },
        "the slot to widen past where it turned"));
    // The slot may shrink a little more between the reading of midway and the second click. With
    // midway at 100, a low of 98 passes and 97 fails.
    EXPECT_GE(narrowest, midway - 2);
    EXPECT_FALSE(appState().sidebarShow()) << "still hidden until an animation ends";
    ASSERT_TRUE(waitUntil([] { return appState().sidebarShow(); }, 5000));
    EXPECT_EQ(home->sidebarSlot()->width(), adapter().w(144));
    EXPECT_TRUE(HomePage::sidebarPage()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return window->size() == designSize(1600, 810); }, 2000));
}

TEST_F(FoldTest, TheWholeHandleColumnIsATarget)
{
    openHome();
    FoldHandle *handle = home->foldHandle();
    // Integer arithmetic: a frame 810 high needs a handle of at least 607.
    ASSERT_GE(handle->height(), home->height() * 3 / 4) << "the handle spans the frame's height, not its 100-high box";
    // Each fold resizes the window, so every spot is taken from the handle as it is then.
    struct Spot
    {
        const char *where;
        std::function<QPoint(const QWidget *)> at;
    };
    const Spot spots[] = {
        {"near the top, far above the box", [](const QWidget *w) { return QPoint(w->width() / 2, 2); }},
        {"near the bottom, far below the box",
         [](const QWidget *w) { return QPoint(w->width() / 2, w->height() - 3); }},
        {"in the box", [](const QWidget *w) { return w->rect().center(); }},
    };
    // The spots share one frame, so the three clicks fold, unfold and fold again. Comparing with
    // the state before each click covers both directions.
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.where);
        const bool before = appState().sidebarExpanded();
        // Goes straight to the handle in its own coordinates, unlike click(), which hits the
        // middle of a widget through the window.
        QTest::mouseClick(handle, Qt::LeftButton, {}, spot.at(handle));
        EXPECT_NE(appState().sidebarExpanded(), before) << "the click folded or unfolded";
        ASSERT_TRUE(waitUntil([] { return appState().sidebarShow(); }, "the fold to end"));
    }
}

TEST_F(FoldTest, AFoldedSidebarStaysFoldedInTheNextFrame)
{
    openHome();
    click(home->foldHandle());
    ASSERT_TRUE(waitUntil([] { return appState().sidebarShow(); }, 2000));
    HomePage *first = home;
    // A log-out puts the login screen above; the next login replaces it.
    Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
    openHome();
    ASSERT_NE(home, first);
    // openHome() has waited for the new slot's first animation, so 0 is its settled width. Nobody
    // clicked this frame's handle, so the fold must come from the shared state.
    EXPECT_EQ(home->sidebarSlot()->width(), 0);
    EXPECT_EQ(home->foldHandle()->iconName(), QStringLiteral("chevron_right"));
}

} // namespace
