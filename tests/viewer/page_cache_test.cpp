// The PDF control's page images: dropped once past a budget, without a flash of
// blank pages and without dropping the pages on screen over and over; keys faster
// than the drawing skip the pages between instead of having each one drawn.
#include "../support/steady.h"
#include "component/pdf_viewer/pdf_pages_view.h"
#include "viewer_fixture.h"

#include <QImage>
#include <QPdfPageRenderer>
#include <QScrollBar>
#include <QTest>

using namespace viewer_test;

namespace {

struct PageCacheTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    PdfPagesView *view = nullptr;
    QPdfPageRenderer *renderer = nullptr;
    int rendered = 0;
    qint64 savedBudget = 0;

    void SetUp() override
    {
        ViewerTest::SetUp();
        savedBudget = PdfPagesView::cacheBudgetBytes();
        viewer = pushViewerPage(url);
        url = urlOf(devserver::DevServer::longDocumentPath()); // many pages
        ASSERT_TRUE(waitDocumentShown(viewer, url, 60000));    // the backend draws it on first request
        view = qobject_cast<PdfPagesView *>(viewer->pdfView());
        ASSERT_NE(view, nullptr);
        renderer = view->findChild<QPdfPageRenderer *>();
        ASSERT_NE(renderer, nullptr) << "the control draws its pages through a renderer of its own";
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, view, [this] { ++rendered; });
        settle();
    }
    void TearDown() override
    {
        PdfPagesView::cacheBudgetBytes() = savedBudget;
        ViewerTest::TearDown();
    }
    // Until no page image has arrived for 400 ms (a busy machine draws slowly).
    void settle()
    {
        EXPECT_TRUE(waitSteady([this] { return QString::number(rendered); }, 400, "page images to stop arriving"));
    }
    QImage screen() const { return view->viewport()->grab().toImage(); }
};

} // namespace

TEST_F(PageCacheTest, DroppedImagesLeaveThePagesOnScreenAsTheyWereUntilDrawnAgain)
{
    const QImage before = screen();
    ASSERT_FALSE(before.isNull());
    const int renderedBefore = rendered;

    view->dropPageImages();
    EXPECT_EQ(screen(), before) << "no blank pages while they are drawn again";

    EXPECT_TRUE(waitUntil([&] { return rendered > renderedBefore; }))
        << "the pages on screen were drawn again: the images were really dropped";
    settle();
    EXPECT_EQ(screen(), before);

    // Scrolling right after a drop shows the new position, not the old picture.
    view->dropPageImages();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 200);
    EXPECT_NE(screen(), before);
}

TEST_F(PageCacheTest, ReadingOnDropsImagesPastTheBudgetButNeverLoops)
{
    PdfPagesView::cacheBudgetBytes() = 1; // every newly drawn page is over it
    for (int page = 2; page <= 10; ++page) {
        viewer->controller()->jumpToPage(page);
        settle();
    }
    EXPECT_GE(view->cacheTrims(), 5);

    // The pages on screen alone are over the budget: they are drawn again once and
    // then left alone.
    const int trims = view->cacheTrims(), renders = rendered;
    EXPECT_TRUE(expectQuiet(
        "another trim or page image", [&] { return view->cacheTrims() != trims || rendered != renders; }, 800));
    EXPECT_EQ(view->cacheTrims(), trims);
    EXPECT_EQ(rendered, renders);
    EXPECT_EQ(viewer->controller()->pageNumber(), 10) << "trimming keeps the reader's place";
}

TEST_F(PageCacheTest, UnderTheBudgetNothingIsDropped)
{
    PdfPagesView::cacheBudgetBytes() = 1LL << 40;
    for (int page = 2; page <= 6; ++page) {
        viewer->controller()->jumpToPage(page);
        settle();
    }
    EXPECT_EQ(view->cacheTrims(), 0);
}

TEST_F(PageCacheTest, KeysFasterThanTheDrawingSkipThePagesBetween)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        int presses;
    };
    const Case cases[] = {{"Right", Qt::Key_Right, 40}, {"Page Down", Qt::Key_PageDown, 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        viewer->controller()->jumpToPage(1);
        settle();
        const int renders = rendered;
        const int barBefore = view->verticalScrollBar()->value();
        const int step = view->verticalScrollBar()->pageStep();
        // Back to back, each followed by a paint (which asks for the pages on
        // screen) but not by a turn of the event loop, so no page asked for can come
        // back between two presses: a held key's repeats while pages take longer to
        // draw than a repeat. (With a turn of the loop each, a busy machine sometimes
        // drew the pages between presses, and then there was nothing to skip.)
        for (int i = 0; i < c.presses; ++i) {
            QTest::keyClick(view, c.key);
            view->viewport()->repaint();
        }
        settle();
        if (c.key == Qt::Key_Right)
            EXPECT_EQ(viewer->controller()->pageNumber(), 1 + c.presses) << "every press counts";
        else
            EXPECT_EQ(view->verticalScrollBar()->value(), barBefore + c.presses * step) << "every press counts";
        // One drawing per press (two pages on screen) was 40 to 80 images here.
        EXPECT_LT(rendered - renders, c.presses / 2) << "pages passed were drawn";
    }
}
