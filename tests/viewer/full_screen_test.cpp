// The full-screen page: opened from the viewer, its own zoom up to 300 %, and the page
// and zoom handed back when it closes.
#include "../support/test_neighbours.h"
#include "common/app_data.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/zoom_panel.h"
#include "component/watermark/watermark_widget.h"
#include "gui/navigator.h"
#include "viewer_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace viewer_test;

namespace {

// Checks that the viewer and the full-screen page over it share one session, and so the same
// document and current page, while each keeps its own zoom range. SetUp opens an eight-page
// document in a viewer whose host counts chapter moves, and open() then goes in through the
// viewer's own buttons. Leaving hands page and zoom back to the viewer, which cuts the zoom to its
// own limit. The page takes its opening zoom and jumps to its starting page a little after it
// opens, so tests that depend on either wait for it first.
struct FullScreenTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;
    SeedDocument doc;
    int nextMoves = 0;
    int previousMoves = 0;

    void SetUp() override
    {
        // The base fixture goes first; the timings, url and route helpers used here come from it.
        ViewerTest::SetUp();
        doc = lectureDocument(8);
        // A lecture host whose neighbours are documents: any move would show up here.
        PdfViewerConfig config;
        config.enableChapterNavigation = true;
        config.neighbours = neighbours([](DocumentNeighbours::Side) { return true; },
                                       [this](DocumentNeighbours::Side side) {
                                           if (side == DocumentNeighbours::Side::Next)
                                               ++nextMoves;
                                           else
                                               ++previousMoves;
                                       });
        viewer = pushViewerPage(url, config);
        url = urlOf(doc.path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // viewer without its document.
        ASSERT_TRUE(waitDocumentReady(viewer, url));
    }
    // Returns void because the ASSERT macros need it. A failed one ends only this helper, and the
    // calling test runs on with the failure recorded. The enabled check matters because click() on
    // a disabled button does nothing, and a lost step would otherwise go unnoticed.
    static void click(QWidget *root, const char *name)
    {
        auto *b = root->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // The named label has to exist under root; the result of the search is used directly.
    static QString label(QWidget *root, const char *name)
    {
        return root->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // Null when the top route is anything but a full-screen page, so tests can tell from it
    // whether opening worked.
    PdfFullScreenPage *page() const { return qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent()); }

    // Opens full screen from the viewer at `startPage` and `startZoomSteps` tenths above 100 %.
    PdfFullScreenPage *open(int startPage, int startZoomSteps)
    {
        // Each click adds 10 %, so 5 steps from 100 % give an opening zoom of 1.5.
        for (int i = 0; i < startZoomSteps; ++i)
            click(viewer, "pdf_zoom_in");
        // This jump happens in the viewer, where chapter moves are live. Starting pages have to
        // stay below 8, the last page, and going back to page 1 or 2 from further on would count
        // as a move too.
        viewer->controller()->jumpToPage(startPage);
        click(viewer, "pdf_fullscreen");
        return page();
    }
};

} // namespace

TEST_F(FullScreenTest, OpensOnTheViewersPageAtOneHundredPercent)
{
    timing->viewer.fullScreenJumpMs = 200; // room to look before the jump
    PdfFullScreenPage *fs = open(7, 5);
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("PdfFullScreenPage"));
    EXPECT_TRUE(viewer->isFullScreen.get());
    EXPECT_EQ(viewer->findChild<QToolButton *>(QStringLiteral("pdf_fullscreen"))->toolTip(),
              QStringLiteral("退出全屏"));
    EXPECT_EQ(fs->pane()->pdfView()->document(), viewer->session()->document()) << "one document for both";
    EXPECT_EQ(fs->initialPage, 7);
    EXPECT_DOUBLE_EQ(fs->initialZoom, 1.5);
    // The viewer's zoom shows until the document has loaded; the pages open at 100 %.
    EXPECT_EQ(label(fs, "full_screen_zoom_label"), QStringLiteral("150%"));
    EXPECT_DOUBLE_EQ(fs->controller()->zoomLevel(), 1.0);
    // The jump to the starting page comes after a delay, so the page number is waited for, not
    // read at once.
    ASSERT_TRUE(waitUntil([&] { return fs->controller()->pageNumber() == 7; }));
    EXPECT_EQ(label(fs, "full_screen_zoom_label"), QStringLiteral("100%"));
    EXPECT_EQ(fs->findChild<QToolButton *>(QStringLiteral("full_screen_fullscreen"))->toolTip(),
              QStringLiteral("退出全屏"));
    EXPECT_EQ(fs->findChild<QToolButton *>(QStringLiteral("full_screen_zoom_in"))->toolTip(), QStringLiteral("放大"));
    EXPECT_EQ(fs->findChild<QToolButton *>(QStringLiteral("full_screen_zoom_out"))->toolTip(), QStringLiteral("缩小"));
}

