// A document of very many pages: opened off the window's thread, laid out without
// reading every page's size (seconds and some KiB of the PDF library's memory per page
// for 200,000 pages), and still read to its last page. The layout itself: pages whose
// size is not read yet stand as large as the first, and those below move once it is.
#include "component/pdf_viewer/pdf_page_layout.h"
#include "component/pdf_viewer/pdf_page_sizes.h"
#include "component/pdf_viewer/pdf_pages_view.h"
#include "viewer_fixture.h"

using namespace viewer_test;

TEST_F(ViewerTest, TwoHundredThousandPagesOpenOffTheWindowsThreadAndReadToTheLast)
{
    constexpr int kPages = 200'000;
    CommonPdfViewer *viewer = pushViewerPage(url);
    // Seen the moment the plain copy is there: opening the document is still to come.
    int openWithTheCopy = -1;
    onChange(viewer->isLoading, viewer, [&] {
        if (!viewer->isLoading.get() && openWithTheCopy < 0)
            openWithTheCopy = viewer->isDocumentLoaded() ? 1 : 0;
    });
    url = urlOf(devserver::DevServer::benchSmallPagesPath(kPages));
    ASSERT_TRUE(waitDocumentShown(viewer, url, 60000)); // the backend writes it on first request
    EXPECT_EQ(openWithTheCopy, 0) << "the document was opened on the window's thread";

    PdfPagesView *view = viewer->pdfView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pageCount(), kPages);
    EXPECT_EQ(viewer->controller()->pageCount(), kPages);
    ASSERT_TRUE(waitUntil([&] { return view->isLaidOut(); }, "the pages laid out", 30000));
    EXPECT_LE(view->measuredPages(), PdfPageSizes::kMeasuredPages) << "every page's size was read";

    int lastDrawn = 0;
    QObject::connect(view, &PdfPagesView::pageDrawn, view, [&](int page) { lastDrawn += page == kPages - 1 ? 1 : 0; });
    viewer->controller()->jumpToPage(kPages);
    EXPECT_TRUE(waitUntil([&] { return viewer->controller()->pageNumber() == kPages; }, "the last page"));
    EXPECT_TRUE(waitUntil([&] { return lastDrawn > 0; }, "the last page drawn"));
    EXPECT_TRUE(view->pageRectInViewport(kPages - 1).intersects(QRectF(view->viewport()->rect())));
    EXPECT_LE(view->measuredPages(), PdfPageSizes::kMeasuredPages + 16) << "only the pages shown were measured";
}

TEST(PdfPageLayout, PagesNotReadYetStandAsTheFirstAndThoseBelowMoveOnceTheyAre)
{
    PdfPageLayout layout;
    layout.setMargins(QMargins(6, 6, 6, 6));
    layout.setSpacing(4);
    layout.setScale(2);
    layout.reset(4, QSizeF(100, 50)); // 200 x 100 pixels each
    EXPECT_EQ(layout.knownCount(), 1);
    EXPECT_EQ(layout.pageRect(2, 0), QRect(6, 6 + 2 * 104, 200, 100));
    EXPECT_EQ(layout.documentSize(), QSize(212, 6 + 4 * 100 + 3 * 4 + 6));

    EXPECT_FALSE(layout.setPointSize(1, QSizeF(100, 50))) << "as laid out already";
    EXPECT_TRUE(layout.setPointSize(1, QSizeF(50, 100)));
    layout.update();
    EXPECT_EQ(layout.knownCount(), 2);
    EXPECT_EQ(layout.pageRect(1, 0), QRect(56, 110, 100, 200)) << "narrower: centred";
    EXPECT_EQ(layout.pageRect(2, 0).top(), 110 + 200 + 4);
    EXPECT_EQ(layout.pageRect(0, 400).left(), 6 + (400 - 12 - 200) / 2) << "in a wider view, centred in it";

    struct Case
    {
        const char *name;
        int top, bottom, first, last;
    };
    const Case cases[] = {
        {"the top margin only", 0, 6, 0, -1},
        {"within the first page", 10, 50, 0, 0},
        {"the gap after the first page", 106, 110, 0, -1},
        {"across three pages", 50, 320, 0, 2},
        {"the last page to the end", 500, 2000, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [first, last] = layout.pagesIn(c.top, c.bottom);
        if (c.last < 0) {
            EXPECT_LT(last, first);
        } else {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    EXPECT_EQ(layout.pageAt(0), 0);
    EXPECT_EQ(layout.pageAt(108), 0) << "a gap belongs to the page above";
    EXPECT_EQ(layout.pageAt(10'000), 3);
}
