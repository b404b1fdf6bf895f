// The viewer drawn at the three design sizes: a page with its panel, the loading
// state part-way through a download, the full-screen page and the error dialog.
// Each picture is checked for what a reader would miss; with TESSARY_SHOTS_DIR set,
// the pictures are also saved there as PNG.
#include "common/app_providers.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/pdf_pane_states.h"
#include "gui/navigator.h"
#include "viewer_fixture.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

using namespace viewer_test;

namespace {

struct ScreensTest : ViewerTest
{
    QTemporaryDir scratch;
    QString dir;
    ScreenSize saved = adapter().currentSize.get();

    void SetUp() override
    {
        ViewerTest::SetUp();
        dir = qEnvironmentVariable("TESSARY_SHOTS_DIR", scratch.path());
        QDir().mkpath(dir);
        // The lecture screen's mid blue behind the pane, as a host shows it.
        host->setObjectName(QStringLiteral("lecture_like_host"));
        host->setAttribute(Qt::WA_StyledBackground);
        host->setStyleSheet(QStringLiteral("#lecture_like_host { background: #3C6FB0; }"));
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        adapter().currentSize = saved;
    }
    // The document pane's share of the window at this size (the lecture screen gives
    // the viewer the room right of its chapter tree).
    static QSize paneSize(const ScreenSize &size) { return {qRound(size.width * 0.62), qRound(size.height * 0.82)}; }

    QImage shoot(QWidget *widget, const QString &name)
    {
        // The sizes judged after the picture are what the layouts decided.
        flushLayouts();
        const QImage image = widget->grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
        return image;
    }
    static bool inside(QWidget *child, QWidget *area)
    {
        const QRect r(child->mapTo(area, QPoint(0, 0)), child->size());
        return area->rect().contains(r);
    }
};

} // namespace

TEST_F(ScreensTest, ViewerWithAPageLoadingStateFullScreenAndError)
{
    const SeedDocument doc = lectureDocument(5);
    const QString large = devserver::DevServer::largeDocumentPath();
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        adapter().currentSize = size;
        host->resize(paneSize(size));
        const QString tag = QStringLiteral("viewer_%1x%2_").arg(size.width).arg(size.height);

        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        shoot(host.get(), tag + QStringLiteral("empty"));

        // Part-way through the large document: the ring and the percentage.
        PdfFileCache::removeCopies(urlOf(large));
        source = urlOf(large);
        auto *loading = viewer->findChild<PdfLoadingState *>();
        ASSERT_TRUE(waitUntil([&] { return viewer->downloadProgress.get() > 0.15; }, 60000));
        const QImage during = host->grab().toImage();
        during.save(QDir(dir).filePath(tag + QStringLiteral("loading.png")));
        EXPECT_TRUE(loading->isVisible());
        EXPECT_TRUE(loading->text().startsWith(QStringLiteral("正在加载 PDF ("))) << loading->text().toStdString();
        EXPECT_FALSE(loading->ring()->isIndeterminate());
        ASSERT_TRUE(waitDocumentShown(viewer, source, 60000));

        // A page with the floating panel inside the dark area.
        source = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentShown(viewer, source));
        shoot(host.get(), tag + QStringLiteral("page"));
        auto *area = viewer->findChild<QWidget *>(QStringLiteral("pdf_document_area"));
        auto *panel = viewer->findChild<QWidget *>(QStringLiteral("pdf_panel"));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(inside(panel, area));
        const int bar = viewer->pdfView()->verticalScrollBar()->width();
        EXPECT_NEAR(area->width() - panel->geometry().right() - 1, adapter().w(16) + bar, 1);
        EXPECT_NEAR(area->height() - panel->geometry().bottom() - 1, adapter().h(16), 1);
        for (auto *label : panel->findChildren<QLabel *>())
            EXPECT_GE(label->width(), label->sizeHint().width() - 1) << label->text().toStdString();

        // Full screen over the whole window.
        viewer->_toggleFullScreen();
        auto *fs = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent());
        ASSERT_NE(fs, nullptr);
        shoot(host.get(), tag + QStringLiteral("full_screen"));
        auto *box = fs->findChild<QWidget *>(QStringLiteral("pdf_full_screen_box"));
        EXPECT_NEAR(box->width(), host->width() * 0.98, 1);
        EXPECT_NEAR(box->height(), host->height() * 0.98, 1);
        auto *fsPanel = fs->findChild<QWidget *>(QStringLiteral("full_screen_panel"));
        EXPECT_EQ(fsPanel->geometry().top(), 40);
        EXPECT_EQ(fs->width() - fsPanel->geometry().right() - 1, 40);
        // A zoom of its own, so that the viewer taking it back (after a delay) shows.
        fs->zoomIn();
        fs->_exitFullScreen();
        ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(viewer->currentZoom.get(), 1.1); },
                              "the viewer's zoom back from full screen"));

        // The error dialog.
        server.injectFault(serverPath(lectureDocument(1, 3).path), {.httpStatus = 404});
        source = urlOf(lectureDocument(1, 3).path);
        ASSERT_TRUE(waitUntil([&] { return !dialogText().isEmpty(); }));
        shoot(host.get(), tag + QStringLiteral("error"));
        auto *dialog = Navigator::instance().topContent();
        EXPECT_TRUE(host->rect().contains(QRect(dialog->mapTo(host.get(), QPoint()), dialog->size())));
        closeDialogs();
        server.clearFaults();
        popRoute();
    }
}