// Study content carries the exam code full screen too: the watermark covers the
// page over the document and under the zoom panel, which stays clickable.
TEST_F(FullScreenTest, ThePageCarriesTheWatermarkWithTheExamCode)
{
    LoginData record;
    record.token = QStringLiteral("tok-1");
    record.user = QStringLiteral("张三");
    record.examCode = QStringLiteral("EX-2024");
    record.setExpiryToTomorrow();
    // Stored before the page opens, so that its watermark finds a record to read.
    run(record.save(), "the login record stored");
    PdfFullScreenPage *fs = open(1, 0);
    ASSERT_NE(fs, nullptr);
    auto *watermark = fs->findChild<WatermarkWidget *>();
    ASSERT_NE(watermark, nullptr);
    // The watermark gets its record some time after it is made; until then loginData() is empty
    // and must not be dereferenced.
    ASSERT_TRUE(waitUntil([&] { return watermark->loginData().has_value(); }, "the watermark's login record"));
    EXPECT_EQ(watermark->loginData()->examCode, QStringLiteral("EX-2024"));
    EXPECT_TRUE(watermark->isVisible());
    EXPECT_EQ(watermark->geometry(), fs->rect());
    // Clicks and wheel turns pass through to the widgets beneath, although the watermark covers
    // the whole page.
    EXPECT_TRUE(watermark->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Stacking among the pane's own children: the document box, the watermark, the panel.
    const QObjectList &layers = fs->pane()->children();
    const auto *panel = fs->findChild<ZoomPanel *>();
    const auto *box = fs->findChild<QWidget *>(QStringLiteral("pdf_full_screen_box"));
    ASSERT_TRUE(panel && box);
    // Siblings later in the child list are drawn above earlier ones, and raise() and lower()
    // reorder that list, so comparing indexes compares the stacking.
    EXPECT_LT(layers.indexOf(box), layers.indexOf(watermark));
    EXPECT_LT(layers.indexOf(watermark), layers.indexOf(panel));
    LoginData::clear();
}

TEST_F(FullScreenTest, OpeningOnPageOneStaysThere)
{
    PdfFullScreenPage *fs = open(1, 0);
    // Watches until after the delayed opening jump would have run. A check made right after
    // opening would pass even if that jump then went to a wrong page.
    EXPECT_TRUE(expectQuiet(
        "a move off page one", [&] { return fs->controller()->pageNumber() != 1 || fs->currentPage() != 1; },
        timings().viewer.fullScreenJumpMs + 40));
    EXPECT_EQ(fs->controller()->pageNumber(), 1);
    EXPECT_EQ(fs->currentPage(), 1);
}

TEST_F(FullScreenTest, ItsZoomGoesFromOneHundredToThreeHundredPercent)
{
    // Opened from 110 %: the label turns to 100 % once the page has taken its opening
    // zoom, which a click before it would be overwritten by.
    PdfFullScreenPage *fs = open(1, 1);
    ASSERT_TRUE(waitUntil([&] { return label(fs, "full_screen_zoom_label") == QStringLiteral("100%"); },
                          "the page's opening zoom of 100 %"));
    // Twenty clicks lead from 100 % to 300 %, for example step 7 to 170 %. The loop breaks there
    // because click() fails on the zoom-in button once it is disabled; the bound of 22 only gives
    // some slack.
    for (int step = 1; step <= 22; ++step) {
        click(fs, "full_screen_zoom_in");
        const int percent = qMin(100 + 10 * step, 300);
        EXPECT_EQ(label(fs, "full_screen_zoom_label"), QStringLiteral("%1%").arg(percent));
        EXPECT_EQ(fs->findChild<QToolButton *>(QStringLiteral("full_screen_zoom_in"))->isEnabled(), percent < 300);
        if (percent == 300)
            break;
    }
    click(fs, "full_screen_zoom_reset");
    EXPECT_EQ(label(fs, "full_screen_zoom_label"), QStringLiteral("100%"));
    // 100 % is the lower limit in full screen, so after a reset there is nothing to zoom out to.
    EXPECT_FALSE(fs->findChild<QToolButton *>(QStringLiteral("full_screen_zoom_out"))->isEnabled());
}

TEST_F(FullScreenTest, LeavingHandsPageAndZoomBack)
{
    const struct
    {
        const char *how;
        // The back request is expected to return false although the page does close: the page
        // takes the request itself and leaves by its own exit, which hands page and zoom over.
        std::function<void(PdfFullScreenPage *)> leave;
    } cases[] = {
        {"exit button", [](PdfFullScreenPage *fs) { click(fs, "full_screen_fullscreen"); }},
        {"escape key", [](PdfFullScreenPage *fs) { QTest::keyClick(fs, Qt::Key_Escape); }},
        {"back that asks first", [](PdfFullScreenPage *) { EXPECT_FALSE(Navigator::instance().maybePop()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The case before left the viewer at 190 %, so every round starts again from 100 %.
        click(viewer, "pdf_zoom_reset");
        PdfFullScreenPage *fs = open(3, 0);
        // Reading on before the delayed opening jump has run would let that jump pull the page
        // back to 3.
        ASSERT_TRUE(waitUntil([&] { return fs->controller()->pageNumber() == 3; }));
        // Read on to the last page at 300 %.
        fs->controller()->jumpToPage(doc.pages);
        for (int i = 0; i < 20; ++i)
            click(fs, "full_screen_zoom_in");
        // The viewer's page follows while full screen is still open, not only on leaving.
        EXPECT_EQ(viewer->currentPage(), doc.pages);

        QPointer<PdfFullScreenPage> gone(fs);
        c.leave(fs);
        // Objects released with deleteLater() go when control returns to the event loop. Sending
        // those events by hand deletes the page now, so the QPointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
        EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("ViewerPage"));
        EXPECT_FALSE(viewer->isFullScreen.get());
        // The pane's own limit holds whatever full screen reached.
        ASSERT_TRUE(waitUntil([&] { return viewer->currentZoom.get() == 2.0; }, "the zoom back from full screen"));
        EXPECT_EQ(viewer->controller()->pageNumber(), doc.pages);
        EXPECT_EQ(label(viewer, "pdf_zoom_label"), QStringLiteral("200%"));
        EXPECT_FALSE(viewer->findChild<QToolButton *>(QStringLiteral("pdf_zoom_in"))->isEnabled());
        // One step down from 300 % would show 290 %. Getting 190 % shows that the zoom itself was
        // cut to 200 %, not just its label.
        click(viewer, "pdf_zoom_out");
        EXPECT_EQ(label(viewer, "pdf_zoom_label"), QStringLiteral("190%"));
        // Reading to the end in full screen is no chapter move, nor is coming back there.
        EXPECT_EQ(nextMoves, 0);
        EXPECT_EQ(previousMoves, 0);
    }
}

TEST_F(FullScreenTest, TheToggleClosesAnOpenFullScreenPage)
{
    PdfFullScreenPage *fs = open(3, 0);
    ASSERT_NE(fs, nullptr);
    // With full screen already open, the toggle has to close that page and not put a second one on
    // top.
    viewer->_toggleFullScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer->isFullScreen.get());
    EXPECT_EQ(Navigator::instance().topName(), QStringLiteral("ViewerPage"));
}

TEST_F(FullScreenTest, ThePageReportsEachPageAndExitsOnce)
{
    QList<std::pair<int, double>> exits;
    // Built directly, without the navigator, so the exit callback is the only thing told about
    // leaving and its calls can be counted.
    auto *fs = new PdfFullScreenPage(viewer->session(), 3, 1.2, Qt::darkGray, [&](int p, double z) {
        exits.append({p, z});
    });
    fs->resize(1280, 720);
    fs->show();
    ASSERT_TRUE(waitUntil([&] { return fs->controller()->pageNumber() == 3; }));
    fs->controller()->jumpToPage(5);
    // The page opens at 100 % whatever zoom it was given, so two steps up make 1.2. Counting on
    // from the 1.2 passed in would give 1.4.
    fs->zoomIn();
    fs->zoomIn();
    EXPECT_EQ(viewer->session()->shownPage.get(), 5) << "the session follows the page in full screen";
    EXPECT_EQ(viewer->currentPage(), 5);
    fs->_exitFullScreen();
    // A second exit must be ignored, or the page and zoom would be handed back twice.
    fs->_exitFullScreen();
    ASSERT_EQ(exits.size(), 1);
    EXPECT_EQ(exits.first().first, 5);
    EXPECT_DOUBLE_EQ(exits.first().second, 1.2);
    // The page was never given to the navigator or a parent, so the test owns it.
    delete fs;
}
