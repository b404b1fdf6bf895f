// Reading in the document pane against the PDF text API alone, measured side by side
// in turns (anchor, subject, anchor, subject...), each pair giving one ratio; the
// ratios are reported as min / median / max and the median is held to the target:
//  1. find over the 300- and the 3,000-page lecture, from the term set in the pane's
//     find bar to the first hit drawn over the page and to the last hit counted,
//     against the text API (QPdfDocument::getAllText and getSelectionAtIndex, the
//     calls the pane's search makes) over the same file in one loop (target: at most
//     1.3 times), with the event loop's longest stall while the pane searches
//     (at most 50 ms);
//  2. the 300-page lecture reopened at its saved page 150 to that page drawn, against
//     opening it at page 1 to its first page drawn (target: at most 1.2 times); for
//     context, the same with each page's own drawing (the PDF library alone) taken
//     out of both.
// The development backend runs as its own process; the documents are cached copies.
//
//   reader_bench [--check] [--runs N]
#include "backend_process.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/preference_store.h"
#include "component/pdf_viewer/document_find.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/find_bar.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "component/pdf_viewer/reading_positions.h"
#include "devserver/dev_server.h"
#include "gui/fonts.h"
#include "viewer_probe.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double kFindTarget = 1.3;
constexpr double kStallTargetMs = 50;
constexpr double kReopenTarget = 1.2;
const QSize kWindow(1280, 720);
const QString kTerm = QStringLiteral("组织管理");

bool curlDownload(const QString &url, const QString &target)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    return curl.waitForFinished(600000) && curl.exitCode() == 0;
}

struct FindTimes
{
    double first = -1; // first hit (drawn, for the pane)
    double last = -1;  // every page searched
    double stall = -1;
    int count = 0;
};

// The text API alone: every page's text, every hit's place, in one loop.
FindTimes apiFind(const QString &file)
{
    QPdfDocument doc;
    doc.load(file);
    FindTimes t;
    QElapsedTimer clock;
    clock.start();
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QString text = DocumentFind::foldedText(doc.getAllText(page).text());
        for (qsizetype at = text.indexOf(kTerm, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(kTerm, at + kTerm.size(), Qt::CaseInsensitive)) {
            doc.getSelectionAtIndex(page, int(at), int(kTerm.size())).bounds();
            if (t.count++ == 0)
                t.first = clock.nsecsElapsed() / 1e6;
        }
    }
    t.last = clock.nsecsElapsed() / 1e6;
    return t;
}

// The pane: the term set in its find bar, to the first hit painted and the search's end.
class HitPainted : public QObject
{
public:
    HitPainted(QWidget *layer, DocumentFind *find, const QElapsedTimer &clock) : m_find(find), m_clock(clock)
    {
        layer->installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_find->current())
            ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    DocumentFind *m_find;
    const QElapsedTimer &m_clock;
};

FindTimes paneFind(const QString &url)
{
    bench::ViewerScreen screen(kWindow);
    screen.source = url;
    FindTimes t;
    if (!bench::waitFor([&] { return screen.viewer->pdfView() && screen.viewer->isDocumentLoaded(); }, 60000))
        return t;
    bench::pump(300); // its first pages drawn
    DocumentPane *pane = screen.viewer->pane();
    DocumentFind *find = screen.viewer->session()->find();
    pane->openFind();
    QElapsedTimer clock;
    HitPainted painted(pane->pdfView()->viewport()->findChild<QWidget *>(QStringLiteral("pdf_find_highlights")), find,
                       clock);
    bench::Heartbeat heartbeat;
    clock.start();
    pane->findBar()->field()->insert(kTerm);
    bench::waitFor([&] { return !find->isRunning(); }, 120000);
    t.last = clock.nsecsElapsed() / 1e6;
    bench::waitFor([&] { return painted.ms >= 0; }, 5000);
    t.first = painted.ms;
    t.stall = heartbeat.longestGapMs();
    t.count = find->count();
    return t;
}

// The page alone: drawn from a document just opened, at `size` (ms).
double bareDraw(const QString &file, int page, QSize size)
{
    QPdfDocument doc;
    doc.load(file);
    QElapsedTimer clock;
    clock.start();
    const QImage image = doc.render(page - 1, size);
    return image.isNull() ? -1 : clock.nsecsElapsed() / 1e6;
}

struct Opened
{
    double ms = -1;
    QSize pageSize; // the page as the pane drew it, in pixels
};

