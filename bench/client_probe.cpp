// One measured process for the memory and idle figures, started by client_bench.
//
//   client_probe home  [--settle-ms N] [--idle-ms N]
//       The client as main() starts it, with a stored login (TESSARY_BENCH_TOKEN and
//       the student's fields in the environment) and TESSARY_BENCH_ORIGIN as the
//       backend: launch screen, token check, home frame with the watermark.
//   client_probe empty WIDTHxHEIGHT [--settle-ms N] [--idle-ms N]
//       The anchor: an empty Qt Widgets window of that size.
//   client_probe lecture [--pane lecture|window] [--last-page N] [--settle-ms N]
//       After the home frame, the document viewer opens TESSARY_BENCH_LECTURE_URL
//       and is paged through to the last page, each page drawn; then the peak. The
//       viewer is as large as the lecture screen's document pane (adaptive width
//       820 less its spacing, 90 % of the window's height), or fills the window.
//       --last-page stops early (to see whether memory grows with the pages read).
//   client_probe fullscreen WIDTHxHEIGHT [--key-interval-ms N] [--settle-ms N]
//       After the home frame, the window takes that size, the document viewer opens
//       TESSARY_BENCH_LECTURE_URL in the lecture screen's pane, goes full screen (the full-screen page over the
//       whole window) and is paged through with the Right key to the last page: a
//       key every N ms (a held key repeats about every 33 ms), or with 0 as fast as
//       the event loop takes them, nothing waited for in between. Then the peak.
//
// After the settle time it prints the peak and current resident memory, then the
// processor time and the paint events of an idle stretch of event loop.
#include "app/app_window.h"
#include "app/home/view.h"
#include "common/app_data.h"
#include "common/app_providers.h"
#include "common/config_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "component/watermark/watermark_widget.h"
#include "deploy_settings.h"
#include "gui/fonts.h"
#include "gui/navigator.h"
#include "home_start.h"
#include "probe_util.h"
#include "startup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

using bench::fail;

void measure(int settleMs, int idleMs)
{
    bench::pump(settleMs);
    std::printf("memory hwm_kib=%lld rss_kib=%lld\n", bench::statusKib("VmHWM:"), bench::statusKib("VmRSS:"));

    bench::PaintCounter paints;
    qApp->installEventFilter(&paints);
    QElapsedTimer wall;
    const double cpuBefore = bench::processCpuMs();
    wall.start();
    bench::pump(idleMs);
    const double cpuMs = bench::processCpuMs() - cpuBefore;
    const qint64 wallMs = wall.elapsed();
    qApp->removeEventFilter(&paints);

    QList<std::pair<int, QString>> busiest;
    for (auto it = paints.perWidget.cbegin(); it != paints.perWidget.cend(); ++it)
        busiest.append({it.value(), it.key()});
    std::sort(busiest.begin(), busiest.end(), std::greater<>());
    QStringList top;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, busiest.size()); ++i)
        top << QStringLiteral("%1:%2").arg(busiest[i].second).arg(busiest[i].first);
    std::printf("idle cpu_ms=%.1f wall_ms=%lld paints=%d widgets=%s\n", cpuMs, wallMs, paints.total,
                qPrintable(top.isEmpty() ? QStringLiteral("-") : top.join(QLatin1Char(','))));
    std::fflush(stdout);
}

// As large as the lecture screen's document pane: adaptive width 820 less its
// spacing, 90 % of the window's height.
void placeInLecturePane(QWidget *viewer, const QSize &window)
{
    constexpr double kPaneWidth = 820, kPaneSpacing = 16; // design units
    const int spacing = adapter().w(kPaneSpacing);
    viewer->setGeometry(spacing, spacing, adapter().w(kPaneWidth) - 2 * spacing,
                        qRound(window.height() * 0.9) - 2 * spacing);
}

// Opens the lecture in the viewer as a screen of the window and pages through it.
void readLecture(bool lecturePane, int lastPage, int settleMs)
{
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;
    Navigator::instance().push([&] {
        auto *screen = new QWidget;
        viewer = new CommonPdfViewer(PdfViewerConfig{&source}, screen);
        if (lecturePane) {
            placeInLecturePane(viewer, Navigator::instance().host()->size());
        } else {
            auto *fill = new QVBoxLayout(screen);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(viewer);
        }
        return screen;
    });
    bench::pump(50);
    if (!viewer)
        fail("the viewer did not open");
    std::printf("before-lecture hwm_kib=%lld rss_kib=%lld\n", bench::statusKib("VmHWM:"), bench::statusKib("VmRSS:"));
    bool loaded = false;
    QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    source = qEnvironmentVariable("TESSARY_BENCH_LECTURE_URL");
    if (!bench::pumpUntil([&] { return loaded; }, 120000))
        fail("the lecture did not open");
    const double openMs = timer.nsecsElapsed() / 1e6;
    bench::pump(500);
    const qint64 openPeak = bench::statusKib("VmHWM:"), openRss = bench::statusKib("VmRSS:");
    PdfViewController *pages = viewer->controller();
    const int count = lastPage > 0 ? std::min(lastPage, pages->pageCount()) : pages->pageCount();
    QWidget *surface = viewer->pdfView() ? viewer->pdfView()->viewport() : nullptr;
    if (count < 1 || !surface)
        fail("the lecture has no pages on show");
    bench::PaintCounter paints;
    surface->installEventFilter(&paints);
    timer.restart();
    for (int page = 1; page <= count; ++page) {
        const int before = paints.total;
        pages->jumpToPage(page);
        // The page is drawn (and drawn again once its picture is rendered).
        bench::pumpUntil([&] { return paints.total > before; }, 2000);
        bench::pump(5);
    }
    surface->removeEventFilter(&paints);
    std::printf(
        "lecture pane=%dx%d pages=%d last=%d open_ms=%.0f read_ms=%lld paints=%d open_hwm_kib=%lld open_rss_kib=%lld\n",
        viewer->width(), viewer->height(), count, pages->pageNumber(), openMs, timer.elapsed(), paints.total, openPeak,
        openRss);
    bench::pump(settleMs);
    std::printf("memory hwm_kib=%lld rss_kib=%lld\n", bench::statusKib("VmHWM:"), bench::statusKib("VmRSS:"));
    std::fflush(stdout);
}

