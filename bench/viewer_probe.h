#pragma once
// What the document benchmarks share: ratios taken in turns and summed up as
// min / median / max, the first page a PDF control draws, an event-loop heartbeat,
// the peak memory of this process, and `openssl enc -d` as the decryption anchor.
#include "common/encr_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_pages_view.h"
#include "deploy_settings.h"
#include "gui/navigator.h"
#include "probe_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace bench {

inline bool waitFor(const std::function<bool()> &condition, int timeoutMs)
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

// A timer on the event loop's thread that beats every 5 ms; the longest gap between
// two beats is how long the loop was kept from running.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double longestGapMs() const { return std::max(m_longest, m_clock.nsecsElapsed() / 1e6 - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0, m_longest = 0;
};

// Milliseconds from `timer`'s start until the control has drawn its first page: the
// page image is back from the renderer and the viewport has painted since.
class FirstPage : public QObject
{
public:
    FirstPage(QAbstractScrollArea *view, const QElapsedTimer &timer) : m_timer(timer)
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

// A bare QPdfView of `size` opening `file`, to its first page drawn (ms, -1 when it
// is not drawn within `timeoutMs`): the anchor of the viewer's figures.
inline double bareOpen(const QString &file, const QSize &size, int timeoutMs)
{
    QWidget host;
    host.resize(size);
    host.show();
    QElapsedTimer timer;
    timer.start();
    auto *view = new QPdfView(&host);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->resize(size);
    QPdfDocument document;
    view->setDocument(&document);
    FirstPage probe(view, timer);
    document.load(file);
    view->show();
    waitFor([&] { return probe.ms() >= 0; }, timeoutMs);
    view->setDocument(nullptr);
    return probe.ms();
}

// The document viewer as the one screen of a `size` window, as the program shows it.
// The screen and the window go with this object.
struct ViewerScreen
{
    QWidget host;
    Observable<QString> source;
    CommonPdfViewer *viewer = nullptr;

    explicit ViewerScreen(const QSize &size)
    {
        host.resize(size);
        Navigator::instance().attach(&host);
        host.show();
        Navigator::instance().push([this] { return viewer = new CommonPdfViewer(PdfViewerConfig{&source}); });
        QCoreApplication::processEvents();
    }
    ~ViewerScreen()
    {
        Navigator::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Navigator::instance().attach(nullptr);
    }
};

// The document viewer, as a screen of a `size` window, from the URL set to its first
// page drawn (ms, -1 when not drawn within a minute); `stallMs`, when given, takes
// the longest the event loop was kept from running meanwhile.
inline double viewerOpen(const QString &url, const QSize &size, double *stallMs = nullptr)
{
    ViewerScreen screen(size);
    CommonPdfViewer *viewer = screen.viewer;
    std::unique_ptr<FirstPage> probe;
    QElapsedTimer timer;
    QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer,
                     [&] { probe = std::make_unique<FirstPage>(viewer->pdfView(), timer); });
    std::optional<Heartbeat> heartbeat;
    if (stallMs)
        heartbeat.emplace();
    timer.start();
    screen.source = url;
    waitFor([&] { return probe && probe->ms() >= 0; }, 60000);
    const double ms = probe ? probe->ms() : -1;
    if (stallMs)
        *stallMs = heartbeat->longestGapMs();
    return ms;
}

// `openssl enc -d -aes-256-ctr` with the document key over `in` into `out`, timed as
// a whole process (its start and exit count), or -1. The key goes on the command
// line only, never to the output.
inline double opensslDecrypt(const QString &in, const QString &out)
{
    const QString key = QString::fromLatin1(decodeBase64Strict(deploy::kDocumentKey).toHex());
    const QString iv = QString::fromLatin1(decodeBase64Strict(deploy::kDocumentIv).toHex());
    QProcess openssl;
    QElapsedTimer timer;
    timer.start();
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-ctr"), QStringLiteral("-K"),
                   key, QStringLiteral("-iv"), iv, QStringLiteral("-in"), in, QStringLiteral("-out"), out});
    if (!openssl.waitForFinished(300'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

inline const char *metText(bool yes)
{
    return yes ? "yes" : "**no**";
}

} // namespace bench
