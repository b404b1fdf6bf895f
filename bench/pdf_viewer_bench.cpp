// The document viewer against plain tools, measured side by side in one run, in
// turns (anchor, subject, anchor, subject...), each pair giving one ratio; the
// ratios are reported as min / median / max and the median is held to the target:
//  1. a cached 300-page lecture opened to its first page drawn from its encrypted
//     copy, as after a restart, against a bare QPdfView opening the plain file
//     (target: at most 1.3 times); from a valid plain copy (at most 1.2 times);
//  2. the ~54 MiB document reopened from its encrypted copy to its first page drawn,
//     against `openssl enc -d -aes-256-ctr` over the same file plus a bare QPdfView
//     opening what it wrote (target: at most 1.5 times), with the longest stall of
//     the event loop meanwhile (at most 50 ms);
//  3. the first download of the ~54 MiB document with both copies written, against
//     `curl -o` of the same URL (target: at most 1.5 times), and the peak memory it
//     adds (target: about 3 times the document at most).
// The development backend runs as its own process, so its memory is not counted.
//
//   pdf_viewer_bench [--check] [--runs N]
// --check makes the exit code 1 when a target is missed.
#include "backend_process.h"
#include "common/config_util.h"
#include "common/encr_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "devserver/dev_server.h"
#include "gui/fonts.h"
#include "gui/navigator.h"
#include "viewer_probe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr double kOpenTarget = 1.2;
constexpr double kEncryptedOpenTarget = 1.3;
constexpr double kRestoreTarget = 1.5;
constexpr double kStallTargetMs = 50;
constexpr double kDownloadTarget = 1.5;
constexpr double kMemoryTarget = 3.0;
const QSize kPane(880, 700); // the viewer's page comes out as wide as the bare control's

double bareOpen(const QString &file)
{
    return bench::bareOpen(file, kPane, 20000);
}

double viewerOpen(const QString &url, double *stallMs = nullptr)
{
    return bench::viewerOpen(url, kPane, stallMs);
}

struct Download
{
    double written = -1; // both copies in place
    double shown = -1;   // and the document open in the viewer
    qint64 extraBytes = -1;
};

Download viewerDownload(const QString &url)
{
    bench::ViewerScreen screen(kPane);
    CommonPdfViewer *viewer = screen.viewer;
    const bool peakKnown = bench::resetPeak();
    const qint64 before = bench::statusBytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    Download d;
    // The load is started here and the viewer joins it, so its end is seen before
    // the viewer opens the document it wrote.
    PdfLoad *load = PdfLoad::start(url);
    QObject::connect(load, &PdfLoad::finished, load, [&] { d.written = timer.nsecsElapsed() / 1e6; });
    screen.source = url;
    bench::waitFor([&] { return !viewer->pdfPath().isEmpty() && !viewer->isLoading.get(); }, 120000);
    d.shown = timer.nsecsElapsed() / 1e6;
    if (peakKnown && before >= 0)
        d.extraBytes = bench::statusBytes("VmHWM:") - before;
    if (viewer->pdfPath().isEmpty())
        d.written = d.shown = -1;
    return d;
}

