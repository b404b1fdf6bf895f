/*
 * Fills the cache by opening each document once, keeps the bytes of both copies in memory, then
 * replays the same click many times from a cache state it sets itself. Every turn runs bare
 * window, plain click, openssl and encrypted click back to back, so a busy spell weighs on the
 * anchors as well as the clicks. A timing that fails is carried as -1 rather than ending the run.
 * Table rows and one overall verdict go back to the caller.
 */
#include "first_page_rows.h"

#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_pages_view.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <cstdio>

namespace bench {

namespace {

// The same limit serves both copies: against a 50 ms anchor, a median ratio of 1.3 allows 65 ms.
constexpr double kTarget = 1.3;

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// From the click on `path` until its first page is drawn (ms), -1 when it is not.
double clickToFirstPage(LectureScreen &screen, const QString &path, const QString &between)
{
    if (!screen.show(between))
        return -1;
    CommonPdfViewer *viewer = screen.viewer();
    // The document shown before has its first page drawn and nothing in hand: the click
    // meets a settled pane, as the bare window meets nothing.
    waitFor([&] { return viewer->pdfView() && viewer->pdfView()->heldImageBytes() > 0; }, 10000);
    const QElapsedTimer settle = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The pause has to outlast 100 ms and its own limit is 1000 ms, so a normal wait ends on the
    // condition.
    waitFor([&] { return settle.elapsed() > 100; }, 1000);
    std::unique_ptr<FirstPage> probe;
    QElapsedTimer timer;
    // Connected only once the earlier document has settled, so its load makes no probe, and before
    // the click, so the new load cannot be missed. The slot writes to locals of this function,
    // which is why each later return disconnects it first.
    const QMetaObject::Connection loaded = QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] {
        probe = std::make_unique<FirstPage>(viewer->pdfView(), timer);
    });
    // Events already queued are handled before the clock starts and so are not charged to the
    // click.
    QCoreApplication::processEvents();
    timer.start();
    if (!screen.click(path)) {
        QObject::disconnect(loaded);
        return -1;
    }
    // The probe is null until the document loads, and its time stays negative until the page is
    // drawn.
    const bool drawn = waitFor([&] { return probe && probe->ms() >= 0; }, 60000);
    QObject::disconnect(loaded);
    return drawn ? probe->ms() : -1;
}

} // namespace

FirstPageRows firstPageRows(LectureScreen &screen, const QStringList &paths, const QString &between, int runs,
                            const QString &scratch)
{
    FirstPageRows out;
    for (const QString &path : paths) {
        const QString url = ConfigUtil::ossUrl + path;
        // Both copies from one opening (a download), kept aside to be put back.
        if (!screen.show(path) || !screen.show(between)) {
            std::fprintf(stderr, "%s: not shown\n", qPrintable(path));
            // A document that cannot be shown adds no row, so the verdict is what tells the caller
            // that a measurement is absent.
            out.met = false;
            continue;
        }
        const QString plain = PdfFileCache::_getDecryptedFilePath(url), enc = PdfFileCache::_getEncryptedFilePath(url);
        const QByteArray plainBytes = PdfFileCache::readAll(plain), encBytes = PdfFileCache::readAll(enc);
        const QString file = scratch + QStringLiteral("/first-page.pdf");
        const QString decrypted = scratch + QStringLiteral("/openssl.pdf");
        PdfFileCache::writeReplacing(file, plainBytes);
        // The pane's size once its control is laid out on screen.
        waitFor(
            [&] {
                const PdfPagesView *view = screen.viewer()->pdfView();
                return view && view->isVisible() && view->width() > 200;
            },
            5000);
        // Without a view the size is QSize(), whose width is -1, so the check below catches that
        // case along with a pane not yet laid out.
        const QSize pane = screen.viewer()->pdfView() ? screen.viewer()->pdfView()->size() : QSize();
        if (pane.width() <= 200) {
            std::fprintf(stderr, "%s: no pane\n", qPrintable(path));
            out.met = false;
            continue;
        }
        // Used only in the printed label; the inner scope closes this document before any timed
        // opening.
        int pages = 0;
        {
            QPdfDocument doc;
            doc.load(file);
            pages = doc.pageCount();
        }
        bareOpen(file, pane, 60000); // the file cache and the engine warmed
        QList<double> bare, plainMs, tool, encMs;
        for (int run = 0; run < runs; ++run) {
            bare << bareOpen(file, pane, 60000);
            // The previous turn ended with the plain copy removed, so it is written again before
            // this click.
            PdfFileCache::writeReplacing(plain, plainBytes);
            plainMs << clickToFirstPage(screen, path, between);
            QFile::remove(decrypted);
            const double openssl = opensslDecrypt(enc, decrypted);
            // With openssl at 40 ms and this turn's bare window at 60 ms, the anchor is 100 ms; if
            // either failed, it is -1.
            tool << (openssl > 0 && bare.last() > 0 ? openssl + bare.last() : -1);
            QFile::remove(plain); // the encrypted copy only
            PdfFileCache::writeReplacing(enc, encBytes);
            encMs << clickToFirstPage(screen, path, between);
        }
        // Leaves the plain copy in place whatever the last encrypted turn did with it.
        PdfFileCache::writeReplacing(plain, plainBytes);
        const Spread p = ratiosOf(plainMs, bare), e = ratiosOf(encMs, tool);
        const bool met = p.valid() && e.valid() && p.median <= kTarget && e.median <= kTarget;
        // One miss holds for the whole run: a later document cannot turn the verdict back.
        out.met = out.met && met;
        const QString what = QStringLiteral("%1 pages, %2 MiB").arg(pages).arg(mib(plainBytes.size()), 0, 'f', 1);
        std::printf("click to first page, %s, pane %dx%d (%d turns, medians): bare QPdfView %.1f ms, from the plain "
                    "copy %.1f ms = %s; openssl + bare %.1f ms, from the encrypted copy %.1f ms = %s\n",
                    qPrintable(what), pane.width(), pane.height(), runs, spreadOf(bare).median,
                    spreadOf(plainMs).median, ratioText(p).constData(), spreadOf(tool).median, spreadOf(encMs).median,
                    ratioText(e).constData());
        // Columns run figure, anchor, ratio, target, met, so the click comes before the bare
        // window here, the reverse of the line printed above. Each row is judged on its own ratio
        // and can pass while the other fails.
        out.rows << QString::asprintf(
            "| Lecture screen: click on a document's row to its first page drawn, from the plain copy (%s, pane "
            "%dx%d, median of %d turns) | %.1f ms | %.1f ms (bare QPdfView window of the pane's size, plain file) "
            "| %s | ≤ %.1f× | %s |",
            qPrintable(what), pane.width(), pane.height(), runs, spreadOf(plainMs).median, spreadOf(bare).median,
            ratioText(p).constData(), kTarget, metText(p.valid() && p.median <= kTarget));
        out.rows << QString::asprintf(
            "|   the same from the encrypted copy | %.1f ms | %.1f ms (openssl enc -d -aes-256-ctr + the bare "
            "window) | %s | ≤ %.1f× | %s |",
            spreadOf(encMs).median, spreadOf(tool).median, ratioText(e).constData(), kTarget,
            metText(e.valid() && e.median <= kTarget));
    }
    return out;
}

} // namespace bench
