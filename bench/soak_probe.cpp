// The long session of client_bench's soak row: the client as main() starts it, with a
// stored login (see home_start.h), in a real window, driven by a script for a given
// time: every sidebar entry clicked in turn (tab switches, each page's requests),
// a star of the first rating on the bank's page clicked, the 300-page lecture
// (TESSARY_BENCH_LECTURE_URL) opened in the viewer and paged, taken full screen and
// paged there, then closed. After each round it prints
//   sample actions=N ms=T rss_kib=R threads=H fds=F widgets=W viewers=V
// (resident memory, threads and open files of the process; the widgets alive, and of
// them the document viewers and full-screen pages), and "soak done" at the end.
//   soak_probe [--minutes M] [--seconds S]     (the length; 20 minutes by default)
#include "app/app_window.h"
#include "app/home/sidebar/view.h"
#include "common/config_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "component/star_rating/star_rating.h"
#include "deploy_settings.h"
#include "gui/fonts.h"
#include "home_start.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

namespace {

constexpr int kPauseMs = 150;  // between actions: a student's quick hand
constexpr int kPagesRead = 12; // pages turned in the viewer, and again full screen
constexpr int kPageWaitMs = 2000;

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

int entries(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

void click(QWidget *widget, QPoint at = {})
{
    if (!widget || !widget->isVisible())
        return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
}

void key(QWidget *fallback, Qt::Key k)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The lecture opened, paged, full screen and paged there, closed: the actions taken.
int readDocument(const QSize &window)
{
    int actions = 0;
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;
    const int screenId = Navigator::instance().push([&] {
        auto *screen = new QWidget;
        viewer = new CommonPdfViewer(PdfViewerConfig{&source}, screen);
        viewer->setGeometry(16, 16, window.width() / 2, window.height() - 32);
        return screen;
    });
    bench::pump(kPauseMs);
    if (!viewer)
        bench::fail("the viewer did not open");
    bool loaded = false;
    QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] { loaded = true; });
    source = qEnvironmentVariable("TESSARY_BENCH_LECTURE_URL");
    if (!bench::pumpUntil([&] { return loaded; }, 60000)) {
        // A machine busy enough to take a minute: noted, and the round goes on.
        std::printf("note the lecture did not open within a minute\n");
        Navigator::instance().removeRoute(screenId);
        bench::pump(kPauseMs);
        return actions + 1;
    }
    ++actions;
    PdfViewController *pages = viewer->controller();
    for (int page = 2; page <= std::min(kPagesRead, pages->pageCount()); ++page, ++actions) {
        pages->jumpToPage(page);
        bench::pumpUntil([&] { return pages->pageNumber() == page; }, kPageWaitMs);
        bench::pump(kPauseMs / 3);
    }
    viewer->_toggleFullScreen();
    PdfFullScreenPage *full = nullptr;
    if (!bench::pumpUntil(
            [&] {
                full = qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent());
                return full && full->controller() && full->controller()->pageCount() > 0;
            },
            kPageWaitMs * 5))
        std::printf("note the full-screen page did not open (routes %s)\n",
                    qPrintable(Navigator::instance().routeNames().join(QLatin1Char(','))));
    ++actions;
    if (full) {
        for (int i = 0; i < kPagesRead; ++i, ++actions) {
            key(full, Qt::Key_Right);
            bench::pump(kPauseMs / 3);
        }
        key(full, Qt::Key_Escape); // out of full screen, as the student leaves it
        bench::pump(kPauseMs);
        ++actions;
    }
    Navigator::instance().removeRoute(screenId); // the viewer's screen
    bench::pump(kPauseMs);
    return actions + 1;
}

// A star of the first rating on show (the bank's cards), if any.
int rate(QWidget *window)
{
    for (StarRating *stars : window->findChildren<StarRating *>()) {
        if (!stars->isVisible() || !stars->isEnabled())
            continue;
        click(stars, QPoint(stars->width() * 7 / 10, stars->height() / 2));
        bench::pump(kPauseMs);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 lengthMs = 1000LL
        * (args.contains(QStringLiteral("--seconds")) ? option(args, QStringLiteral("--seconds"), 60)
                                                      : 60 * option(args, QStringLiteral("--minutes"), 20));
    auto window = bench::startAsMain();

    QElapsedTimer clock;
    clock.start();
    int actions = 0;
    const auto sample = [&] {
        int viewers = 0;
        for (QWidget *w : QApplication::allWidgets())
            viewers += qobject_cast<CommonPdfViewer *>(w) || qobject_cast<PdfFullScreenPage *>(w);
        std::printf("sample actions=%d ms=%lld rss_kib=%lld threads=%d fds=%d widgets=%lld viewers=%d\n", actions,
                    clock.elapsed(), bench::statusKib("VmRSS:"), entries(QStringLiteral("/proc/self/task")),
                    entries(QStringLiteral("/proc/self/fd")), qint64(QApplication::allWidgets().size()), viewers);
        std::fflush(stdout);
    };
    sample();
    while (clock.elapsed() < lengthMs) {
        SidebarPage *sidebar = HomePage::sidebarPage();
        const QList<SidebarRow *> rows = sidebar ? sidebar->rows() : QList<SidebarRow *>{};
        if (rows.isEmpty())
            bench::fail("the sidebar has no entries");
        for (SidebarRow *row : rows) {
            click(row);
            bench::pump(kPauseMs);
            ++actions;
            actions += rate(window.get());
        }
        actions += readDocument(window->size());
        // The script runs outside any event loop (the pumps are loops inside it), where
        // the program would be inside one: what was let go with deleteLater meanwhile
        // is deleted here, as the program's own loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Whatever a round left open above the home frame (a dialog, the full-screen
        // page) is named and closed, so the next round starts where this one did.
        if (Navigator::instance().depth() > 1) {
            std::printf("note left open: %s\n", qPrintable(Navigator::instance().routeNames().join(QLatin1Char(','))));
            while (Navigator::instance().depth() > 1)
                Navigator::instance().pop();
            bench::pump(kPauseMs);
        }
        sample();
    }
    std::printf("soak done\n");
    std::fflush(stdout);
    std::_Exit(0);
}
