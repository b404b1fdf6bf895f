// The viewer's floating panel: zoom steps and bounds, reset, tooltips.
#include "component/pdf_viewer/zoom_panel.h"
#include "viewer_fixture.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QLabel>
#include <QToolButton>

using namespace viewer_test;

namespace {

// Each case starts with one viewer whose document is ready, because zooming before that changes
// nothing (see ZoomWaitsForALoadedDocument).
struct ZoomTest : ViewerTest
{
    CommonPdfViewer *viewer = nullptr;

    void SetUp() override
    {
        ViewerTest::SetUp();
        viewer = pushViewerPage(url);
        url = urlOf(lectureDocument(5).path);
        ASSERT_TRUE(waitDocumentReady(viewer, url));
    }
    QToolButton *button(const char *name) const { return viewer->findChild<QToolButton *>(QString::fromLatin1(name)); }
    QString label() const { return viewer->findChild<QLabel *>(QStringLiteral("pdf_zoom_label"))->text(); }
    void click(const char *name)
    {
        QToolButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        // A disabled button is passed over without failing, so a test can go on clicking beyond a
        // bound and check that nothing moves.
        if (b->isEnabled())
            b->click();
    }
    // The pane's real scale, which need not be 1.0 when the label says 100%. The tests therefore
    // read it once as a base and compare later values in proportion to it.
    double factor() const { return viewer->pdfView()->zoomFactor(); }
};

} // namespace

TEST_F(ZoomTest, ZoomInStepsByTenPercentUpToTwoHundred)
{
    const double base = factor();
    EXPECT_EQ(label(), QStringLiteral("100%"));
    EXPECT_FALSE(button("pdf_zoom_out")->isEnabled());
    // Ten clicks reach the bound and two more try to pass it: step 3 expects 130%, step 10 expects
    // 200% with the button disabled, and steps 11 and 12 stay there.
    for (int step = 1; step <= 12; ++step) {
        click("pdf_zoom_in");
        const int percent = qMin(100 + 10 * step, 200);
        SCOPED_TRACE(percent);
        EXPECT_EQ(label(), QStringLiteral("%1%").arg(percent));
        EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), percent / 100.0);
        EXPECT_NEAR(factor(), base * percent / 100.0, 1e-9);
        EXPECT_EQ(button("pdf_zoom_in")->isEnabled(), percent < 200);
        EXPECT_TRUE(button("pdf_zoom_out")->isEnabled());
    }
    // Starts from the 200% left by the loop above: step 4 expects 160%, step 10 expects 100%, and
    // the last two clicks find zoom-out disabled.
    for (int step = 1; step <= 12; ++step) {
        click("pdf_zoom_out");
        const int percent = qMax(200 - 10 * step, 100);
        SCOPED_TRACE(percent);
        EXPECT_EQ(label(), QStringLiteral("%1%").arg(percent));
        EXPECT_NEAR(factor(), base * percent / 100.0, 1e-9);
        EXPECT_EQ(button("pdf_zoom_out")->isEnabled(), percent > 100);
        EXPECT_TRUE(button("pdf_zoom_in")->isEnabled());
    }
}

TEST_F(ZoomTest, ResetReturnsToOneHundredPercent)
{
    const double base = factor();
    for (int i = 0; i < 4; ++i)
        click("pdf_zoom_in");
    // Makes sure there is a zoom to undo; otherwise a reset that did nothing would pass.
    ASSERT_EQ(label(), QStringLiteral("140%"));
    click("pdf_zoom_reset");
    EXPECT_EQ(label(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 1.0);
    EXPECT_NEAR(factor(), base, 1e-9);
}

TEST_F(ZoomTest, ANewDocumentStartsAtOneHundredPercent)
{
    click("pdf_zoom_in");
    click("pdf_zoom_in");
    url = urlOf(lectureDocument(5, 1).path);
    // Checked before any wait: the zoom must drop from 1.2 as soon as the address changes, not
    // when the new document arrives.
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 1.0);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    EXPECT_EQ(label(), QStringLiteral("100%"));
}

