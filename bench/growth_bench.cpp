// How the document screens grow with the document, each beside an anchor measured
// in the same run, in turns (anchor, subject, anchor, subject...):
//  1. the first download of a scan (54 MiB and 256 MiB) from the click on its row in
//     the lecture screen's tree to its first page drawn with both copies written,
//     against libcurl fetching the same URL into a file in this process (target: at
//     most 1.5 times), and the peak memory the download adds (the 256 MiB figure at
//     most twice the 54 MiB one, or a few MiB);
//  2. lectures of 10, 300, 1200 and 3000 pages from the URL set to the first page
//     drawn (plain copy cached), and the peak memory added (in a fresh process),
//     against a bare QPdfView opening the same file; what the viewer takes beyond the
//     bare control, in time and in memory, grows from 10 to 3000 pages by at most a
//     quarter of what the bare control's own figure grows by (memory: plus 4 MiB);
//  3. the categorised bank given replies of 20 to 2000 records, from its request to
//     the page drawn, against a bare list widget of the same titles fetched and
//     parsed the same way; the bank's time per record (the slope over every turn at
//     every size, Theil-Sen: the median of the slopes between pairs of turns) is at
//     most 1.25 times the list's;
//  4. from the click on a document's row in the lecture screen to its first page drawn
//     (10, 300 and 3000 pages and the 54 MiB scan, from the plain and from the
//     encrypted copy), against a bare QPdfView window of the pane's size (and
//     `openssl enc -d`): first_page_rows.h; meant for Xvfb (scripts/with-xvfb);
//  5. a document of 200,000 small pages from the URL set to the first page drawn, in a
//     fresh process each turn: the event loop is never kept from running more than
//     50 ms and the peak memory added stays within three times the file's size (a
//     bare QPdfView opening it once, for reference, stands still for tens of seconds).
// The development backend runs in a child process (this program with --serve), so
// neither its work nor its memory is counted; the client runs here, logged in with
// a stored login as after a restart.
//
//   growth_bench [--check] [--runs N] [--only download|documents|firstpage|huge|bank]
#include "app/app_hooks.h"
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "app/home/pages/lecture/view.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/rated_card.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "component/table/data_table.h"
#include "devserver/dev_server.h"
#include "first_page_rows.h"
#include "gui/fonts.h"
#include "gui/navigator.h"
#include "lecture_screen.h"
#include "viewer_probe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <memory>

namespace {

constexpr double kDownloadTarget = 1.5;
constexpr double kGrowthTarget = 1.25;    // growth from the smallest size to the largest, over the anchor's
constexpr double kFlatMemoryMiB = 4;      // memory added by a download that counts as flat whatever the size
constexpr double kMemoryGrowthTarget = 2; // or: at 256 MiB at most this times the 54 MiB figure
const QSize kScreen(1440, 820);           // the lecture screen as the documents tests show it
const QSize kPane(880, 700);              // the growth table's viewer and bare control

const QList<int> kScanSizes = {54, 256}; // 54: the backend's own scan
constexpr int kShortScanMiB = 64;
constexpr int kShortScanTurns = 9;
const QList<int> kLecturePages = {10, 300, 1200, 3000};
constexpr int kHugePages = 200'000;     // small pages: the document that froze the window
constexpr double kStallTarget = 50;     // ms the event loop may be kept from running while it opens
constexpr double kHugeMemoryTarget = 3; // peak memory added, times the file's size
const QList<int> kBankRecords = {20, 200, 500, 1000, 2000};

// The slope of time over size through every (size, time) point: the median of the
// slopes between pairs of points of different sizes (Theil-Sen), which a turn that a
// busy spell slowed moves little. -1 when no pair qualifies.
double theilSenSlope(const QList<std::pair<double, double>> &points)
{
    QList<double> slopes;
    for (qsizetype i = 0; i < points.size(); ++i)
        for (qsizetype j = i + 1; j < points.size(); ++j)
            if (points[i].first != points[j].first && points[i].second > 0 && points[j].second > 0)
                slopes << (points[j].second - points[i].second) / (points[j].first - points[i].first);
    if (slopes.isEmpty())
        return -1;
    std::sort(slopes.begin(), slopes.end());
    return slopes[slopes.size() / 2];
}

// -- the backend's process ------------------------------------------------------

QJsonObject post(QNetworkAccessManager &net, const QString &url, const QJsonObject &body)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    bench::waitFor([&] { return reply->isFinished(); }, 30000);
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    return envelope.value(QStringLiteral("code")).toInt(-1) == 0 ? envelope.value(QStringLiteral("data")).toObject()
                                                                 : QJsonObject();
}

