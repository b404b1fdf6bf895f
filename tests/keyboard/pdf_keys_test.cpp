// The document pane and the full-screen page from the keyboard: the reader's keys
// move through the pages, Ctrl with plus, minus and 0 zoom within each one's
// limits, F11 and Escape enter and leave full screen and focus comes back.
#include "../support/test_neighbours.h"
#include "../viewer/viewer_fixture.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "gui/navigator.h"
#include "support/keyboard_access.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace viewer_test;

namespace {

// Sends keys to a document viewer and to its full-screen page, then reads back page numbers,
// scroll positions, zoom labels and focus. A test calls open() first, which pushes a viewer, waits
// for the document and puts focus on the pages. After that press() sends a key to whichever widget
// has focus, so the tests also show where keys end up. Many results arrive later than the key,
// which is why they are polled with waitUntil and not read once.
struct PdfKeysTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    SeedDocument doc;
    // Raised only by the callback that open(true) installs, and only for moves to the next side.
    int nextMoves = 0;

    // Needs to run before the other helpers, since they use the viewer it sets. With lecture true
    // it also turns on chapter navigation, with neighbours reported on both sides.
    void open(bool lecture)
    {
        doc = lectureDocument(8);
        PdfViewerConfig config;
        if (lecture) {
            config.enableChapterNavigation = true;
            config.neighbours = neighbours([](DocumentNeighbours::Side) { return true; },
                                           [this](DocumentNeighbours::Side side) {
                                               if (side == DocumentNeighbours::Side::Next)
                                                   ++nextMoves;
                                           });
        }
        viewer = pushViewerPage(url, config);
        // url gets its value only after the page was pushed, and the wait below then checks that
        // the viewer shows this document.
        url = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentShown(viewer, url));
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        viewer->pdfView()->setFocus(Qt::TabFocusReason);
        // press() follows the focus, so no key may be sent before the pages really have it.
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the pages to take focus"));
    }
    PdfPagesView *pages() const { return viewer->pdfView(); }
    int page() const { return viewer->controller()->pageNumber(); }
    int scroll() const { return pages()->verticalScrollBar()->value(); }
    QString label(QWidget *root, const char *name) const
    {
        // The result of findChild is used unchecked, so the label must exist below root.
        return root->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Needs a focused widget in the application; the key is not aimed at the viewer itself.
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    PdfFullScreenPage *fullScreen() const
    {
        // The cast gives null when any other kind of page is on top, so the tests use this both to
        // reach the full-screen page and to ask whether it is open.
        return qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent());
    }
};

} // namespace

TEST_F(PdfKeysTest, HomeEndAndTheSidewaysArrowsGoToPages)
{
    open(false);
    const int last = viewer->controller()->pageCount();
    // The cases start from pages 3, 4 and 5, which must be neither the first nor the last page for
    // the moves to mean anything.
    ASSERT_GE(last, 8);
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from, to;
    };
    // Pages count from 1. In the middle an arrow moves by one, 4 to 5 or 4 to 3; at either end the
    // page number stays as it is.
    const Case cases[] = {
        {"End", Qt::Key_End, Qt::NoModifier, 3, last},
        {"Home", Qt::Key_Home, Qt::NoModifier, 5, 1},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 1, last},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, last, 1},
        {"Right", Qt::Key_Right, Qt::NoModifier, 4, 5},
        {"Left", Qt::Key_Left, Qt::NoModifier, 4, 3},
        {"Left on the first page", Qt::Key_Left, Qt::NoModifier, 1, 1},
        {"Right on the last page", Qt::Key_Right, Qt::NoModifier, last, last},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        viewer->controller()->jumpToPage(c.from);
        // Each case sets its own starting page, and the key waits until that page is reported, or
        // it would act from the previous case's page.
        ASSERT_TRUE(waitUntil([&] { return page() == c.from; }, "the starting page"));
        press(c.key, c.mods);
        EXPECT_TRUE(waitUntil([&] { return page() == c.to; }, "the page the key leads to")) << "on page " << page();
    }
}

