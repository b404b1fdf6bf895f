// The document viewer against plain tools, measured side by side in one run:
//  1. a cached 300-page lecture (valid plain copy) opened to its first page drawn,
//     against a bare QPdfView opening the same file (target: at most 1.2 times);
//  2. the same from a valid encrypted copy (target: at most the bound of 1 plus one
//     decryptBytes over the file);
//  3. the first download of the ~50 MiB document with both copies written, against
//     `curl -o` of the same URL (target: at most 1.5 times), and the peak memory it
//     adds (target: about 3 times the document at most).
// The development backend runs as its own process, so its memory is not counted.
//
//   pdf_viewer_bench [--check] [--runs N]
// --check makes the exit code 1 when a target is missed.
#include "common/config_util.h"
#include "common/encr_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "devserver/dev_server.h"
#include "toolkit/fonts.h"
#include "toolkit/navigator.h"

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

namespace {

constexpr double kOpenTarget = 1.2;
constexpr double kDownloadTarget = 1.5;
constexpr double kMemoryTarget = 3.0;
const QSize kPane(880, 700); // the viewer's page comes out as wide as the bare control's

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Resident memory and its high-water mark, in bytes (Linux).
qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Milliseconds from `timer`'s start until the control has drawn its first page: the
// page image is back from the renderer and the viewport has painted since.
class FirstPage : public QObject
{
public:
    FirstPage(QPdfView *view, const QElapsedTimer &timer) : m_timer(timer)
    {
        if (auto *renderer = view->findChild<QPdfPageRenderer *>())
            connect(renderer, &QPdfPageRenderer::pageRendered, this,
                    [this](int page) { m_rendered = m_rendered || page == 0; });
        view->viewport()->installEventFilter(this);
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_rendered && m_ms < 0)
            m_ms = m_timer.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer &m_timer;
    bool m_rendered = false;
    double m_ms = -1;
};

double bareOpen(const QString &file)
{
    QWidget host;
    host.resize(kPane);
    host.show();
    QElapsedTimer timer;
    timer.start();
    auto *view = new QPdfView(&host);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->resize(kPane);
    QPdfDocument document;
    view->setDocument(&document);
    FirstPage probe(view, timer);
    document.load(file);
    view->show();
    waitFor([&] { return probe.ms() >= 0; }, 20000);
    view->setDocument(nullptr);
    return probe.ms();
}

double viewerOpen(const QString &url)
{
    QWidget host;
    host.resize(kPane);
    Navigator::instance().attach(&host);
    host.show();
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;
    Navigator::instance().push([&] { return viewer = new CommonPdfViewer(PdfViewerConfig{&source}); });
    QCoreApplication::processEvents();
    std::unique_ptr<FirstPage> probe;
    QElapsedTimer timer;
    QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer,
                     [&] { probe = std::make_unique<FirstPage>(viewer->pdfView(), timer); });
    timer.start();
    source = url;
    waitFor([&] { return probe && probe->ms() >= 0; }, 20000);
    const double ms = probe ? probe->ms() : -1;
    Navigator::instance().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Navigator::instance().attach(nullptr);
    return ms;
}

struct Download
{
    double written = -1; // both copies in place
    double shown = -1;   // and the document open in the viewer
    qint64 extraBytes = -1;
};