// The categorised bank's first tab, which it opens on.
int bankCategory()
{
    return 3;
}

// Starts the backend with the benchmark's documents listed, logs the first student in
// and prints one line: "ready <origin> <object store> <token>".
int serve()
{
    QStringList listed{devserver::DevServer::benchScanPath(256)};
    for (int pages : kLecturePages)
        listed << devserver::DevServer::benchLecturePath(pages);
    devserver::DevServer::listBenchDocuments(listed);
    devserver::DevServer server;
    if (!server.start())
        return 2;
    QNetworkAccessManager net;
    const QString id =
        post(net, server.origin() + QStringLiteral("/base/captcha"), {}).value(QStringLiteral("captchaId")).toString();
    const devserver::SeededStudent who = devserver::DevServer::students().constFirst();
    const QString token = post(net, server.origin() + QStringLiteral("/base/student/login"),
                               {{QStringLiteral("password"), who.password},
                                {QStringLiteral("captcha"), server.captchaCode(id)},
                                {QStringLiteral("captchaId"), id}})
                              .value(QStringLiteral("token"))
                              .toString();
    if (token.isEmpty())
        return 2;
    std::printf("ready %s %s %s\n", qPrintable(server.origin()), qPrintable(server.ossUrl()), qPrintable(token));
    std::fflush(stdout);
    // "bank <N>" on the standard input: the next lists of questions carry N records,
    // with ids never sent before (so that the screen draws them anew); "ok" when set.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QFile in;
    in.open(0, QIODevice::ReadOnly);
    json records = json::array();
    qint64 nextId = 1'000'000;
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        const QByteArray line = in.readLine();
        if (line.isEmpty()) { // the benchmark has gone
            input.setEnabled(false);
            return;
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.value(0) != "bank")
            return;
        // The real records of the bank's first tab, as the service sends them (texts
        // encrypted where the seed says so), repeated into replies of any length.
        if (records.empty()) {
            const QString url = server.origin()
                + QStringLiteral("/student/subject/list?subject_category=%1&page=1&pageSize=100").arg(bankCategory());
            QNetworkRequest request{QUrl(url)};
            request.setRawHeader("X-Token", token.toUtf8());
            std::unique_ptr<QNetworkReply> reply(net.get(request));
            bench::waitFor([&] { return reply->isFinished(); }, 30000);
            const json envelope = json::parse(reply->readAll().toStdString(), nullptr, false);
            if (envelope.is_object() && envelope.contains("data") && envelope["data"].contains("list"))
                records = envelope["data"]["list"];
        }
        const int count = words.value(1).toInt();
        json list = json::array();
        for (int i = 0; i < count && !records.empty(); ++i) {
            json record = records[size_t(i) % records.size()];
            record["id"] = nextId++;
            list.push_back(record);
        }
        server.clearFaults();
        server.injectFault(QStringLiteral("/student/subject/list"),
                           {.data = json{{"total", count}, {"list", list}}, .times = -1});
        std::printf("ok %zu\n", list.size());
        std::fflush(stdout);
    });
    return qApp->exec();
}

// -- the anchor: libcurl in this process ---------------------------------------

size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    return std::fwrite(data, size, count, static_cast<FILE *>(file));
}

// One easy handle for every fetch, so its connection stays open between them (the
// client opens one per document: a cost left on its side); a fetch is timed from the
// call to the file closed.
class Curl
{
public:
    Curl() : m_handle(curl_easy_init()) { }
    ~Curl() { curl_easy_cleanup(m_handle); }
    double fetch(const QString &url, const QString &target)
    {
        QElapsedTimer timer;
        timer.start();
        FILE *file = std::fopen(QFile::encodeName(target).constData(), "wb");
        if (!file)
            return -1;
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(m_handle, CURLOPT_URL, address.constData());
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, file);
        curl_easy_setopt(m_handle, CURLOPT_FAILONERROR, 1L);
        const CURLcode result = curl_easy_perform(m_handle);
        const bool closed = std::fclose(file) == 0;
        return result == CURLE_OK && closed ? timer.nsecsElapsed() / 1e6 : -1;
    }

private:
    CURL *m_handle;
};

// -- the subjects ---------------------------------------------------------------

