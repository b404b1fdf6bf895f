// Moving on to the next chapter at a document's last page and back at its first two.
#include "../support/test_neighbours.h"
#include "gui/navigator.h"
#include "viewer_fixture.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QScrollBar>

using namespace viewer_test;

namespace {

// A host's neighbours as the viewer sees them.
struct Host
{
    bool navigation = true;
    bool hasFunctions = true;
    QString next = QStringLiteral("document"); // or "folder", or "" for none
    QString previous = QStringLiteral("document");
    int nextMoves = 0;
    int previousMoves = 0;
    std::function<void()> onNext; // what the host does besides counting
    std::function<void()> onPrevious;

    // Both lambdas keep a pointer to this Host and read its fields when they are called, so the
    // Host must stay in place for as long as the viewer lives. A copy has to be made before
    // config() is called, not after.
    PdfViewerConfig config()
    {
        PdfViewerConfig c;
        c.enableChapterNavigation = navigation;
        // Leaves the neighbours at their default while enableChapterNavigation may still be true,
        // so a host without functions is a different case from one with navigation switched off.
        if (!hasFunctions)
            return c;
        using Side = DocumentNeighbours::Side;
        // The first function answers whether a side holds a document, the second makes the move. A
        // folder and a missing neighbour both answer false here.
        c.neighbours = neighbours(
            [this](Side side) { return (side == Side::Next ? next : previous) == QStringLiteral("document"); },
            [this](Side side) {
                if (side == Side::Previous) {
                    ++previousMoves;
                    if (onPrevious)
                        onPrevious();
                    return;
                }
                // Counted before the callback runs, so the count already holds when onNext changes
                // the url from inside the move.
                ++nextMoves;
                if (onNext)
                    onNext();
            });
        return c;
    }
};

// BackToThree is the counter-check: page 3 lies outside the first two pages, so going back to it
// must not move.
enum class Move { JumpToLast, ScrollToEnd, BackToTwo, BackToOne, BackToThree };

} // namespace

TEST_F(ViewerTest, ChapterMovesHappenAtTheEndsOnlyWhenTheHostAllows)
{
    // Six pages leave room for starting pages 3, 4 and 5, which are neither among the first two
    // nor the last.
    const SeedDocument doc = lectureDocument(6);
    const struct
    {
        const char *what;
        Host host;
        int from; // the page read before the move
        Move move;
        int next;
        int previous;
    } cases[] = {
        {"jump from page 1 to the last page", {}, 1, Move::JumpToLast, 1, 0},
        {"scroll to the end", {}, 1, Move::ScrollToEnd, 1, 0},
        {"back to page 2 from page 4", {}, 4, Move::BackToTwo, 0, 1},
        {"back to page 1 from page 3", {}, 3, Move::BackToOne, 0, 1},
        {"back to page 3 is no move", {}, 5, Move::BackToThree, 0, 0},
        {"question book: last page", {.navigation = false}, 1, Move::JumpToLast, 0, 0},
        {"question book: back to page 1", {.navigation = false}, 4, Move::BackToOne, 0, 0},
        {"the next entry is a folder", {.next = QStringLiteral("folder")}, 1, Move::JumpToLast, 0, 0},
        {"there is no previous entry", {.previous = QString()}, 4, Move::BackToOne, 0, 0},
        {"the host gave no functions", {.hasFunctions = false}, 1, Move::JumpToLast, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const and the counters must start at zero, so each case works on its own
        // copy, taken before config() binds the lambdas to its address.
        Host chapters = c.host;
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source, chapters.config());
        source = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentReady(viewer, source));
        // Starting pages above 1 are reached by a jump, which must not itself count as a move; the
        // assertion after it checks that.
        if (c.from > 1)
            viewer->controller()->jumpToPage(c.from);
        ASSERT_EQ(chapters.nextMoves + chapters.previousMoves, 0);

        switch (c.move) {
        case Move::JumpToLast:
            viewer->controller()->jumpToPage(doc.pages);
            break;
        case Move::ScrollToEnd: {
            QScrollBar *bar = viewer->pdfView()->verticalScrollBar();
            // Steps of a third of a page view: with a pageStep of 600 the bar moves by 200 a turn.
            // The loop ends below the maximum, and the last setValue after it reaches the end
            // exactly.
            for (int y = bar->value(); y < bar->maximum(); y += bar->pageStep() / 3) {
                bar->setValue(y);
                QCoreApplication::processEvents(); // a turn per step, as a reader's wheel gives
            }
            bar->setValue(bar->maximum());
            break;
        }
        case Move::BackToTwo:
            viewer->controller()->jumpToPage(2);
            break;
        case Move::BackToOne:
            viewer->controller()->jumpToPage(1);
            break;
        case Move::BackToThree:
            viewer->controller()->jumpToPage(3);
            break;
        }
        // For the cases that expect 0 and 0 this holds at once; there the quiet check below is
        // what shows that no move happens.
        ASSERT_TRUE(waitUntil([&] { return chapters.nextMoves >= c.next && chapters.previousMoves >= c.previous; },
                              "the chapter move"));
        EXPECT_TRUE(expectQuiet(
            "another chapter move", [&] { return chapters.nextMoves > c.next || chapters.previousMoves > c.previous; },
            10));
        EXPECT_EQ(chapters.nextMoves, c.next);
        EXPECT_EQ(chapters.previousMoves, c.previous);
        EXPECT_FALSE(viewer->isNavigating());
        // With navigation off the reported page stays 1: after a jump to page 6 the controller
        // says 6 and currentPage() still says 1.
        EXPECT_EQ(viewer->currentPage(), c.host.navigation ? viewer->controller()->pageNumber() : 1)
            << "a question book does not follow the page";
        // Closes the viewer before chapters goes out of scope, since the viewer's functions point
        // into it.
        popRoute();
    }
}

