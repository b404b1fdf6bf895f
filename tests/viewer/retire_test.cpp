// A document the reader has moved away from: the pane's control takes the next one at
// once, but a page it is still drawing of the old one is not waited for (letting go
// of its document would wait for it); its renderer goes with that document once the
// page is in, and at once when it draws nothing or when the viewer itself goes.
#include "../support/steady.h"
#include "component/pdf_viewer/pdf_pages_view.h"
#include "viewer_fixture.h"

#include <QPdfDocument>
#include <QPdfPageRenderer>

using namespace viewer_test;

namespace {

struct RetireTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    QPointer<PdfPagesView> old;
    QPointer<QPdfDocument> oldDocument;
    QPointer<QPdfPageRenderer> renderer;
    int rendered = 0;

    void SetUp() override
    {
        ViewerTest::SetUp();
        viewer = pushViewerPage(url);
        url = urlOf(devserver::DevServer::longDocumentPath());
        ASSERT_TRUE(waitDocumentShown(viewer, url, 60000)); // the backend draws it on first request
        old = qobject_cast<PdfPagesView *>(viewer->pdfView());
        ASSERT_NE(old, nullptr);
        oldDocument = old->document();
        renderer = old->findChild<QPdfPageRenderer *>();
        ASSERT_NE(renderer, nullptr);
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, renderer, [this] { ++rendered; });
        // (It may be drawn before the count above starts: the control's images tell.)
        ASSERT_TRUE(waitUntil([this] { return old->heldImageBytes() > 0; }, "the first page drawn"));
        // Whatever was asked for comes in before the case starts (a busy machine draws slowly).
        ASSERT_TRUE(waitSteady([this] { return QString::number(rendered); }, 400, "page images to stop arriving"));
    }
    // Pages drawn again from now on: the control asks for them when it paints.
    void startDrawing()
    {
        old->dropPageImages();
        old->viewport()->repaint();
    }
    void chooseAnother() { url = urlOf(lectureDocument().path); }
    static bool gone(const QPointer<PdfPagesView> &view)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.isNull();
    }
};

} // namespace

TEST_F(RetireTest, ThePageBeingDrawnIsNotWaitedForAndItsRendererGoesWithTheDocumentOnceItIsIn)
{
    const int before = rendered;
    startDrawing();
    chooseAnother();

    ASSERT_FALSE(old.isNull());
    EXPECT_EQ(viewer->pdfView(), old.data()) << "one control for each document in turn";
    ASSERT_FALSE(renderer.isNull());
    EXPECT_NE(old->findChild<QPdfPageRenderer *>(), renderer.data()) << "a renderer of its own for the next";
    EXPECT_EQ(old->retiringRenderers(), 1);
    EXPECT_FALSE(oldDocument.isNull()) << "the page being drawn was waited for";

    EXPECT_TRUE(waitUntil([&] { return renderer.isNull() && oldDocument.isNull(); },
                          "the old renderer to go with its document"));
    EXPECT_GT(rendered, before) << "it went once its page was in";
    EXPECT_TRUE(waitIdle(viewer));
    EXPECT_EQ(viewer->pdfView(), old.data());
}

TEST_F(RetireTest, AControlThatDrawsNothingLetsGoOfItsDocumentAtOnce)
{
    chooseAnother();

    EXPECT_TRUE(oldDocument.isNull()) << "nothing in hand: the document goes at once";
    EXPECT_FALSE(renderer.isNull()) << "and the renderer stays for the next document";
    if (old) {
        EXPECT_EQ(old->retiringRenderers(), 0);
    }
    EXPECT_TRUE(waitIdle(viewer));
}

TEST_F(RetireTest, TheViewerClosedWhileARendererIsGoingTakesItAndItsDocumentAlong)
{
    startDrawing();
    chooseAnother();
    ASSERT_FALSE(renderer.isNull());

    popRoute(); // the viewer goes while the old renderer still has a page in hand
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(renderer.isNull());
    EXPECT_TRUE(oldDocument.isNull());
    EXPECT_TRUE(waitLoadsEnded());
}