void storeLogin(const QString &token)
{
    bool done = false;
    const std::function<void(LoginData &)> change = [token](LoginData &r) {
        const devserver::SeededStudent who = devserver::DevServer::students().constFirst();
        r.token = token;
        r.user = who.userName;
        r.examCode = who.phone;
        r.id = who.email.toLongLong();
        r.classId = who.classId.value_or(0);
        r.setExpiryToTomorrow();
    };
    auto save = [&]() -> QCoro::Task<> {
        co_await LoginData::easySave(change);
        done = true;
    };
    save();
    bench::waitFor([&] { return done; }, 15000);
}

struct ClickDownload
{
    double ms = -1;         // both copies in place and the first page drawn
    double copiesMs = -1;   // both copies in place
    double clickMs = -1;    // the click's handler returned (the load has started by then)
    qint64 addedBytes = -1; // peak resident growth until both copies are in place
    qint64 shownBytes = -1; // and until the first page is drawn
};

// The peak resident memory since the peak was reset, above `before` (the resident
// size just before): memory given back between the two reads leaves the peak a few
// KiB below it, which is nothing added, not a figure missing.
qint64 addedSince(qint64 before)
{
    const qint64 peak = bench::statusBytes("VmHWM:");
    return peak < 0 ? -1 : std::max<qint64>(0, peak - before);
}

// From the click on `path`'s row (its copies removed first) until both copies are
// in place and its first page has been drawn.
ClickDownload clickDownload(bench::LectureScreen &screen, const QString &path, const QString &between)
{
    ClickDownload d;
    if (!screen.show(between)) // another document on show, so that the click opens this one anew
        return d;
    const QString url = ConfigUtil::ossUrl + path;
    PdfFileCache::removeCopies(url);
    const QString enc = PdfFileCache::_getEncryptedFilePath(url), plain = PdfFileCache::_getDecryptedFilePath(url);
    CommonPdfViewer *viewer = screen.viewer();
    std::unique_ptr<bench::FirstPage> probe;
    QElapsedTimer timer;
    const QMetaObject::Connection loaded = QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] {
        probe = std::make_unique<bench::FirstPage>(viewer->pdfView(), timer);
    });
    QCoreApplication::processEvents();
    const bool peakKnown = bench::resetPeak();
    const qint64 before = bench::statusBytes("VmRSS:");
    timer.start();
    if (!screen.click(path)) {
        QObject::disconnect(loaded);
        return d;
    }
    d.clickMs = timer.nsecsElapsed() / 1e6;
    const bool done = bench::waitFor(
        [&] {
            if (d.copiesMs < 0 && QFileInfo::exists(enc) && QFileInfo::exists(plain)) {
                d.copiesMs = timer.nsecsElapsed() / 1e6;
                if (peakKnown && before >= 0)
                    d.addedBytes = addedSince(before);
            }
            return d.copiesMs >= 0 && probe && probe->ms() >= 0;
        },
        300000);
    QObject::disconnect(loaded);
    if (done)
        d.ms = std::max(d.copiesMs, probe->ms());
    if (peakKnown && before >= 0)
        d.shownBytes = addedSince(before);
    return d;
}

double bareOpen(const QString &file)
{
    return bench::bareOpen(file, kPane, 60000);
}

// The viewer from the URL set to its first page drawn.
double viewerOpen(const QString &url)
{
    return bench::viewerOpen(url, kPane);
}

// In a fresh process (`--open-peak viewer|bare <url|file> <documents folder>`): the
// peak resident growth from the moment before opening to the first page drawn, in
// bytes, printed as "peak <bytes>". A fresh process, because in a long-lived one the
// allocator serves later openings from memory that earlier ones gave back.
int openPeak(const QStringList &args)
{
    const QString kind = args.value(2), target = args.value(3);
    PdfFileCache::setDocumentsFolder(args.value(4));
    QWidget settle; // the first window and its fonts, before the reading starts
    settle.resize(kPane);
    settle.show();
    bench::waitFor([&] { return settle.isVisible(); }, 5000);
    QCoreApplication::processEvents();
    const bool peakKnown = bench::resetPeak();
    const qint64 before = bench::statusBytes("VmRSS:");
    double stall = -1;
    double ms = -1;
    if (kind == QStringLiteral("bare")) {
        const bench::Heartbeat heartbeat;
        ms = bareOpen(target);
        stall = heartbeat.longestGapMs();
    } else {
        ms = bench::viewerOpen(target, kPane, &stall);
    }
    const qint64 peak = bench::statusBytes("VmHWM:");
    std::printf("peak %lld %.1f %.1f\n", peakKnown && before >= 0 && peak >= 0 && ms > 0 ? peak - before : -1LL, ms,
                stall);
    std::fflush(stdout);
    std::_Exit(0);
}

