// The control of a document the reader has moved away from: it leaves the pane at
// once, but a page it is still drawing is not waited for (letting go of its document
// would wait for it); it goes with its document once the page is in, and at once
// when it draws nothing or when the viewer itself goes.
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
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, old, [this] { ++rendered; });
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

TEST_F(RetireTest, ThePageBeingDrawnIsNotWaitedForAndTheControlGoesWithItsDocumentOnceItIsIn)
{
    const int before = rendered;
    startDrawing();
    chooseAnother();

    ASSERT_FALSE(old.isNull());
    EXPECT_NE(viewer->pdfView(), old.data());
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(old->parent(), nullptr) << "out of the pane at once";
    EXPECT_EQ(old->document(), oldDocument.data()) << "the page being drawn was waited for";

    EXPECT_TRUE(waitUntil([&] { return gone(old); }, "the old control to go"));
    EXPECT_GT(rendered, before) << "it went once its page was in";
    EXPECT_TRUE(oldDocument.isNull()) << "its document went with it";
    EXPECT_TRUE(waitIdle(viewer));
}

TEST_F(RetireTest, AControlThatDrawsNothingLetsGoOfItsDocumentAtOnce)
{
    chooseAnother();

    if (old) {
        EXPECT_EQ(old->document(), nullptr);
        EXPECT_FALSE(old->isVisible());
    }
    EXPECT_TRUE(waitUntil([&] { return gone(old) && oldDocument.isNull(); }, "the old control and its document"));
    EXPECT_TRUE(waitIdle(viewer));
}

TEST_F(RetireTest, TheViewerClosedWhileAControlIsGoingTakesItAndItsDocumentAlong)
{
    startDrawing();
    chooseAnother();
    ASSERT_FALSE(old.isNull());

    popRoute(); // the viewer goes while the old control still has a page in hand
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldDocument.isNull());
    EXPECT_TRUE(waitLoadsEnded());
}
