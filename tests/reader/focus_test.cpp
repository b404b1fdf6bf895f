// Where the keys are after the pane changes under them, in a real window: a chapter
// move made from the keyboard, and full screen closed again.
#include "../support/test_neighbours.h"
#include "../viewer/viewer_fixture.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "gui/navigator.h"

#include <QApplication>
#include <QPdfView>
#include <QScrollBar>
#include <QTest>

using namespace viewer_test;
using Side = DocumentNeighbours::Side;

namespace {

// Opens document a with b as its next chapter and leaves the keyboard focus on the pages, where
// each test starts.
struct FocusTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    SeedDocument a, b;

    void SetUp() override
    {
        ViewerTest::SetUp();
        a = lectureDocument(6, 0);
        b = lectureDocument(6, 1);
        PdfViewerConfig config;
        config.enableChapterNavigation = true;
        // The first callback says a neighbour exists just for Next while a is open. The second
        // moves there by writing url, which the viewer was given, so the same pane loads b.
        config.neighbours = neighbours([this](Side side) { return side == Side::Next && url() == urlOf(a.path); },
                                       [this](Side) { url = urlOf(b.path); });
        viewer = pushViewerPage(url, config);
        url = urlOf(a.path);
        ASSERT_TRUE(waitDocumentReady(viewer, url));
        host->activateWindow();
        // A widget reports hasFocus() only in the active window, so activation has to come before
        // the focus wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        viewer->pdfView()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the pages to take focus"));
    }
    // Sends the key to whichever widget has the focus, as a real keyboard would, so a focus left
    // in the wrong place makes the test fail.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static QString focusName()
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }
};

} // namespace

TEST_F(FocusTest, TheNextChapterKeepsTheKeys)
{
    // End is what leads to b: nothing in this test writes url itself.
    press(Qt::Key_End);
    ASSERT_TRUE(waitDocumentReady(viewer, urlOf(b.path)));
    ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the next chapter's pages with the keys"))
        << focusName().toStdString();
    // The keys page on through the new document.
    press(Qt::Key_PageDown);
    EXPECT_GT(viewer->pdfView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("ViewerPage")) << "no full screen";
}

TEST_F(FocusTest, LeavingFullScreenGivesThePagesTheKeysBack)
{
    const struct
    {
        const char *how;
        Qt::Key key;
    } cases[] = {{"Escape", Qt::Key_Escape}, {"F11", Qt::Key_F11}};
    // Each round opens full screen with F11 on the pages, so it depends on the focus wait that
    // ends the round before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        press(Qt::Key_F11);
        auto *fs = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent());
        ASSERT_NE(fs, nullptr);
        // press() goes to the focused widget, so the closing key must wait until the focus is
        // inside the full screen page.
        ASSERT_TRUE(
            waitUntil([&] { return fs->isAncestorOf(QApplication::focusWidget()); }, "the keys in full screen"));
        press(c.key);
        ASSERT_TRUE(waitUntil([&] { return !viewer->isFullScreen.get(); }, "full screen closed"));
        ASSERT_TRUE(waitUntil([&] { return viewer->pdfView()->hasFocus(); }, "the pages with the keys again"))
            << focusName().toStdString();
    }
}