// What a fresh process printed: the peak added (bytes), the time to the first page and
// the event loop's longest stall meanwhile (ms); -1 for what it could not tell.
struct ChildOpening
{
    qint64 bytes = -1;
    double ms = -1, stallMs = -1;
};

ChildOpening openInChild(const QString &kind, const QString &target, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-peak"), kind, target, folder});
    if (!child.waitForFinished(120000))
        return {};
    const QStringList words = QString::fromUtf8(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("peak "))
                                  .value(0)
                                  .split(QLatin1Char(' '));
    if (words.size() < 4)
        return {};
    return {words[1].toLongLong(), words[2].toDouble(), words[3].toDouble()};
}

qint64 peakInChild(const QString &kind, const QString &target, const QString &folder)
{
    return openInChild(kind, target, folder).bytes;
}

// Watches paint events for any widget under `root` (or named `name`, or inside one).
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QString name) : m_name(std::move(name)) { qApp->installEventFilter(this); }
    ~PaintSeen() override { qApp->removeEventFilter(this); }
    bool seen = false;
    const QElapsedTimer *timer = nullptr;
    double ms = -1;
    std::function<bool()> ready = [] { return true; };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || seen || !ready())
            return false;
        for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (w->objectName() == m_name) {
                seen = true;
                ms = timer ? timer->nsecsElapsed() / 1e6 : -1;
                break;
            }
        }
        return false;
    }

private:
    QString m_name;
};

// The backend's next lists of questions carry `count` records (new ids each time).
bool setBankReply(QProcess &server, int count)
{
    server.write(QByteArray("bank ") + QByteArray::number(count) + '\n');
    while (server.waitForReadyRead(30000)) {
        const QByteArray line = server.readLine().trimmed();
        if (line.startsWith("ok "))
            return line.mid(3).toInt() == count;
    }
    return false;
}

// The categorised bank asks for its page again; until the new cards are painted.
double bankPage(SelfResearchPage &page)
{
    SelfResearchLogic *logic = page.logic();
    QElapsedTimer timer;
    PaintSeen paint(QStringLiteral("subject_list_host"));
    paint.timer = &timer;
    paint.ready = [logic] { return !logic->isLoading.get(); };
    timer.start();
    logic->refresh();
    if (!bench::waitFor([&] { return paint.seen; }, 120000))
        return -1;
    return paint.ms;
}

// The anchor: the same reply through a bare network client, parsed, its texts in a
// plain list widget; until the list is painted.
double bareBank(QNetworkAccessManager &net, const QString &url, const QByteArray &token, QWidget &host)
{
    QElapsedTimer timer;
    timer.start();
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("X-Token", token);
    std::unique_ptr<QNetworkReply> reply(net.get(request));
    if (!bench::waitFor([&] { return reply->isFinished(); }, 60000))
        return -1;
    const QJsonArray list = QJsonDocument::fromJson(reply->readAll())
                                .object()
                                .value(QStringLiteral("data"))
                                .toObject()
                                .value(QStringLiteral("list"))
                                .toArray();
    auto *column = new QListWidget(&host);
    column->setObjectName(QStringLiteral("bare_list"));
    column->setWordWrap(true);
    for (const QJsonValue &record : list) {
        const QJsonObject o = record.toObject();
        const QString title = o.value(QStringLiteral("title")).toString();
        column->addItem(title.isEmpty() ? o.value(QStringLiteral("title_encr")).toString() : title);
    }
    PaintSeen paint(QStringLiteral("bare_list"));
    paint.timer = &timer;
    column->resize(host.size());
    column->show();
    const bool drawn = bench::waitFor([&] { return paint.seen; }, 60000);
    delete column;
    return drawn && !list.isEmpty() ? paint.ms : -1;
}

double mib(qint64 bytes)
{
    return bytes / 1048576.0;
}

qint64 maxOf(const QList<qint64> &values)
{
    return values.isEmpty() ? -1 : *std::max_element(values.begin(), values.end());
}