double curlDownload(const QString &url, const QString &target)
{
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// The same URL through a bare Qt network client, gathered into one buffer reserved
// from the announced length, with no file and no cipher (for reference: what holding
// the whole document in memory costs, which the viewer no longer does).
double qtDownload(const QString &url)
{
    QNetworkAccessManager client;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QNetworkReply> reply(client.get(QNetworkRequest(QUrl(url))));
    reply->setReadBufferSize(512 * 1024);
    QByteArray body;
    auto take = [&] {
        if (body.capacity() == 0)
            body.reserve(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        const qint64 old = body.size(), available = reply->bytesAvailable();
        body.resize(old + available);
        body.resize(old + qMax<qint64>(0, reply->read(body.data() + old, available)));
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    bench::waitFor([&] { return reply->isFinished(); }, 120000);
    take();
    return reply->error() == QNetworkReply::NoError && !body.isEmpty() ? timer.nsecsElapsed() / 1e6 : -1;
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
    const int runs = bench::runsArgument(args, 7);

    // The backend in a process of its own.
    QProcess server;
    const quint16 port = bench::startBackendProcess(server);
    if (port == 0) {
        std::fprintf(stderr, "the development backend did not start\n");
        return 2;
    }
    const QString oss = QStringLiteral("http://127.0.0.1:%1/oss/").arg(port);
    ConfigUtil::ossUrl = oss;
    QTemporaryDir scratch;
    PdfFileCache::setDocumentsFolder(scratch.filePath(QStringLiteral("documents")));

    // 1: the 300-page lecture from its copies.
    const QString longUrl = oss + devserver::DevServer::longDocumentPath();
    const QString longFile = scratch.filePath(QStringLiteral("long.pdf"));
    if (curlDownload(longUrl, longFile) < 0) {
        std::fprintf(stderr, "cannot fetch %s\n", qPrintable(longUrl));
        return 2;
    }
    const QByteArray longBytes = PdfFileCache::readAll(longFile);
    const QString plainCopy = PdfFileCache::_getDecryptedFilePath(longUrl);
    PdfFileCache::writeReplacing(PdfFileCache::_getEncryptedFilePath(longUrl), EncryptionUtil::encryptBytes(longBytes));
    QList<double> bare, fromPlain, fromEnc;
    bareOpen(longFile); // warm the file cache and the PDF engine
    for (int run = 0; run < runs; ++run) {
        bare << bareOpen(longFile);
        QFile::remove(plainCopy); // as after a restart: the encrypted copy alone
        fromEnc << viewerOpen(longUrl);
        PdfFileCache::writeReplacing(plainCopy, longBytes);
        fromPlain << viewerOpen(longUrl);
    }
    QFile::remove(plainCopy);
    const bench::Spread bareMs = bench::spreadOf(bare), encMs = bench::spreadOf(fromEnc),
                        plainMs = bench::spreadOf(fromPlain);
    const bench::Spread encRatio = bench::ratiosOf(fromEnc, bare), plainRatio = bench::ratiosOf(fromPlain, bare);
    const bool encOk = encRatio.valid() && encRatio.median <= kEncryptedOpenTarget;
    const bool plainOk = plainRatio.valid() && plainRatio.median <= kOpenTarget;
    std::printf("300-page lecture, %.1f MiB, first page drawn (%d turns, wall clock; ratios min / median / max):\n",
                longBytes.size() / 1048576.0, runs);
    std::printf("  bare QPdfView, plain file  median %7.1f ms\n", bareMs.median);
    std::printf("  viewer, encrypted copy     median %7.1f ms = %s of bare (target %.1f)\n", encMs.median,
                bench::ratioText(encRatio).constData(), kEncryptedOpenTarget);
    std::printf("  viewer, plain copy         median %7.1f ms = %s of bare (target %.1f)\n", plainMs.median,
                bench::ratioText(plainRatio).constData(), kOpenTarget);

    // 2: the large document reopened from its encrypted copy.
    const QString largeUrl = oss + devserver::DevServer::largeDocumentPath();
    const QString largeFile = scratch.filePath(QStringLiteral("large.pdf"));
    curlDownload(largeUrl, largeFile); // the backend draws the document on the first request
    const qint64 largeSize = QFileInfo(largeFile).size();
    const QString largePlain = PdfFileCache::_getDecryptedFilePath(largeUrl);
    const QString largeEnc = PdfFileCache::_getEncryptedFilePath(largeUrl);
    PdfFileCache::writeReplacing(largeEnc, EncryptionUtil::encryptBytes(PdfFileCache::readAll(largeFile)));
    const QString opened = scratch.filePath(QStringLiteral("large-openssl.pdf"));
    QList<double> toolTimes, restoreTimes, stalls;
    for (int run = 0; run < runs; ++run) {
        const double decrypted = bench::opensslDecrypt(largeEnc, opened);
        const double shown = bareOpen(opened);
        toolTimes << (decrypted > 0 && shown > 0 ? decrypted + shown : -1);
        QFile::remove(largePlain);
        double stall = -1;
        restoreTimes << viewerOpen(largeUrl, &stall);
        stalls << stall;
    }
    QFile::remove(opened);
    const bench::Spread toolMs = bench::spreadOf(toolTimes), restoreMs = bench::spreadOf(restoreTimes);
    const bench::Spread restoreRatio = bench::ratiosOf(restoreTimes, toolTimes), stallMs = bench::spreadOf(stalls);
    const bool restoreOk = restoreRatio.valid() && restoreRatio.median <= kRestoreTarget;
    const bool stallOk = stallMs.valid() && stallMs.max <= kStallTargetMs;
    std::printf("large document, %.1f MiB, reopened from its encrypted copy to the first page drawn (%d turns):\n",
                largeSize / 1048576.0, runs);
    std::printf("  openssl enc -d + bare QPdfView  median %7.1f ms\n", toolMs.median);
    std::printf("  viewer                          median %7.1f ms = %s of the tools (target %.1f)\n", restoreMs.median,
                bench::ratioText(restoreRatio).constData(), kRestoreTarget);
    std::printf("  longest stall of the event loop %.1f / %.1f / %.1f ms (target %.0f ms)\n", stallMs.min,
                stallMs.median, stallMs.max, kStallTargetMs);

    // 3: the first download of the large document.
    QList<double> curlTimes, qtTimes, viewerTimes, shownTimes;
    qint64 peak = -1;
    const int downloadRuns = qMax(3, runs / 2);
    for (int run = 0; run < downloadRuns; ++run) {
        QFile::remove(largeFile);
        curlTimes << curlDownload(largeUrl, largeFile);
        qtTimes << qtDownload(largeUrl);
        PdfFileCache::removeCopies(largeUrl);
        const Download d = viewerDownload(largeUrl);
        viewerTimes << d.written;
        shownTimes << d.shown;
        peak = std::max(peak, d.extraBytes);
    }
    const bench::Spread curlMs = bench::spreadOf(curlTimes), downMs = bench::spreadOf(viewerTimes);
    const bench::Spread downloadRatio = bench::ratiosOf(viewerTimes, curlTimes);
    const double memoryRatio = peak >= 0 ? double(peak) / double(largeSize) : -1;
    const bool downloadOk = downloadRatio.valid() && downloadRatio.median <= kDownloadTarget;
    const bool memoryOk = memoryRatio <= kMemoryTarget;
    std::printf("large document, %.1f MiB, first download (%d turns):\n", largeSize / 1048576.0, downloadRuns);
    std::printf("  curl -o                 median %7.1f ms\n", curlMs.median);
    std::printf("  bare Qt client, memory  median %7.1f ms = %s of curl (for reference)\n",
                bench::spreadOf(qtTimes).median, bench::ratioText(bench::ratiosOf(qtTimes, curlTimes)).constData());
    std::printf("  viewer, both copies     median %7.1f ms = %s of curl (target %.1f)\n", downMs.median,
                bench::ratioText(downloadRatio).constData(), kDownloadTarget);
    std::printf("  viewer, document open   median %7.1f ms (for reference)\n", bench::spreadOf(shownTimes).median);
    if (peak >= 0)
        std::printf("  peak memory added       %7.1f MiB = %.2f times the document (target %.1f)\n", peak / 1048576.0,
                    memoryRatio, kMemoryTarget);
    else
        std::printf("  peak memory added       unknown on this system\n");

    const bool ok = bareMs.valid() && encOk && plainOk && restoreOk && stallOk && downloadOk && memoryOk;
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    // The same figures as rows of the benchmark table (bench/README.md); ratios are
    // min / median / max of the turns, the median held to the target.
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    std::printf("| Document viewer: cached 300-page lecture, first page drawn from the encrypted copy (median of %d "
                "turns) | %.1f ms | %.1f ms (bare QPdfView, plain file) | %s | ≤ %.1f× | %s |\n",
                runs, encMs.median, bareMs.median, bench::ratioText(encRatio).constData(), kEncryptedOpenTarget,
                bench::metText(encOk));
    std::printf("|   the same from a valid plain copy | %.1f ms | %.1f ms | %s | ≤ %.1f× | %s |\n", plainMs.median,
                bareMs.median, bench::ratioText(plainRatio).constData(), kOpenTarget, bench::metText(plainOk));
    std::printf("| Document viewer: the %.1f MiB document reopened from its encrypted copy, first page drawn (median "
                "of %d turns) | %.1f ms | %.1f ms (openssl enc -d -aes-256-ctr + bare QPdfView) | %s | ≤ %.1f× | %s "
                "|\n",
                largeSize / 1048576.0, runs, restoreMs.median, toolMs.median,
                bench::ratioText(restoreRatio).constData(), kRestoreTarget, bench::metText(restoreOk));
    std::printf("|   longest stall of the event loop meanwhile (min / median / max) | %.1f / %.1f / %.1f ms | — | — | "
                "≤ %.0f ms | %s |\n",
                stallMs.min, stallMs.median, stallMs.max, kStallTargetMs, bench::metText(stallOk));
    std::printf("| Document viewer: first download of the %.1f MiB document, both copies written (median of %d turns) "
                "| %.1f ms | %.1f ms (curl -o) | %s | ≤ %.1f× | %s |\n",
                largeSize / 1048576.0, downloadRuns, downMs.median, curlMs.median,
                bench::ratioText(downloadRatio).constData(), kDownloadTarget, bench::metText(downloadOk));
    std::printf(
        "| Document viewer: peak memory added by that download | %.1f MiB | the document | %.2f× | ≤ %.0f× | %s "
        "|\n",
        peak / 1048576.0, memoryRatio, kMemoryTarget, peak >= 0 ? bench::metText(memoryOk) : "unknown");

    server.terminate();
    server.waitForFinished(5000);
    return check && !ok ? 1 : 0;
}
