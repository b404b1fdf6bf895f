// The document the reader has moved away from: the pane's one control shows the next
// one at once, but a page still being drawn of the old one is not waited for (letting
// go of its document would wait for it); the old document goes with its renderer
// once the page is in, at once when nothing is in hand, and with the viewer when the
// viewer itself goes first.
#include "../support/steady.h"
#include "component/pdf_viewer/pdf_pages_view.h"
#include "viewer_fixture.h"

#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPointer>

using namespace viewer_test;

namespace {

struct RetireTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    QPointer<PdfPagesView> view;
    QPointer<QPdfDocument> oldDocument;
    QPointer<QPdfPageRenderer> renderer;
    int rendered = 0;

    void SetUp() override
    {
        ViewerTest::SetUp();
        viewer = pushViewerPage(url);
        url = urlOf(devserver::DevServer::longDocumentPath());
        ASSERT_TRUE(waitDocumentShown(viewer, url, 60000)); // the backend draws it on first request
        view = viewer->pdfView();
        ASSERT_NE(view, nullptr);
        oldDocument = view->document();
        renderer = view->findChild<QPdfPageRenderer *>();
        ASSERT_NE(renderer, nullptr);
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, renderer, [this] { ++rendered; });
        ASSERT_TRUE(waitUntil([this] { return view->heldImageBytes() > 0; }, "the first page drawn"));
        // Whatever was asked for comes in before the case starts (a busy machine draws slowly).
        ASSERT_TRUE(waitSteady([this] { return QString::number(rendered); }, 400, "page images to stop arriving"));
    }
    // Pages drawn again from now on: the control asks for them when it paints.
    void startDrawing()
    {
        view->dropPageImages();
        view->viewport()->repaint();
    }
    void chooseAnother() { url = urlOf(lectureDocument().path); }
    static bool gone(const QPointer<QPdfDocument> &doc)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return doc.isNull();
    }
};

} // namespace

TEST_F(RetireTest, ThePageBeingDrawnIsNotWaitedForAndTheDocumentGoesWithItsRendererOnceItIsIn)
{
    const int before = rendered;
    startDrawing();
    chooseAnother();

    EXPECT_EQ(viewer->pdfView(), view.data()) << "one control for every document";
    EXPECT_NE(view->document(), oldDocument.data());
    ASSERT_FALSE(renderer.isNull());
    EXPECT_EQ(renderer->parent(), nullptr) << "the old renderer left the control at once";
    EXPECT_FALSE(oldDocument.isNull()) << "the page being drawn was waited for";
    EXPECT_EQ(view->retiringRenderers(), 1);

    EXPECT_TRUE(waitUntil([&] { return gone(oldDocument); }, "the old document to go"));
    EXPECT_GT(rendered, before) << "it went once its page was in";
    EXPECT_TRUE(renderer.isNull()) << "with its renderer";
    EXPECT_TRUE(waitDocumentShown(viewer, url));
    EXPECT_TRUE(waitIdle(viewer));
}

TEST_F(RetireTest, ADocumentWithNothingInHandGoesAtOnce)
{
    chooseAnother();

    EXPECT_TRUE(gone(oldDocument));
    EXPECT_FALSE(renderer.isNull()) << "the control keeps its renderer for the next document";
    EXPECT_EQ(view->retiringRenderers(), 0);
    EXPECT_TRUE(waitDocumentShown(viewer, url));
    EXPECT_TRUE(waitIdle(viewer));
}

TEST_F(RetireTest, TheViewerClosedWhileADocumentIsGoingTakesItAndItsRendererAlong)
{
    startDrawing();
    chooseAnother();
    ASSERT_FALSE(oldDocument.isNull());

    popRoute(); // the viewer goes while the old renderer still has a page in hand
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(oldDocument.isNull());
    EXPECT_TRUE(renderer.isNull());
    EXPECT_TRUE(waitLoadsEnded());
}