TEST_F(ZoomTest, ZoomingKeepsTheReaderOnTheirPage)
{
    viewer->controller()->jumpToPage(4);
    ASSERT_EQ(viewer->controller()->pageNumber(), 4);
    // Ten steps cover the whole range up to 200%, and the next loop comes back down. The page is
    // checked after each click, since every change of scale moves the pages under the scroll
    // position and a slip at one step could be hidden by a later one.
    for (int i = 0; i < 10; ++i) {
        click("pdf_zoom_in");
        EXPECT_EQ(viewer->controller()->pageNumber(), 4) << label().toStdString();
    }
    for (int i = 0; i < 10; ++i) {
        click("pdf_zoom_out");
        EXPECT_EQ(viewer->controller()->pageNumber(), 4) << label().toStdString();
    }
}

TEST_F(ZoomTest, TheButtonsSayWhatTheyDo)
{
    // The two zoom tips name the bounds, 200% and 100%, so a change to the bounds tested above
    // needs these texts changed too.
    const struct
    {
        const char *name;
        QString tip;
    } cases[] = {
        {"pdf_fullscreen", QStringLiteral("全屏")},
        {"pdf_zoom_in", QStringLiteral("放大 (最大 200%)")},
        {"pdf_zoom_out", QStringLiteral("缩小 (最小 100%)")},
        {"pdf_zoom_reset", QStringLiteral("重置缩放")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(button(c.name)->toolTip(), c.tip) << c.name;
    EXPECT_TRUE(viewer->findChild<QWidget *>(QStringLiteral("pdf_panel"))->isVisible());
}

// Built on ViewerTest because url is never set here, so the viewer has no document. The handlers
// are called directly, past the buttons, so they themselves must refuse to zoom or to open full
// screen.
TEST_F(ViewerTest, ZoomWaitsForALoadedDocument)
{
    CommonPdfViewer *viewer = pushViewerPage(url);
    viewer->_handleZoom(true);
    viewer->_resetZoom();
    EXPECT_DOUBLE_EQ(viewer->currentZoom.get(), 1.0);
    viewer->_toggleFullScreen();
    EXPECT_FALSE(viewer->isFullScreen.get());
}

// Needs no viewer, as percentText and step work on plain numbers. Simple truncation would fail
// here: 2.3 * 100 is 229.99999999999997 in binary and would read 229%. Rounding to the nearest
// percent would fail too, as 2.999 must read 299%.
TEST(ZoomPanelText, PercentIsTruncatedWithoutBinaryFractionSlips)
{
    // Every tenth from 1.0 to 3.0, reached by repeated steps up and down.
    double up = 1.0;
    for (int tenth = 10; tenth <= 30; ++tenth) {
        EXPECT_EQ(ZoomPanel::percentText(up), QStringLiteral("%1%").arg(tenth * 10));
        // Each result feeds the next step, so errors from adding 0.1 would pile up over the twenty
        // steps if step let them.
        up = ZoomPanel::step(up, 0.1, 3.0);
    }
    double down = 3.0;
    for (int tenth = 30; tenth >= 10; --tenth) {
        EXPECT_EQ(ZoomPanel::percentText(down), QStringLiteral("%1%").arg(tenth * 10));
        down = ZoomPanel::step(down, -0.1, 3.0);
    }
    EXPECT_EQ(ZoomPanel::percentText(1.234), QStringLiteral("123%"));
    EXPECT_EQ(ZoomPanel::percentText(2.999), QStringLiteral("299%"));
    // A zoom brought back from full screen above the viewer's bound clamps on the next step.
    EXPECT_DOUBLE_EQ(ZoomPanel::step(3.0, -0.1, 2.0), 2.0);
    // Stepping up from above the bound also comes down to it: 3.1 is clamped to 2.0, just as 2.9
    // is in the step down.
    EXPECT_DOUBLE_EQ(ZoomPanel::step(3.0, 0.1, 2.0), 2.0);
}
