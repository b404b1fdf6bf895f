#include "common_pdf_viewer.h"

#include "gui/navigator.h"
#include "pdf_error_dialog.h"
#include "pdf_failure.h"
#include "pdf_file_cache.h"
#include "pdf_full_screen_page.h"
#include "pdf_keys.h"
#include "pdf_load.h"
#include "pdf_view_controller.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "zoom_panel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <utility>

CommonPdfViewer::CommonPdfViewer(PdfViewerConfig config, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_pdfController(new PdfViewController(this))
{
    setObjectName(QStringLiteral("common_pdf_viewer"));
    connect(m_pdfController, &PdfViewController::pageChanged, this, &CommonPdfViewer::_onPageChanged);
    _buildMainContent();
    onChange(isLoading, this, [this] { _redraw(); });
    // Pages may outlive the event loop at exit: the working copy goes before that.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CommonPdfViewer::_onAppQuit);
    if (m_config.pdfUrl) {
        onChange(*m_config.pdfUrl, this, [this] { _onUrlChanged(); });
        // A URL the host set before making the pane is shown as well, rather than
        // leaving the pane waiting for the next change.
        if (!m_config.pdfUrl->get().isEmpty())
            _subscription(m_config.pdfUrl->get());
    }
    _redraw();
}

CommonPdfViewer::~CommonPdfViewer()
{
    // A load still waited for resumes later and must find its request stale; if no
    // other viewer wants its document, its download stops here.
    ++m_request;
    _releaseLoad();
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        m_savedPages.insert(m_currentUrl, m_pdfController->pageNumber());
    _closeDocument();
    _cleanupTempFiles();
}

void CommonPdfViewer::_closeDocument()
{
    // The controller and its control go first, then the document. Deleting the
    // control stops its render thread, which may be drawing a page right now.
    m_pdfController->attach(nullptr);
    if (m_view) {
        m_view->verticalScrollBar()->removeEventFilter(this);
        m_view->setDocument(nullptr);
    }
    delete m_view;
    delete m_document;
    m_document = nullptr;
    // Controls still finishing a page stop now, each with its document.
    for (const QPointer<PdfPagesView> &view : std::exchange(m_retired, {}))
        delete view.data();
}

void CommonPdfViewer::_onAppQuit()
{
    // The program ends normally: no download to finish, and the working copy goes
    // now, closed first (a system that keeps open files could not delete it).
    ++m_request;
    _releaseLoad();
    _closeDocument();
    // The document cache removes the copies it noted at the end too, maybe first.
    if (QFileInfo::exists(m_pdfPath))
        _cleanupTempFiles();
    m_pdfPath.clear();
}

void CommonPdfViewer::_holdLoad(PdfLoad *load)
{
    // The new hold comes first: the same document announced again while it loads
    // keeps its download rather than cancelling and starting it over.
    QPointer<PdfLoad> previous = m_load;
    m_load = load;
    if (previous)
        previous->release();
}

void CommonPdfViewer::_releaseLoad()
{
    _holdLoad(nullptr);
}

PdfPagesView *CommonPdfViewer::pdfView() const
{
    return m_view;
}

void CommonPdfViewer::_onUrlChanged()
{
    _subscription(m_config.pdfUrl->get()); // runs until its first wait
    _redraw();
}

QCoro::Task<> CommonPdfViewer::_subscription(QString url)
{
    if (url.isNull())
        co_return;
    // The document on show announced again (its entry chosen once more): nothing to do,
    // and its page and zoom stay.
    if (url == m_currentUrl && m_isDocumentLoaded && !isLoading())
        co_return;
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        m_savedPages.insert(m_currentUrl, m_pdfController->pageNumber());
    // Another document gets a control of its own, so the one on show goes before the
    // zoom returns to 1.0: set on it, that would lay all its pages out again for
    // nothing and wait for the page it is drawing, holding back the new request.
    if (!url.isEmpty() && url != m_currentUrl)
        _dropPdfViewer();
    _setZoom(1.0);
    // A document that the control could not open (its copies are gone) is fetched
    // afresh when it is chosen again.
    if (url == m_currentUrl && m_unreadableKey == QStringLiteral("pdf_") + m_currentUrl)
        m_currentUrl = QString();
    co_await _loadPdf(url);
}

QCoro::Task<> CommonPdfViewer::_loadPdf(QString url)
{
    const quint64 request = ++m_request;
    if (url.isEmpty() || url == m_currentUrl) {
        // The document asked for before is no longer wanted here.
        _releaseLoad();
        // Nothing to fetch: a load still running for an earlier URL no longer counts.
        isLoading = false;
        co_return;
    }
    isLoading = true;
    downloadProgress = 0.0;
    m_isDocumentLoaded = false;
    m_loadFailed = false;
    url = url.trimmed();

    QPointer<CommonPdfViewer> self(this);
    QString error;
    PdfFailureCause cause = PdfFailureCause::Unknown;
    try {
        PdfLoad *load = PdfLoad::start(url);
        _holdLoad(load); // ...and the one asked for before no longer is
        connect(load, &PdfLoad::progressChanged, this, [this, request](double fraction) {
            if (request == m_request)
                downloadProgress = fraction;
        });
        downloadProgress = load->progress(); // a load joined half-way
        const QString path = co_await load->result();
        if (self && request == m_request) {
            _releaseLoad();
            _updatePdfPath(url, path);
        }
    } catch (const std::exception &e) {
        error = errorText(e);
        cause = pdfFailureCause(e);
    }
    if (!error.isNull()) {
        // The technical detail for the console; the student reads the cause in Chinese.
        console(QStringLiteral("加载 PDF 失败: %1").arg(error));
        // A load that a later URL has overtaken keeps quiet.
        if (self && request == m_request) {
            _releaseLoad();
            m_loadFailed = true;
            _showError(QStringLiteral("PDF 加载失败：%1").arg(pdfFailureText(cause)));
        }
    }
    if (self && request == m_request)
        isLoading = false;
}

void CommonPdfViewer::_updatePdfPath(const QString &url, const QString &path)
{
    m_currentUrl = url;
    m_pdfPath = path;
    m_unreadableKey.clear();
    _redraw();
}

void CommonPdfViewer::_onDocumentLoaded()
{
    m_isDocumentLoaded = true;
    m_isNavigating = false;
    if (m_savedPages.contains(m_currentUrl)) {
        const int page = m_savedPages.value(m_currentUrl);
        const QString key = m_viewKey;
        runLater(timings().viewer.savedPageJumpMs, this, [this, page, key] {
            if (!m_isDocumentLoaded || m_viewKey != key)
                return;
            // Noted before the jump, whose page change then reads as no move at all.
            m_currentPage = page;
            m_pdfController->jumpToPage(page);
        });
    } else {
        m_currentPage = 1;
    }
    emit documentLoaded();
}

void CommonPdfViewer::_onLoadFailed(const QString &error)
{
    console(QStringLiteral("PDF 加载失败: %1").arg(error));
    // Both copies hold the same unusable bytes: drop them, so that choosing the
    // document again fetches it instead of failing on the same file for a week.
    // No new load from here: it would find no copy, download the same bytes and
    // fail again, round and round. The reader chooses the document again instead.
    m_unreadableKey = m_viewKey;
    PdfFileCache::removeCopies(m_currentUrl);
}

void CommonPdfViewer::_onPageChanged(int newPage)
{
    if (m_isNavigating || !m_isDocumentLoaded || !m_config.enableChapterNavigation)
        return;
    if (m_pdfController->isRelayouting()) {
        m_currentPage = newPage; // the pages moved under the reader, who did not
        return;
    }
    const int count = m_pdfController->pageCount();
    if (count == 0)
        return;
    const bool forward = newPage == count && m_currentPage < newPage;
    const bool backward = !forward && newPage <= 2 && newPage < m_currentPage;
    // Noted before the move: the host may put the next document on show at once.
    m_currentPage = newPage;
    if (forward)
        _tryNavigateToNextChapter();
    else if (backward)
        _tryNavigateToPreviousChapter();
}

void CommonPdfViewer::_tryNavigateToNextChapter()
{
    _tryNavigate(m_config.getNextNode, m_config.onNextChapter);
}

void CommonPdfViewer::_tryNavigateToPreviousChapter()
{
    _tryNavigate(m_config.getPreviousNode, m_config.onPreviousChapter);
}

void CommonPdfViewer::_tryNavigate(const std::function<std::any()> &getNode, const std::function<void()> &action)
{
    if (!getNode || !action || !m_config.canNavigateTo)
        return;
    const std::any node = getNode();
    if (!m_config.canNavigateTo(node))
        return;
    QPointer<CommonPdfViewer> self(this);
    m_isNavigating = true;
    action();
    if (self)
        m_isNavigating = false;
}

void CommonPdfViewer::_setZoom(double zoom)
{
    m_pdfController->setZoomLevel(zoom);
    currentZoom = zoom;
}

void CommonPdfViewer::_handleZoom(bool zoomIn)
{
    if (!m_isDocumentLoaded)
        return;
    _setZoom(ZoomPanel::step(m_pdfController->zoomLevel(), zoomIn ? 0.1 : -0.1, kMaxZoom));
}

void CommonPdfViewer::_resetZoom()
{
    if (m_isDocumentLoaded)
        _setZoom(1.0);
}

void CommonPdfViewer::_toggleFullScreen()
{
    if (!m_isDocumentLoaded)
        return;
    if (isFullScreen.get()) {
        isFullScreen = false;
        Navigator::instance().pop();
        return;
    }
    isFullScreen = true;
    const int pageBefore = m_pdfController->pageNumber();
    QPointer<CommonPdfViewer> self(this);
    auto *page = new PdfFullScreenPage(
        m_pdfPath, pageBefore, currentZoom.get(), m_config.backgroundColor,
        [self](int p) {
            if (self)
                self->m_currentPage = p;
        },
        [self, pageBefore](int p, double zoom) {
            if (self)
                self->_onFullScreenExit(p, zoom, pageBefore);
        });
    RouteOptions options;
    options.name = QStringLiteral("PdfFullScreenPage");
    options.kind = RouteKind::FullScreenDialog;
    options.fade = true;
    // Escape or back asks first: the page refuses and leaves through its exit.
    options.onWillPop = [guard = QPointer<PdfFullScreenPage>(page)] {
        if (guard)
            guard->_exitFullScreen();
        return false;
    };
    page->setRouteId(Navigator::instance().push([page] { return page; }, options));
}

QCoro::Task<> CommonPdfViewer::_onFullScreenExit(int page, double zoom, int pageBefore)
{
    isFullScreen = false;
    QPointer<CommonPdfViewer> self(this);
    co_await sleep(timings().viewer.exitRestoreMs);
    if (!self)
        co_return;
    if (page != pageBefore)
        m_pdfController->jumpToPage(page);
    _setZoom(zoom); // up to 3.0 from the full-screen page; the next step clamps it
}

void CommonPdfViewer::keyPressEvent(QKeyEvent *event)
{
    switch (pdfKeyOf(event)) {
    case PdfKey::ZoomIn:
        _handleZoom(true);
        break;
    case PdfKey::ZoomOut:
        _handleZoom(false);
        break;
    case PdfKey::ZoomReset:
        _resetZoom();
        break;
    case PdfKey::FullScreen:
        _toggleFullScreen();
        break;
    case PdfKey::None:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void CommonPdfViewer::_showError(const QString &message)
{
    showPdfErrorDialog(message);
}

void CommonPdfViewer::_cleanupTempFiles()
{
    if (m_pdfPath.isEmpty())
        return;
    QFile file(m_pdfPath);
    if (!file.remove())
        console(QStringLiteral("清理临时文件失败: %1").arg(file.errorString()));
}