TEST_F(PdfKeysTest, PageAndArrowKeysScrollByAScreenAndByALine)
{
    open(false);
    QScrollBar *bar = pages()->verticalScrollBar();
    struct Case
    {
        const char *name;
        Qt::Key key;
        int by; // in the bar's steps: a screen or a line
    };
    // The distances are read from the bar once, before any key is pressed. Moves up are negative,
    // as the scroll value grows downwards.
    const Case cases[] = {
        {"Page Down", Qt::Key_PageDown, bar->pageStep()},
        {"Page Up", Qt::Key_PageUp, -bar->pageStep()},
        {"Down", Qt::Key_Down, bar->singleStep()},
        {"Up", Qt::Key_Up, -bar->singleStep()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Page 4 leaves room to scroll in both directions, so neither end of the document cuts a
        // step short.
        viewer->controller()->jumpToPage(4);
        ASSERT_TRUE(waitUntil([&] { return page() == 4; }, "page 4"));
        const int before = scroll();
        press(c.key);
        // At once, or (right after the previous case's key) once that key's pages are drawn.
        EXPECT_TRUE(waitUntil([&] { return scroll() - before == c.by; }, "the scroll"))
            << "scrolled by " << scroll() - before << ", not " << c.by;
    }
    // The second part looks at the page number instead of the distance. One screen may not reach
    // the next page, so up to five presses are sent, stopping as soon as the number changes.
    viewer->controller()->jumpToPage(1);
    ASSERT_TRUE(waitUntil([&] { return page() == 1; }, "page 1"));
    // Presses that come while the pages the first one brought are drawn act once
    // those are.
    for (int i = 0; i < 5 && page() == 1; ++i)
        press(Qt::Key_PageDown);
    EXPECT_TRUE(waitUntil([&] { return page() > 1; }, "Page Down to reach the next page"));
}

TEST_F(PdfKeysTest, ZoomKeysStepWithinTheViewersLimits)
{
    open(false);
    struct Step
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int times;
        const char *label;
    };
    // Each step starts from the zoom the one before it left, so the order matters. From 100 the
    // label goes to 110, 120, 130, back to 120 and then 100. Three steps down stay at 100, and
    // fourteen up would make 240 but stop at 200.
    const Step steps[] = {
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 1, "110%"},
        {"Ctrl++ (with Shift)", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1, "120%"},
        {"keypad Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1, "130%"},
        {"Ctrl+- ", Qt::Key_Minus, Qt::ControlModifier, 1, "120%"},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, 1, "100%"},
        {"Ctrl+- at the bottom", Qt::Key_Minus, Qt::ControlModifier, 3, "100%"},
        {"Ctrl+= past the top", Qt::Key_Equal, Qt::ControlModifier, 14, "200%"},
        {"plus without Ctrl", Qt::Key_Plus, Qt::NoModifier, 1, "200%"},
        {"Ctrl+0 again", Qt::Key_0, Qt::ControlModifier, 1, "100%"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < s.times; ++i)
            press(s.key, s.mods);
        EXPECT_EQ(label(viewer, "pdf_zoom_label"), QString::fromLatin1(s.label));
        // chopped(1) drops the percent sign, so "110%" becomes 110 and then 1.1. The tolerance
        // absorbs rounding from adding up steps in floating point.
        EXPECT_NEAR(viewer->currentZoom.get(), QString::fromLatin1(s.label).chopped(1).toInt() / 100.0, 1e-9);
    }
    // The same keys work from the panel's buttons.
    viewer->findChild<QToolButton *>(QStringLiteral("pdf_zoom_reset"))->setFocus(Qt::TabFocusReason);
    // The last step left 100 %, so a single press must give 110 % although a button has the focus.
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(label(viewer, "pdf_zoom_label"), QStringLiteral("110%"));
}

TEST_F(PdfKeysTest, F11OpensFullScreenEscapeOrF11LeaveAndFocusComesBack)
{
    open(false);
    struct Case
    {
        const char *name;
        Qt::Key leaveKey;
        // The widget that has focus before full screen opens, and that must have it again
        // afterwards.
        const char *focusedBefore;
    };
    const Case cases[] = {
        {"Escape from the pages", Qt::Key_Escape, "pdf_view"},
        {"F11 from the pages", Qt::Key_F11, "pdf_view"},
        {"Escape from the full-screen button", Qt::Key_Escape, "pdf_fullscreen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *before = viewer->findChild<QWidget *>(QString::fromLatin1(c.focusedBefore));
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::TabFocusReason);
        if (before == pages())
            press(Qt::Key_F11);
        else
            press(Qt::Key_Return); // the button, pressed from the keyboard
        // Checked without a wait, so full screen must be open by the time the key press returns.
        ASSERT_NE(fullScreen(), nullptr) << "full screen opened";
        EXPECT_TRUE(viewer->isFullScreen.get());
        EXPECT_TRUE(fullScreen()->isAncestorOf(QApplication::focusWidget())) << "the keys go to the full-screen page";
        press(c.leaveKey);
        // Waits for both the page to go and the viewer's flag to clear, because the next case
        // starts from the viewer again.
        ASSERT_TRUE(waitUntil([&] { return !fullScreen() && !viewer->isFullScreen.get(); }, "full screen to close"));
        EXPECT_EQ(QApplication::focusWidget(), before);
    }
}

