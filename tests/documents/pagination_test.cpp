// The pager: page counts from record counts, the buttons' states, next/prev with
// their toasts, and the delayed recount-and-fetch that every build schedules.
#include "../support/keyboard_access.h"
#include "../support/test_util.h"
#include "component/pagination/logic.h"
#include "component/pagination/view.h"
#include "gui/toast.h"
#include "support/qstring_print.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One call of the pager's callback, with the size first: {15, 2} asks for page 2 at 15 records a
// page.
struct Fetch
{
    int pageSize;
    int page;
    // Lets whole lists of fetches be compared, so a test checks their number, order and values at
    // once.
    bool operator==(const Fetch &) const = default;
};

// Builds pagers inside a host widget and records what they do: the pages they ask for and the
// toasts they raise. The pager's controller lives in the registry and outlasts its view, so the
// registry is emptied around each test to keep a page number from leaking into the next one.
struct PagerTest : ::testing::Test
{
    TimingsOverride timing; // short delays for the test; the real ones come back after it
    QList<Fetch> fetches;
    QStringList toasts;
    // Receiver of the toast connection. Toast is a shared instance that outlives the test, and the
    // connection ends with this object, which as a later member is destroyed before the toasts
    // list that the lambda writes to.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();

    void SetUp() override
    {
        Registry::instance().clear();
        timing->lectures.pageReloadDelayMs = 20;
        QObject::connect(&Toast::instance(), &Toast::shown, context.get(), [this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        // The host deletes the pagers still in it first, while their controller is still
        // registered.
        host.reset();
        Registry::instance().clear();
        Toast::instance().closeAll();
    }
    PaginationPage::OnChange recorder()
    {
        return [this](int size, int page) { fetches << Fetch{size, page}; };
    }
    // Builds the view as a host does and waits for its scheduled reload.
    PaginationPage *build(int total)
    {
        // The list may already hold fetches, so the wait is for one more than before, not for a
        // list that is not empty.
        const qsizetype before = fetches.size();
        // The host owns the view, but a test may delete it sooner: a destroyed child takes itself
        // off its parent's list.
        auto *view = new PaginationPage(recorder(), total, host.get());
        EXPECT_TRUE(waitUntil([&] { return fetches.size() > before; }, 2000));
        return view;
    }
    static QPushButton *prev(PaginationPage *v) { return v->findChild<QPushButton *>(QStringLiteral("prev_page")); }
    static QPushButton *next(PaginationPage *v) { return v->findChild<QPushButton *>(QStringLiteral("next_page")); }
    static bool shown(PaginationPage *v)
    {
        // Asks whether the row would show if the pager did, so the answer does not depend on the
        // host being on screen.
        return v->findChild<QWidget *>(QStringLiteral("pagination_row"))->isVisibleTo(v);
    }
};

TEST_F(PagerTest, PageCountAndButtonsFollowTheRecordCount)
{
    struct Case
    {
        int total;
        int pages;
        bool shown;
    };
    // The page size is 15 and a part page counts as a page: 41 records make 15 + 15 + 11, so 3
    // pages, and 45 fill exactly 3. The row shows only from 2 pages up.
    const Case cases[] = {{0, 0, false}, {15, 1, false}, {16, 2, true}, {41, 3, true}, {45, 3, true}};
    host->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        // A controller left from the case before would bring its page and count along; clearing
        // makes each case start anew.
        Registry::instance().clear();
        fetches.clear();
        // Set up before the build, because the line is printed by the delayed recount that build()
        // waits for.
        ConsoleCapture console;
        PaginationPage *view = build(c.total);
        auto *logic = Registry::instance().find<PaginationLogic>(PaginationLogic::kTag);
        ASSERT_EQ(logic, view->logic());
        EXPECT_EQ(logic->pageCount(), c.pages);
        EXPECT_EQ(fetches, (QList<Fetch>{{15, 1}})) << "even 0 records ask the host for page 1";
        EXPECT_TRUE(console.contains(QStringLiteral("当前页码: 1, 总页数: %1").arg(c.pages)));
        EXPECT_EQ(shown(view), c.shown);
        if (!c.shown) {
            EXPECT_EQ(view->height(), 0) << "one page or none takes no room";
        }
        EXPECT_FALSE(prev(view)->isEnabled()) << "page 1 has no previous page";
        EXPECT_EQ(next(view)->isEnabled(), c.pages > 1);
        // Deleted here so that the next turn does not clear the registry under a living view.
        delete view;
    }
}

TEST_F(PagerTest, NextAndPrevMoveAndStopAtTheEndsWithAToast)
{
    host->show();
    PaginationPage *view = build(41);
    PaginationLogic *logic = view->logic();
    // Drops the {15, 1} that the build itself asked for.
    fetches.clear();

    // The controller is called directly, because at either end the button is disabled and a click
    // could not reach the toast. Each call fetches at once; only the reload after a build is
    // delayed.
    logic->next();
    logic->next();
    EXPECT_EQ(fetches, (QList<Fetch>{{15, 2}, {15, 3}}));
    EXPECT_TRUE(prev(view)->isEnabled());
    EXPECT_FALSE(next(view)->isEnabled()) << "the last page";

    fetches.clear();
    logic->next();
    EXPECT_EQ(logic->page(), 3);
    EXPECT_TRUE(fetches.isEmpty()) << "no fetch past the last page";
    EXPECT_EQ(toasts.last(), QStringLiteral("已经是最后一页了"));

    logic->prev();
    logic->prev();
    EXPECT_EQ(fetches, (QList<Fetch>{{15, 2}, {15, 1}}));
    fetches.clear();
    logic->prev();
    EXPECT_EQ(logic->page(), 1);
    EXPECT_TRUE(fetches.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("已经是第一页了"));
}

TEST_F(PagerTest, ButtonsClickThroughAndDisabledOnesDoNothing)
{
    host->resize(600, 80);
    PaginationPage *view = build(16);
    // The clicks go to the middle of each button, so the pager needs a real size for its layout to
    // place them.
    view->resize(600, 60);
    host->show();
    fetches.clear();
    QTest::mouseClick(prev(view), Qt::LeftButton);
    EXPECT_TRUE(fetches.isEmpty());
    EXPECT_TRUE(toasts.isEmpty()) << "a disabled button is not pressed at all";
    QTest::mouseClick(next(view), Qt::LeftButton);
    EXPECT_EQ(fetches, (QList<Fetch>{{15, 2}}));
    // 16 records make 2 pages, so one click reaches the last page and the two buttons swap states.
    EXPECT_FALSE(next(view)->isEnabled());
    EXPECT_TRUE(prev(view)->isEnabled());
}

TEST_F(PagerTest, FewerRecordsKeepThePageAndAskForItAgain)
{
    host->show();
    PaginationPage *first = build(41);
    first->logic()->next();
    first->logic()->next();
    ASSERT_EQ(first->logic()->page(), 3);
    // Only the view goes; the controller stays registered, still on page 3.
    delete first;

    // The host rebuilds the pager with the new count, as after a narrower search.
    fetches.clear();
    PaginationPage *view = build(16);
    EXPECT_EQ(view->logic()->page(), 3) << "the page survives a rebuild";
    EXPECT_EQ(view->logic()->pageCount(), 2);
    // The page is not lowered to the new count: page 3 is requested although there are now 2
    // pages. Being above page 1 keeps the previous button on, and being past the last page keeps
    // the next one off.
    EXPECT_EQ(fetches, (QList<Fetch>{{15, 3}}));
    EXPECT_TRUE(prev(view)->isEnabled());
    EXPECT_FALSE(next(view)->isEnabled());
}

TEST_F(PagerTest, EachBuildSchedulesOneReloadAfterTheDelay)
{
    // Longer than the 20 ms from SetUp, so the 20 ms quiet check below ends well before the reload
    // is due.
    timing->lectures.pageReloadDelayMs = 60;
    // Not made with build(), which would wait for the very reload that must not have run yet.
    auto *first = new PaginationPage(recorder(), 16, host.get());
    PaginationLogic *logic = first->logic();
    // The record count is stored on construction, while the page count stays 0 until the delayed
    // reload works it out.
    EXPECT_EQ(logic->total, 16);
    EXPECT_TRUE(expectQuiet(
        "a fetch before the delay", [&] { return !fetches.isEmpty(); }, 20));
    EXPECT_TRUE(fetches.isEmpty()) << "nothing before the delay";
    EXPECT_EQ(logic->pageCount(), 0) << "not counted yet";

    // A second build before the first fires: same controller, new count; both reloads run.
    delete first;
    QList<Fetch> second;
    // 46 is one record more than 3 full pages, so the recount must give 4. The first view's reload
    // is still pending and has to come through this callback as well.
    auto *view = new PaginationPage([&second](int s, int p) { second << Fetch{s, p}; }, 46, host.get());
    EXPECT_EQ(view->logic(), logic);
    EXPECT_EQ(view->tag(), QStringLiteral("lecture_pagination"));
    EXPECT_EQ(logic->total, 46);
    ASSERT_TRUE(waitUntil([&] { return second.size() == 2; }, "both reloads", 2000));
    // The 80 ms watch is longer than the 60 ms delay, so a third reload scheduled by now would
    // fall inside it. A call to the first view's recorder would show in fetches.
    EXPECT_TRUE(expectQuiet(
        "a third reload", [&] { return second.size() > 2 || !fetches.isEmpty(); }, 80));
    EXPECT_EQ(second.size(), 2) << "one reload per build, both with the latest callback";
    EXPECT_TRUE(fetches.isEmpty());
    EXPECT_EQ(logic->pageCount(), 4);
}

// The pager from the keyboard: the page keys act as the buttons do while either
// button has the focus, and the focus stays in the pager at the first and last page.
struct PagerKeysTest : PagerTest
{ };

TEST_F(PagerKeysTest, PageKeysTurnPagesAsTheButtonsDo)
{
    struct Case
    {
        const char *name;
        int startPage; // of 3
        const char *focusOn;
        int key;
        Qt::KeyboardModifiers modifiers;
        QList<Fetch> fetched;
        const char *focusAfter;
    };
    // A disabled button cannot hold the focus, so the cases on page 1 start from the next button
    // and those on page 3 from the previous one. Page 2 allows both.
    const Case cases[] = {
        {"page down", 1, "next_page", Qt::Key_PageDown, Qt::NoModifier, {{15, 2}}, "next_page"},
        {"alt right", 1, "next_page", Qt::Key_Right, Qt::AltModifier, {{15, 2}}, "next_page"},
        {"page down from the previous button",
         2,
         "prev_page",
         Qt::Key_PageDown,
         Qt::NoModifier,
         {{15, 3}},
         "prev_page"},
        {"page up", 3, "prev_page", Qt::Key_PageUp, Qt::NoModifier, {{15, 2}}, "prev_page"},
        {"alt left", 2, "next_page", Qt::Key_Left, Qt::AltModifier, {{15, 1}}, "next_page"},
        // The button pressed to the end goes grey; the focus moves to the other one.
        {"page up to the first page", 2, "prev_page", Qt::Key_PageUp, Qt::NoModifier, {{15, 1}}, "next_page"},
        {"page down to the last page", 2, "next_page", Qt::Key_PageDown, Qt::NoModifier, {{15, 3}}, "prev_page"},
        // As the greyed button: no page, no toast.
        {"page down on the last page", 3, "prev_page", Qt::Key_PageDown, Qt::NoModifier, {}, "prev_page"},
        {"alt left on the first page", 1, "next_page", Qt::Key_Left, Qt::AltModifier, {}, "next_page"},
        // Other keys are not page keys.
        {"right alone", 1, "next_page", Qt::Key_Right, Qt::NoModifier, {}, "next_page"},
        {"control page down", 1, "next_page", Qt::Key_PageDown, Qt::ControlModifier, {}, "next_page"},
    };
    host->resize(600, 80);
    host->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last turn's view is already gone, and a new controller starts at page 1, which the
        // loop below counts up from.
        Registry::instance().clear();
        auto view = std::unique_ptr<PaginationPage>(build(41));
        view->resize(600, 60);
        PaginationLogic *logic = view->logic();
        while (logic->page() < c.startPage)
            logic->next();
        // Cleared after the moves to the start page, so that only what the key causes is compared.
        toasts.clear();
        fetches.clear();
        auto *start = view->findChild<QPushButton *>(QString::fromLatin1(c.focusOn));
        ASSERT_TRUE(focusOn(start));
        press(c.key, c.modifiers);
        EXPECT_EQ(fetches, c.fetched);
        EXPECT_TRUE(toasts.isEmpty()) << "a key never turns past an end";
        // Fatal, because the name is read from it next. It also fails when a button that goes grey
        // drops the focus instead of passing it on.
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), QString::fromLatin1(c.focusAfter));
    }
}

TEST_F(PagerKeysTest, ButtonsReadTheirNamesAndTheirDisabledState)
{
    host->resize(600, 80);
    host->show();
    PaginationPage *view = build(16);
    view->resize(600, 60);
    // On page 1 of 2 the walk must find the next button alone.
    EXPECT_EQ(tabWalkText(next(view), view), (QStringList{QStringLiteral("Button 下一页")}))
        << "the greyed button takes no focus";
    EXPECT_TRUE(accessibleState(prev(view)).disabled);
    EXPECT_FALSE(accessibleState(next(view)).disabled);
    // A greyed button still has its role and name for a screen reader, though Tab does not reach
    // it.
    EXPECT_EQ(describe(prev(view)), QStringLiteral("Button 上一页"));

    // Page 2 is the last one, so the same checks are made with the buttons' roles swapped.
    view->logic()->next();
    EXPECT_FALSE(accessibleState(prev(view)).disabled);
    EXPECT_TRUE(accessibleState(next(view)).disabled);
    EXPECT_EQ(tabWalkText(prev(view), view), (QStringList{QStringLiteral("Button 上一页")}));
}

} // namespace