Download viewerDownload(const QString &url)
{
    QWidget host;
    host.resize(kPane);
    Navigator::instance().attach(&host);
    host.show();
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;
    Navigator::instance().push([&] { return viewer = new CommonPdfViewer(PdfViewerConfig{&source}); });
    QCoreApplication::processEvents();
    const bool peakKnown = resetPeak();
    const qint64 before = statusField("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    Download d;
    // The load is started here and the viewer joins it, so its end is seen before
    // the viewer opens the document it wrote.
    PdfLoad *load = PdfLoad::start(url);
    QObject::connect(load, &PdfLoad::finished, load, [&] { d.written = timer.nsecsElapsed() / 1e6; });
    source = url;
    waitFor([&] { return !viewer->pdfPath().isEmpty() && !viewer->isLoading.get(); }, 120000);
    d.shown = timer.nsecsElapsed() / 1e6;
    if (peakKnown && before >= 0)
        d.extraBytes = statusField("VmHWM:") - before;
    if (viewer->pdfPath().isEmpty())
        d.written = d.shown = -1;
    Navigator::instance().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Navigator::instance().attach(nullptr);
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
    waitFor([&] { return reply->isFinished(); }, 120000);
    take();
    return reply->error() == QNetworkReply::NoError && !body.isEmpty() ? timer.nsecsElapsed() / 1e6 : -1;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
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
    const int runs = args.indexOf(QStringLiteral("--runs")) >= 0
        ? args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt()
        : 7;

    // The backend in a process of its own.
    const quint16 port = freePort(), wsPort = freePort();
    QProcess server;
    server.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessary-devserver")));
    server.setArguments(
        {QStringLiteral("--port"), QString::number(port), QStringLiteral("--ws-port"), QString::number(wsPort)});
    server.start();
    if (!server.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the development backend did not start\n");
        return 2;
    }
    const QString oss = QStringLiteral("http://127.0.0.1:%1/oss/").arg(port);
    ConfigUtil::ossUrl = oss;
    QTemporaryDir scratch;
    PdfFileCache::setDocumentsFolder(scratch.filePath(QStringLiteral("documents")));

    // 1 and 2: the 300-page lecture from its copies.
    const QString longUrl = oss + devserver::DevServer::longDocumentPath();
    const QString longFile = scratch.filePath(QStringLiteral("long.pdf"));
    if (curlDownload(longUrl, longFile) < 0) {
        std::fprintf(stderr, "cannot fetch %s\n", qPrintable(longUrl));
        return 2;
    }
    const QByteArray longBytes = PdfFileCache::readAll(longFile);
    const QByteArray longCipher = EncryptionUtil::encryptBytes(longBytes);
    const QString plainCopy = PdfFileCache::_getDecryptedFilePath(longUrl);
    const QString encCopy = PdfFileCache::_getEncryptedFilePath(longUrl);
    PdfFileCache::writeReplacing(encCopy, longCipher);
    QList<double> bare, fromPlain, fromEnc, decrypt;
    bareOpen(longFile); // warm the file cache and the PDF engine
    for (int run = 0; run < runs; ++run) {
        bare << bareOpen(longFile);
        PdfFileCache::writeReplacing(plainCopy, longBytes);
        fromPlain << viewerOpen(longUrl);
        QFile::remove(plainCopy); // the viewer's disposal took it, or it is gone now
        fromEnc << viewerOpen(longUrl);
        QElapsedTimer t;
        t.start();
        const QByteArray back = EncryptionUtil::decryptBytes(longCipher);
        decrypt << t.nsecsElapsed() / 1e6;
        if (back.size() != longBytes.size())
            decrypt.last() = -1;
    }
    const double bareMs = median(bare), plainMs = median(fromPlain), encMs = median(fromEnc), decMs = median(decrypt);
    const double openRatio = plainMs / bareMs;
    const double encBound = kOpenTarget * bareMs + decMs;
    std::printf("300-page lecture, %.1f MiB, first page drawn (median of %d, wall clock):\n",
                longBytes.size() / 1048576.0, runs);
    std::printf("  bare QPdfView           %7.1f ms\n", bareMs);
    std::printf("  viewer, plain copy      %7.1f ms = %.2f of bare (target %.1f)\n", plainMs, openRatio, kOpenTarget);
    std::printf("  viewer, encrypted copy  %7.1f ms (bound %.1f ms = %.1f x bare + one decryptBytes of %.1f ms;"
                " the plain copy's time + decryptBytes: %.1f ms)\n",
                encMs, encBound, kOpenTarget, decMs, plainMs + decMs);

    // 3: the first download of the large document.
    const QString largeUrl = oss + devserver::DevServer::largeDocumentPath();
    const QString largeFile = scratch.filePath(QStringLiteral("large.pdf"));
    curlDownload(largeUrl, largeFile); // the backend draws the document on the first request
    const qint64 largeSize = QFileInfo(largeFile).size();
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
    const double curlMs = median(curlTimes), downMs = median(viewerTimes);
    const double downloadRatio = downMs / curlMs;
    const double memoryRatio = peak >= 0 ? double(peak) / double(largeSize) : -1;
    std::printf("large document, %.1f MiB, first download (median of %d):\n", largeSize / 1048576.0, downloadRuns);
    std::printf("  curl -o                 %7.1f ms\n", curlMs);
    std::printf("  bare Qt client, memory  %7.1f ms = %.2f of curl (for reference)\n", median(qtTimes),
                median(qtTimes) / curlMs);
    std::printf("  viewer, both copies     %7.1f ms = %.2f of curl (target %.1f)\n", downMs, downloadRatio,
                kDownloadTarget);
    std::printf("  viewer, document open   %7.1f ms (for reference)\n", median(shownTimes));
    if (peak >= 0)
        std::printf("  peak memory added       %7.1f MiB = %.2f times the document (target %.1f)\n", peak / 1048576.0,
                    memoryRatio, kMemoryTarget);
    else
        std::printf("  peak memory added       unknown on this system\n");

    server.terminate();
    server.waitForFinished(5000);
    const bool ok = bareMs > 0 && plainMs > 0 && encMs > 0 && decMs >= 0 && openRatio <= kOpenTarget
        && encMs <= encBound && curlMs > 0 && downMs > 0 && downloadRatio <= kDownloadTarget
        && memoryRatio <= kMemoryTarget;
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    return check && !ok ? 1 : 0;
}