TEST_F(ViewerTest, MovingOnAndBackReopensTheDocumentWhereItWasLeft)
{
    const SeedDocument a = lectureDocument(5, 0), b = lectureDocument(5, 1);
    Host chapters;
    // The host answers a move by changing the url the viewer watches, so the next document arrives
    // the same way as one chosen by hand.
    chapters.onNext = [&] { url = urlOf(b.path); };
    CommonPdfViewer *viewer = nullptr;
    chapters.onPrevious = [&] { url = urlOf(a.path); };
    viewer = pushViewerPage(url, chapters.config());
    url = urlOf(a.path);
    ASSERT_TRUE(waitDocumentReady(viewer, url));

    viewer->controller()->jumpToPage(a.pages);
    // There is no wait here: the move has to be counted by the time jumpToPage returns.
    ASSERT_EQ(chapters.nextMoves, 1);
    ASSERT_TRUE(waitDocumentShown(viewer, urlOf(b.path)));
    // The url changes while the jump is still being handled, yet page 5 must be saved under the
    // first document's address, not the second's.
    EXPECT_EQ(viewer->savedPages().value(urlOf(a.path)), a.pages);
    EXPECT_EQ(viewer->controller()->pageNumber(), 1);
    EXPECT_EQ(viewer->currentPage(), 1);

    ASSERT_TRUE(waitDocumentReady(viewer, urlOf(b.path)));
    // The document opens on page 1, so the test first goes to page 3, which is no move, and then
    // back to 1, which is. One previous move in total shows that opening on page 1 did not count.
    viewer->controller()->jumpToPage(3);
    viewer->controller()->jumpToPage(1);
    ASSERT_EQ(chapters.previousMoves, 1);
    ASSERT_TRUE(waitDocumentShown(viewer, urlOf(a.path)));
    // Back on the last page of the first document, and no move forward again.
    ASSERT_TRUE(waitUntil([&] { return viewer->controller()->pageNumber() == a.pages; }));
    // The first document reopens on page 5, its last. If that counted as reaching the end, the
    // viewer would go straight on to the second document again.
    EXPECT_TRUE(expectQuiet(
        "a move on again from the saved last page",
        [&] { return chapters.nextMoves > 1 || viewer->currentUrl() != urlOf(a.path); }, 200));
    EXPECT_EQ(chapters.nextMoves, 1);
    EXPECT_EQ(viewer->currentUrl(), urlOf(a.path));
    EXPECT_EQ(viewer->currentPage(), a.pages);
}