double medianOf(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return double(values.at(values.size() / 2));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool serving = argc > 1 && qstrcmp(argv[1], "--serve") == 0;
    // The client's files (login, preferences, documents) in a folder of this run.
    std::unique_ptr<QTemporaryDir> home;
    if (!serving) {
        home = std::make_unique<QTemporaryDir>();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            qputenv(name, QFile::encodeName(home->path()));
    }
    QApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{message}"));
    if (serving)
        return serve();
    if (argc > 1 && qstrcmp(argv[1], "--open-peak") == 0) {
        registerAppFonts();
        return openPeak(app.arguments());
    }
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    registerAppFonts();
    installAppHooks(); // as at start-up: the key request for the bank's texts, the toasts' colours
    const QStringList args = app.arguments();
    const bool check = args.contains(QStringLiteral("--check"));
    const int runs = args.indexOf(QStringLiteral("--runs")) >= 0
        ? args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt()
        : 5;
    const QString only = args.indexOf(QStringLiteral("--only")) >= 0
        ? args.value(args.indexOf(QStringLiteral("--only")) + 1)
        : QString();

    QProcess server;
    server.setProgram(QCoreApplication::applicationFilePath());
    server.setArguments({QStringLiteral("--serve")});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    QStringList ready;
    while (server.waitForReadyRead(30000)) {
        ready = QString::fromUtf8(server.readLine()).trimmed().split(QLatin1Char(' '));
        if (ready.value(0) == QStringLiteral("ready"))
            break;
    }
    if (ready.size() != 4) {
        std::fprintf(stderr, "the development backend did not start\n");
        return 2;
    }
    ConfigUtil::fullUrl = ready[1];
    ConfigUtil::ossUrl = ready[2];
    const QString oss = ready[2];
    storeLogin(ready[3]);
    QTemporaryDir scratch;
    PdfFileCache::setDocumentsFolder(scratch.filePath(QStringLiteral("documents")));
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bool ok = true;
    QStringList rows;

    if (only.isEmpty() || only == QStringLiteral("download")) {
        Curl curl;
        bench::LectureScreen screen(kScreen);
        const QString between = QStringLiteral("lectures/L2/readme.pdf");
        QStringList paths;
        for (int size : kScanSizes)
            paths << (size == 54 ? devserver::DevServer::largeDocumentPath()
                                 : devserver::DevServer::benchScanPath(size));
        // The backend draws each scan on its first request; the page cache is warmed too.
        const QString target = scratch.filePath(QStringLiteral("curl.pdf"));
        for (const QString &path : paths)
            curl.fetch(oss + path, target);
        if (!screen.open()) {
            std::fprintf(stderr, "the lecture screen did not open lecture 2\n");
            return 2;
        }
        QList<qint64> added;
        QList<double> medians;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString url = oss + paths[i];
            QList<double> anchor, subject, copies, clicks;
            QList<qint64> bytes, shownBytes;
            qint64 size = -1;
            // The 54 MiB turns are short (under 100 ms), so a busy spell of the machine
            // weighs on one of them more: more turns at that size steady its median.
            const int turns = kScanSizes.value(i) <= kShortScanMiB ? std::max(runs, kShortScanTurns) : runs;
            for (int run = 0; run < turns; ++run) {
                QFile::remove(target);
                anchor << curl.fetch(url, target);
                size = QFileInfo(target).size();
                QFile::remove(target);
                const ClickDownload d = clickDownload(screen, paths[i], between);
                subject << d.ms;
                copies << d.copiesMs;
                clicks << d.clickMs;
                bytes << d.addedBytes;
                shownBytes << d.shownBytes;
            }
            const bench::Spread a = bench::spreadOf(anchor), s = bench::spreadOf(subject);
            const bench::Spread ratio = bench::ratiosOf(subject, anchor);
            const bool met = ratio.valid() && ratio.median <= kDownloadTarget;
            ok = ok && met;
            added << maxOf(bytes);
            medians << s.median;
            std::printf("%.1f MiB scan, first download from the click (%d turns, medians): libcurl %.1f ms, viewer "
                        "%.1f ms = %s (click handled at %.1f ms, copies written at %.1f ms); memory added (largest) "
                        "%.1f MiB by the download, %.1f MiB with the first page\n",
                        mib(size), turns, a.median, s.median, bench::ratioText(ratio).constData(),
                        bench::spreadOf(clicks).median, bench::spreadOf(copies).median, mib(maxOf(bytes)),
                        mib(maxOf(shownBytes)));
            rows << QString::asprintf(
                "| Lecture screen: first download of the %.1f MiB scan, from the click on its row to the first page "
                "drawn with both copies written (median of %d turns) | %.1f ms | %.1f ms (libcurl into a file, in "
                "process) | %s | ≤ %.1f× | %s |",
                mib(size), turns, s.median, a.median, bench::ratioText(ratio).constData(), kDownloadTarget,
                bench::metText(met));
        }
        const bool known = added.size() == 2 && added[0] >= 0 && added[1] >= 0;
        const bool flat =
            known && (mib(added[1]) <= kFlatMemoryMiB || double(added[1]) <= kMemoryGrowthTarget * double(added[0]));
        ok = ok && flat;
        rows << QString::asprintf("|   peak memory added by that download at 54 / 256 MiB (largest of the turns) | "
                                  "%.1f / %.1f MiB | — | — | ≤ %.0f MiB or ≤ %.0f× the 54 MiB figure | %s |",
                                  mib(added.value(0, -1)), mib(added.value(1, -1)), kFlatMemoryMiB, kMemoryGrowthTarget,
                                  known ? bench::metText(flat) : "unknown");
    }

    if (only.isEmpty() || only == QStringLiteral("documents")) {
        Curl curl;
        QList<double> ratios, extraMs, bareMs, viewerMiB, bareMiB;
        const QString documents = scratch.filePath(QStringLiteral("documents"));
        const int memoryRuns = std::max(1, runs / 2);
        for (int pages : kLecturePages) {
            const QString url = oss + devserver::DevServer::benchLecturePath(pages);
            const QString file = scratch.filePath(QStringLiteral("lecture-%1.pdf").arg(pages));
            if (curl.fetch(url, file) < 0) {
                std::fprintf(stderr, "cannot fetch %s\n", qPrintable(url));
                return 2;
            }
            // The viewer reads its valid plain copy (written again before each opening, as
            // the viewer removes it when it closes): the time is the opening, not the network.
            const QByteArray bytes = PdfFileCache::readAll(file);
            const QString plainCopy = PdfFileCache::_getDecryptedFilePath(url);
            bareOpen(file); // warm the file cache and the engine
            QList<double> bare, viewer;
            QList<qint64> bareBytes, viewerBytes;
            for (int run = 0; run < runs; ++run) {
                bare << bareOpen(file);
                PdfFileCache::writeReplacing(plainCopy, bytes);
                viewer << viewerOpen(url);
            }
            for (int run = 0; run < memoryRuns; ++run) {
                bareBytes << peakInChild(QStringLiteral("bare"), file, documents);
                PdfFileCache::writeReplacing(plainCopy, bytes);
                viewerBytes << peakInChild(QStringLiteral("viewer"), url, documents);
            }
            QFile::remove(plainCopy);
            const bench::Spread b = bench::spreadOf(bare), v = bench::spreadOf(viewer);
            const bench::Spread ratio = bench::ratiosOf(viewer, bare);
            ratios << ratio.median;
            QList<double> extra; // the viewer's time over the bare control's, turn by turn
            for (int i = 0; i < runs; ++i)
                extra << (viewer[i] > 0 && bare[i] > 0 ? viewer[i] - bare[i] : 0);
            std::sort(extra.begin(), extra.end());
            extraMs << extra.value(extra.size() / 2);
            bareMs << b.median;
            viewerMiB << mib(qint64(medianOf(viewerBytes)));
            bareMiB << mib(qint64(medianOf(bareBytes)));
            std::printf("%d-page lecture (%.1f MiB), URL set to first page drawn (%d turns): bare %.1f ms, viewer %.1f "
                        "ms = %s; peak memory added in a fresh process (median of %d) bare %.1f MiB, viewer %.1f MiB\n",
                        pages, mib(QFileInfo(file).size()), runs, b.median, v.median,
                        bench::ratioText(ratio).constData(), memoryRuns, bareMiB.last(), viewerMiB.last());
            rows << QString::asprintf(
                "| Document viewer: %d-page lecture (%.1f MiB) from its plain copy, URL set to first page drawn "
                "(median of %d turns); peak memory added in a fresh process (median of %d) | %.1f ms; %.1f MiB | "
                "%.1f ms; %.1f MiB (bare QPdfView) | %s | — | — |",
                pages, mib(QFileInfo(file).size()), runs, memoryRuns, v.median, viewerMiB.last(), b.median,
                bareMiB.last(), bench::ratioText(ratio).constData());
        }
        // Growth, not level: the time the viewer takes over the bare control (turn by
        // turn, so that a busy spell falls on both) may grow from the smallest to the
        // largest document by at most a quarter of what the bare control's own time
        // grows by. Its fixed costs, which weigh on a 10-page document, cancel out.
        const double ratioGrowth = ratios.first() > 0 && ratios.last() > 0 ? ratios.last() / ratios.first() : -1;
        const double extraSpan = extraMs.last() - extraMs.first(), bareSpan = bareMs.last() - bareMs.first();
        const bool timeOk = bareSpan > 0 && extraSpan <= (kGrowthTarget - 1) * bareSpan;
        const double viewerGrowth = viewerMiB.last() - viewerMiB.first(), bareGrowth = bareMiB.last() - bareMiB.first();
        const bool memoryOk = viewerMiB.first() >= 0 && bareMiB.first() >= 0
            && viewerGrowth <= kGrowthTarget * std::max(0.0, bareGrowth) + kFlatMemoryMiB;
        ok = ok && timeOk && memoryOk;
        rows << QString::asprintf("|   from %d to %d pages: the viewer's time over the bare control's (median of "
                                  "the turns) %.1f → %.1f ms; the ratio at %d pages over the ratio at %d: %.2f× | "
                                  "%+.1f ms | %+.1f ms (the bare control's own time) | %.2f× | ≤ %.2f× | %s |",
                                  kLecturePages.first(), kLecturePages.last(), extraMs.first(), extraMs.last(),
                                  kLecturePages.last(), kLecturePages.first(), ratioGrowth, extraSpan, bareSpan,
                                  bareSpan > 0 ? extraSpan / bareSpan : -1.0, kGrowthTarget - 1,
                                  bench::metText(timeOk));
        rows << QString::asprintf("|   peak memory added from %d to %d pages: viewer / bare QPdfView | +%.1f MiB | "
                                  "+%.1f MiB | — | ≤ %.2f× the bare control's + %.0f MiB | %s |",
                                  kLecturePages.first(), kLecturePages.last(), viewerGrowth, bareGrowth, kGrowthTarget,
                                  kFlatMemoryMiB, bench::metText(memoryOk));
    }

    if (only.isEmpty() || only == QStringLiteral("firstpage")) {
        bench::LectureScreen screen(kScreen);
        if (!screen.open()) {
            std::fprintf(stderr, "the lecture screen did not open lecture 2\n");
            return 2;
        }
        const QStringList paths{devserver::DevServer::benchLecturePath(10), devserver::DevServer::benchLecturePath(300),
                                devserver::DevServer::benchLecturePath(3000),
                                devserver::DevServer::largeDocumentPath()};
        const bench::FirstPageRows first =
            bench::firstPageRows(screen, paths, QStringLiteral("lectures/L2/readme.pdf"), runs, scratch.path());
        ok = ok && first.met;
        rows << first.rows;
    }

    if (only.isEmpty() || only == QStringLiteral("huge")) {
        // The viewer in turns (each a fresh process: its peak and its stall), the bare
        // control once for reference (it reads every page's size: tens of seconds).
        Curl curl;
        const QString url = oss + devserver::DevServer::benchSmallPagesPath(kHugePages);
        const QString file = scratch.filePath(QStringLiteral("pages-%1.pdf").arg(kHugePages));
        const QString documents = scratch.filePath(QStringLiteral("documents"));
        if (curl.fetch(url, file) < 0) {
            std::fprintf(stderr, "cannot fetch %s\n", qPrintable(url));
            return 2;
        }
        const QByteArray bytes = PdfFileCache::readAll(file);
        const QString plainCopy = PdfFileCache::_getDecryptedFilePath(url);
        QList<double> ms, stalls, added;
        for (int run = 0; run < runs; ++run) {
            PdfFileCache::writeReplacing(plainCopy, bytes);
            const ChildOpening v = openInChild(QStringLiteral("viewer"), url, documents);
            ms << v.ms;
            stalls << v.stallMs;
            added << (v.bytes >= 0 ? mib(v.bytes) : -1);
        }
        QFile::remove(plainCopy);
        const ChildOpening bare = openInChild(QStringLiteral("bare"), file, documents);
        const bench::Spread t = bench::spreadOf(ms), st = bench::spreadOf(stalls), m = bench::spreadOf(added);
        const double fileMiB = mib(QFileInfo(file).size());
        const bool met =
            t.valid() && st.valid() && m.valid() && st.max <= kStallTarget && m.max <= kHugeMemoryTarget * fileMiB;
        ok = ok && met;
        std::printf("%d-page document (%.1f MiB), URL set to first page drawn (%d turns): viewer %.1f ms, stall "
                    "%.1f / %.1f / %.1f ms, %.1f MiB added; bare control %.1f ms, stall %.1f ms, %.1f MiB added\n",
                    kHugePages, fileMiB, runs, t.median, st.min, st.median, st.max, m.max, bare.ms, bare.stallMs,
                    bare.bytes >= 0 ? mib(bare.bytes) : -1.0);
        rows << QString::asprintf(
            "| Document viewer: %d small pages (%.1f MiB) from the plain copy, URL set to first page drawn, each "
            "turn a fresh process (median of %d turns; the event loop's longest stall min / median / max; the "
            "largest peak memory added) | %.1f ms; stall %.1f / %.1f / %.1f ms; %.1f MiB | %.1f ms; stall %.1f "
            "ms; %.1f MiB (bare QPdfView, one turn) | %.3f× | stall ≤ %.0f ms in every turn, memory ≤ %.0f× "
            "the file | %s |",
            kHugePages, fileMiB, runs, t.median, st.min, st.median, st.max, m.max, bare.ms, bare.stallMs,
            bare.bytes >= 0 ? mib(bare.bytes) : -1.0, bare.ms > 0 && t.valid() ? t.median / bare.ms : -1.0,
            kStallTarget, kHugeMemoryTarget, bench::metText(met));
    }

    if (only.isEmpty() || only == QStringLiteral("bank")) {
        SelfResearchPage page;
        page.resize(kScreen);
        page.show();
        SelfResearchLogic *logic = page.logic();
        if (!logic
            || !bench::waitFor([&] { return !logic->isLoadingCategories.get() && !logic->isLoading.get(); }, 30000)) {
            std::fprintf(stderr, "the categorised bank did not open\n");
            return 2;
        }
        QNetworkAccessManager net;
        QWidget host;
        host.resize(kPane);
        host.show();
        const QString url = ConfigUtil::fullUrl
            + QStringLiteral("/student/subject/list?subject_category=%1&page=1&pageSize=%2")
                  .arg(bankCategory())
                  .arg(logic->pageSize);
        QList<std::pair<double, double>> barePoints, bankPoints;
        for (int count : kBankRecords) {
            QList<double> bare, bank;
            for (int run = 0; run < runs; ++run) {
                if (!setBankReply(server, count))
                    return 2;
                bare << bareBank(net, url, ready[3].toUtf8(), host);
                bank << bankPage(page);
                barePoints.append({count, bare.last()});
                bankPoints.append({count, bank.last()});
            }
            const int cards = int(page.findChildren<RatedCard *>().size());
            const bench::Spread b = bench::spreadOf(bare), v = bench::spreadOf(bank);
            const bench::Spread ratio = bench::ratiosOf(bank, bare);
            std::printf("categorised bank, a reply of %d records (%d turns): bare list %.1f ms, bank %.1f ms = %s; "
                        "%d cards on the page\n",
                        count, runs, b.median, v.median, bench::ratioText(ratio).constData(), cards);
            rows << QString::asprintf("| Categorised bank: a reply of %d records, from the request to the page drawn "
                                      "(median of %d turns; %d cards built) | %.1f ms | %.1f ms (bare QListWidget "
                                      "of the titles) | %s | — | — |",
                                      count, runs, cards, v.median, b.median, bench::ratioText(ratio).constData());
        }
        // Per 1000 records, through every turn at every size.
        const double bankSlope = theilSenSlope(bankPoints) * 1000, bareSlope = theilSenSlope(barePoints) * 1000;
        const bool growthOk = bareSlope > 0 && bankSlope <= kGrowthTarget * bareSlope;
        ok = ok && growthOk;
        rows << QString::asprintf("|   from %d to %d records: time per 1000 records (Theil-Sen slope over the %lld "
                                  "turns at %lld sizes) | %.1f ms | %.1f ms (the bare list) | %.2f× | ≤ %.2f× | %s |",
                                  kBankRecords.first(), kBankRecords.last(), qint64(bankPoints.size()),
                                  qint64(kBankRecords.size()), bankSlope, bareSlope,
                                  bareSlope > 0 ? bankSlope / bareSlope : -1.0, kGrowthTarget,
                                  bench::metText(growthOk));
    }

    curl_global_cleanup();
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    std::printf("\n| Measure | Figure | Anchor | Ratio | Target | Met |\n|---|---|---|---|---|---|\n");
    for (const QString &row : rows)
        std::printf("%s\n", qPrintable(row));
    std::fflush(stdout);
    server.terminate();
    server.waitForFinished(5000);
    PdfFileCache::setDocumentsFolder({});
    return check && !ok ? 1 : 0;
}