TEST_F(PdfKeysTest, InFullScreenTheKeysTurnPagesAndZoomUpToThreeHundred)
{
    open(false);
    press(Qt::Key_F11);
    // This local name hides the fixture's page(), so the page numbers below come from the
    // full-screen page and not from the viewer behind it.
    PdfFullScreenPage *page = fullScreen();
    ASSERT_NE(page, nullptr);
    // The steps below are counted from 100 %, so no key is sent until the zoom has reached it.
    ASSERT_TRUE(waitUntil([&] { return page->currentZoom.get() == 1.0; }, "the page to settle at 100 %"));
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("pdf_view"));
    press(Qt::Key_End);
    EXPECT_TRUE(waitUntil([&] { return page->currentPage() == page->controller()->pageCount(); }, "the last page"));
    press(Qt::Key_Home);
    EXPECT_TRUE(waitUntil([&] { return page->currentPage() == 1; }, "the first page"));
    // Twenty-five steps from 100 % would make 350 %, so the limit of 300 % is met on the way.
    for (int i = 0; i < 25; ++i)
        press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(label(page, "full_screen_zoom_label"), QStringLiteral("300%"));
    // One step down gives 290 % at once: the presses beyond the limit were not stored up.
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(label(page, "full_screen_zoom_label"), QStringLiteral("290%"));
    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(label(page, "full_screen_zoom_label"), QStringLiteral("100%"));
    // Leaves full screen at 110 %, a value the viewer did not have before, so its label shows
    // whether the zoom was carried back.
    press(Qt::Key_Equal, Qt::ControlModifier);
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !fullScreen(); }, "full screen to close"));
    EXPECT_TRUE(
        waitUntil([&] { return label(viewer, "pdf_zoom_label") == QStringLiteral("110%"); }, "the zoom handed back"));
}

TEST_F(PdfKeysTest, EndInALectureMovesOnToTheNextChapter)
{
    open(true);
    press(Qt::Key_End);
    // One End must lead to exactly one call for the next side.
    EXPECT_TRUE(waitUntil([&] { return nextMoves == 1; }, "the move to the next chapter"));
}

TEST_F(PdfKeysTest, TabGoesFromThePagesThroughThePanelWithChineseNames)
{
    open(false);
    struct Stop
    {
        const char *objectName;
        QAccessible::Role role;
        QString name;
    };
    // Zoom out is disabled at 100 %, so Tab passes it by.
    const Stop expected[] = {
        {"pdf_view", QAccessible::Client, QStringLiteral("PDF 文档")},
        {"pdf_fullscreen", QAccessible::Button, QStringLiteral("全屏")},
        {"pdf_zoom_in", QAccessible::Button, QStringLiteral("放大")},
        {"pdf_zoom_reset", QAccessible::Button, QStringLiteral("重置缩放")},
        {"pdf_find", QAccessible::Button, QStringLiteral("查找")},
        {"pdf_page_field", QAccessible::EditableText, QStringLiteral("页码")},
    };
    // open() left focus on the pages, which is why the expected list begins with pdf_view.
    const std::vector<FocusStop> stops = walkTabOrder(host.get());
    // Stops the test on a different count, since the loop indexes expected by the position in
    // stops.
    ASSERT_EQ(stops.size(), std::size(expected)) << ::testing::PrintToString(stopNames(stops));
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(expected[i].objectName);
        EXPECT_EQ(stops[i].objectName.toStdString(), expected[i].objectName);
        EXPECT_EQ(roleName(stops[i].role), roleName(expected[i].role));
        EXPECT_EQ(stops[i].name, expected[i].name);
    }
    // No key has moved the document yet, so the description must name page 1 and the seeded page
    // total.
    EXPECT_EQ(accessibleFacts(pages()).description, QStringLiteral("第 1 页，共 %1 页").arg(doc.pages));
    press(Qt::Key_F11);
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_TRUE(hasAccessible(fullScreen()->findChild<QToolButton *>(QStringLiteral("full_screen_fullscreen")),
                              QAccessible::Button, QStringLiteral("退出全屏")));
    // The viewer's own button changes its name too while full screen is open, not just the one on
    // the full-screen page.
    EXPECT_TRUE(hasAccessible(viewer->findChild<QToolButton *>(QStringLiteral("pdf_fullscreen")), QAccessible::Button,
                              QStringLiteral("退出全屏")));
}