// The viewer opening `url` to page `page` drawn (1-based).
Opened openAt(const QString &url, int page)
{
    bench::ViewerScreen screen(kWindow);
    QElapsedTimer clock;
    bool rendered = false;
    double ms = -1;
    struct Probe : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } probe;
    probe.onPaint = [&] {
        if (rendered && ms < 0)
            ms = clock.nsecsElapsed() / 1e6;
    };
    QObject::connect(screen.viewer, &CommonPdfViewer::documentLoaded, screen.viewer, [&] {
        PdfPagesView *view = screen.viewer->pdfView();
        QObject::connect(view, &PdfPagesView::pageDrawn, &probe, [&, page](int p) {
            rendered = rendered || (p == page - 1 && screen.viewer->controller()->pageNumber() == page);
        });
        view->viewport()->installEventFilter(&probe);
    });
    clock.start();
    screen.source = url;
    bench::waitFor([&] { return ms >= 0; }, 60000);
    const PdfPagesView *view = screen.viewer->pdfView();
    return {ms, view ? (view->pageRectInViewport(page - 1).size() * view->devicePixelRatioF()).toSize() : QSize()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{message}"));
    registerAppFonts();
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    const int runs = bench::runsArgument(args, 5);

    QProcess server;
    const quint16 port = bench::startBackendProcess(server);
    if (port == 0) {
        std::fprintf(stderr, "the development backend did not start\n");
        return 2;
    }
    const QString oss = QStringLiteral("http://127.0.0.1:%1/oss/").arg(port);
    ConfigUtil::ossUrl = oss;
    QTemporaryDir scratch;
    PreferenceStore::instance().useFile(scratch.filePath(QStringLiteral("preferences.ini")));
    PdfFileCache::setDocumentsFolder(scratch.filePath(QStringLiteral("documents")));
    // The plain copy of each lecture, as the viewer keeps it once read.
    const auto cached = [&](const QString &path) -> std::pair<QString, QString> {
        const QString url = oss + path;
        const QString file = scratch.filePath(QFileInfo(path).fileName());
        if (!curlDownload(url, file))
            return {};
        PdfFileCache::writeReplacing(PdfFileCache::_getDecryptedFilePath(url), PdfFileCache::readAll(file));
        return {url, file};
    };

    bool ok = true;
    // 1: find.
    for (const QString &path : {devserver::DevServer::longDocumentPath(), QStringLiteral("bench/lecture-3000.pdf")}) {
        const auto [url, file] = cached(path);
        if (url.isEmpty()) {
            std::fprintf(stderr, "cannot fetch %s\n", qPrintable(path));
            return 2;
        }
        apiFind(file); // warm the file cache and the PDF engine
        QList<double> apiFirst, apiLast, paneFirst, paneLast, stalls;
        int apiCount = 0, paneCount = 0;
        for (int run = 0; run < runs; ++run) {
            const FindTimes a = apiFind(file);
            const FindTimes p = paneFind(url);
            apiFirst << a.first;
            apiLast << a.last;
            paneFirst << p.first;
            paneLast << p.last;
            stalls << p.stall;
            apiCount = a.count;
            paneCount = p.count;
        }
        const bench::Spread firstRatio = bench::ratiosOf(paneFirst, apiFirst),
                            lastRatio = bench::ratiosOf(paneLast, apiLast), stall = bench::spreadOf(stalls);
        const bool firstOk = firstRatio.valid() && firstRatio.median <= kFindTarget;
        const bool lastOk = lastRatio.valid() && lastRatio.median <= kFindTarget && paneCount == apiCount;
        const bool stallOk = stall.valid() && stall.max <= kStallTargetMs;
        ok = ok && firstOk && lastOk && stallOk;
        std::printf("find \"%s\" in %s, %d hits (%d turns; ratios min / median / max):\n", qPrintable(kTerm),
                    qPrintable(path), paneCount, runs);
        std::printf("  first hit: text API %7.1f ms, pane drawn %7.1f ms = %s (target %.1f) %s\n",
                    bench::spreadOf(apiFirst).median, bench::spreadOf(paneFirst).median,
                    bench::ratioText(firstRatio).constData(), kFindTarget, bench::metText(firstOk));
        std::printf("  last hit:  text API %7.1f ms, pane counted %7.1f ms = %s (target %.1f; API count %d) %s\n",
                    bench::spreadOf(apiLast).median, bench::spreadOf(paneLast).median,
                    bench::ratioText(lastRatio).constData(), kFindTarget, apiCount, bench::metText(lastOk));
        std::printf("  longest stall of the event loop %.1f / %.1f / %.1f ms (target %.0f ms) %s\n", stall.min,
                    stall.median, stall.max, kStallTargetMs, bench::metText(stallOk));
        const QString pages = path.contains(QStringLiteral("3000")) ? QStringLiteral("3,000") : QStringLiteral("300");
        std::printf("| Find in the %s-page lecture, to the first hit drawn | %.1f ms | %.1f ms (text API alone) | %s | "
                    "≤ %.1f× | %s |\n",
                    qPrintable(pages), bench::spreadOf(paneFirst).median, bench::spreadOf(apiFirst).median,
                    bench::ratioText(firstRatio).constData(), kFindTarget, bench::metText(firstOk));
        std::printf("| Find in the %s-page lecture, to the last hit counted (%d hits) | %.1f ms | %.1f ms (text API "
                    "alone) | %s | ≤ %.1f× | %s |\n",
                    qPrintable(pages), paneCount, bench::spreadOf(paneLast).median, bench::spreadOf(apiLast).median,
                    bench::ratioText(lastRatio).constData(), kFindTarget, bench::metText(lastOk));
        std::printf(
            "|   longest event-loop stall while it searches (min / median / max) | %.1f / %.1f / %.1f ms | — | — "
            "| ≤ %.0f ms | %s |\n",
            stall.min, stall.median, stall.max, kStallTargetMs, bench::metText(stallOk));
    }

    // 2: reopening at a saved page.
    const auto [longUrl, longFile] = cached(devserver::DevServer::longDocumentPath());
    LoginData student;
    student.user = QStringLiteral("学生");
    student.id = 7;
    student.setExpiryToTomorrow();
    PreferenceStore::instance().setString(LoginData::kPreferenceKey, student.toJson());
    openAt(longUrl, 1); // warm
    // Page 1 is a title page and page 150 a page of text, some four times as long to
    // draw: each page's own drawing, from a document just opened, is measured beside.
    QList<double> first, saved, firstOwn, savedOwn, firstRest, savedRest;
    for (int run = 0; run < runs; ++run) {
        PreferenceStore::instance().remove(ReadingPositions::keyFor(7));
        const Opened atOne = openAt(longUrl, 1);
        first << atOne.ms;
        firstOwn << bareDraw(longFile, 1, atOne.pageSize);
        ReadingPositions(7).remember(longUrl, 150, 1.0);
        const Opened atSaved = openAt(longUrl, 150);
        saved << atSaved.ms;
        savedOwn << bareDraw(longFile, 150, atSaved.pageSize);
        firstRest << first.last() - firstOwn.last();
        savedRest << saved.last() - savedOwn.last();
    }
    const bench::Spread reopen = bench::ratiosOf(saved, first), rest = bench::ratiosOf(savedRest, firstRest);
    const bool reopenOk = reopen.valid() && reopen.median <= kReopenTarget;
    ok = ok && reopenOk;
    std::printf("300-page lecture reopened at its saved page 150 (%d turns):\n", runs);
    std::printf("  at page 1 %7.1f ms, at page 150 %7.1f ms = %s (target %.1f) %s\n", bench::spreadOf(first).median,
                bench::spreadOf(saved).median, bench::ratioText(reopen).constData(), kReopenTarget,
                bench::metText(reopenOk));
    std::printf("| 300-page lecture reopened at its saved page 150, to that page drawn | %.1f ms | %.1f ms (opened at "
                "page 1) | %s | ≤ %.1f× | %s |\n",
                bench::spreadOf(saved).median, bench::spreadOf(first).median, bench::ratioText(reopen).constData(),
                kReopenTarget, bench::metText(reopenOk));
    std::printf("  each page alone: page 1 %.1f ms, page 150 %.1f ms; the pane's time beyond it %.1f against %.1f ms\n",
                bench::spreadOf(firstOwn).median, bench::spreadOf(savedOwn).median, bench::spreadOf(savedRest).median,
                bench::spreadOf(firstRest).median);
    std::printf(
        "|   the same beyond each page's own drawing (QPdfDocument::render of page 150 %.1f ms, of page 1 %.1f ms, "
        "from a document just opened) | %.1f ms | %.1f ms | %s | — | — |\n",
        bench::spreadOf(savedOwn).median, bench::spreadOf(firstOwn).median, bench::spreadOf(savedRest).median,
        bench::spreadOf(firstRest).median, bench::ratioText(rest).constData());
    server.kill();
    server.waitForFinished();
    return check && !ok ? 1 : 0;
}