// Opens the lecture in the viewer, goes full screen and pages through with the keys.
void pageThroughFullScreen(QWidget *window, const QSize &size, int keyIntervalMs, int settleMs)
{
    window->resize(size);
    bench::pump(50);
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;
    Navigator::instance().push([&] {
        auto *screen = new QWidget;
        viewer = new CommonPdfViewer(PdfViewerConfig{&source}, screen);
        placeInLecturePane(viewer, size);
        return screen;
    });
    bench::pump(50);
    if (!viewer)
        fail("the viewer did not open");
    bool loaded = false;
    QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] { loaded = true; });
    source = qEnvironmentVariable("TESSARY_BENCH_LECTURE_URL");
    if (!bench::pumpUntil([&] { return loaded; }, 120000))
        fail("the lecture did not open");
    viewer->_toggleFullScreen();
    PdfFullScreenPage *page = nullptr;
    if (!bench::pumpUntil(
            [&] {
                page = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent());
                return page && page->controller() && page->controller()->pageCount() > 0 && page->currentPage() == 1;
            },
            30000))
        fail("the full-screen page did not open on the first page");
    bench::pump(500);
    const qint64 openPeak = bench::statusKib("VmHWM:"), openRss = bench::statusKib("VmRSS:");
    const int count = page->controller()->pageCount();
    QElapsedTimer timer;
    timer.start();
    // Each key to the widget with the focus, as the keyboard sends it (the page itself
    // when nothing inside it has the focus).
    for (int i = 1; i < count; ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        if (keyIntervalMs > 0)
            bench::pump(keyIntervalMs);
        else
            QCoreApplication::processEvents();
    }
    if (!bench::pumpUntil([&] { return page->currentPage() == count; }, 60000))
        fail("the keys did not reach the last page");
    const qint64 readMs = timer.elapsed();
    bench::pump(settleMs);
    std::printf("fullscreen window=%dx%d page=%dx%d pages=%d last=%d read_ms=%lld open_hwm_kib=%lld "
                "open_rss_kib=%lld\n",
                window->width(), window->height(), page->width(), page->height(), count, page->currentPage(), readMs,
                openPeak, openRss);
    std::printf("memory hwm_kib=%lld rss_kib=%lld\n", bench::statusKib("VmHWM:"), bench::statusKib("VmRSS:"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const int settleMs = option(args, QStringLiteral("--settle-ms"), 3000);
    const int idleMs = option(args, QStringLiteral("--idle-ms"), 5000);

    if (mode == QStringLiteral("empty")) {
        const QStringList size = args.value(2).split(QLatin1Char('x'));
        QWidget window;
        window.setObjectName(QStringLiteral("empty_window"));
        window.resize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1280, 720));
        window.show();
        measure(settleMs, idleMs);
        std::_Exit(0);
    }
    if (mode != QStringLiteral("home") && mode != QStringLiteral("lecture") && mode != QStringLiteral("fullscreen"))
        fail("usage: client_probe home|lecture|fullscreen|empty WIDTHxHEIGHT [--settle-ms N] [--idle-ms N]");

    auto window = bench::startAsMain();
    std::printf("window %dx%d\n", window->width(), window->height());
    if (mode == QStringLiteral("fullscreen")) {
        const QStringList size = args.value(2).split(QLatin1Char('x'));
        if (size.size() != 2)
            fail("fullscreen needs WIDTHxHEIGHT");
        pageThroughFullScreen(window.get(), QSize(size[0].toInt(), size[1].toInt()),
                              option(args, QStringLiteral("--key-interval-ms"), 33), settleMs);
    } else if (mode == QStringLiteral("lecture"))
        readLecture(args.value(args.indexOf(QStringLiteral("--pane")) + 1) != QStringLiteral("window"),
                    option(args, QStringLiteral("--last-page"), 0), settleMs);
    else
        measure(settleMs, idleMs);
    std::_Exit(0); // teardown is not measured
}
