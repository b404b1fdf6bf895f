#include "common_pdf_viewer.h"

#include "document_pane.h"
#include "gui/navigator.h"
#include "pdf_error_dialog.h"
#include "pdf_full_screen_page.h"
#include "pdf_pages_view.h"
#include "pdf_view_controller.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

#include <QApplication>
#include <utility>

CommonPdfViewer::CommonPdfViewer(PdfViewerConfig config, QWidget *parent)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_session(new DocumentSession(m_config.pdfUrl, m_config.enableChapterNavigation, m_config.neighbours, this))
    , currentZoom(m_session->currentZoom)
    , isLoading(m_session->isLoading)
    , downloadProgress(m_session->downloadProgress)
    , isFullScreen(m_session->isFullScreen)
{
    setObjectName(QStringLiteral("common_pdf_viewer"));
    // Before the pane's own connections: full screen lets go of the document first.
    connect(m_session, &DocumentSession::documentClosing, this, &CommonPdfViewer::_onDocumentClosing);
    connect(m_session, &DocumentSession::documentChanged, this, &CommonPdfViewer::_redraw);
    connect(m_session, &DocumentSession::errorRaised, this, &CommonPdfViewer::_showError);
    connect(m_session, &DocumentSession::documentLoaded, this, &CommonPdfViewer::documentLoaded);
    _buildMainContent();
    connect(m_session, &DocumentSession::jumpRequested, m_pane,
            [this](int page) { m_pane->controller()->jumpToPage(page); });
    m_pane->onPageChanged = [this](int page, bool fromLayout) { m_session->_onPageChanged(page, fromLayout); };
    m_pane->onFullScreenKey = [this] { _toggleFullScreen(); };
    connect(m_pane, &DocumentPane::viewShown, this, [this] {
        PdfPagesView *view = m_pane->pdfView();
        // A saved page waits until the pages are laid out at their real size.
        connect(view, &PdfPagesView::laidOut, m_session, &DocumentSession::pagesLaidOut);
        m_session->_onDocumentLoaded();
        if (view->hasLaidOutPages())
            m_session->pagesLaidOut();
    });
    onChange(isLoading, this, [this] { _redraw(); });
    if (m_config.pdfUrl)
        onChange(*m_config.pdfUrl, this, [this] { _redraw(); }); // after the session's own
    _redraw();
}

CommonPdfViewer::~CommonPdfViewer()
{
    if (m_fullScreen) {
        m_fullScreen->closeNow();
        Navigator::instance().removeRoute(m_fullScreen->routeId());
    }
    delete std::exchange(m_session, nullptr);
}

PdfViewController *CommonPdfViewer::controller() const
{
    return m_pane->controller();
}

PdfPagesView *CommonPdfViewer::pdfView() const
{
    return m_pane->pdfView();
}

void CommonPdfViewer::_onDocumentClosing(bool now)
{
    // Full screen shows the same document: it goes first.
    if (m_fullScreen)
        m_fullScreen->closeNow();
    if (now)
        m_pane->closeNow();
    else
        m_pane->dropView();
}

void CommonPdfViewer::_handleZoom(bool zoomIn)
{
    if (m_session->isDocumentLoaded())
        m_pane->zoomBy(zoomIn ? 0.1 : -0.1);
}

void CommonPdfViewer::_resetZoom()
{
    if (m_session->isDocumentLoaded())
        m_pane->resetZoom();
}

void CommonPdfViewer::_toggleFullScreen()
{
    if (!m_session->isDocumentLoaded() || !m_session->document())
        return;
    if (isFullScreen.get()) {
        isFullScreen = false;
        Navigator::instance().pop();
        return;
    }
    isFullScreen = true;
    const int pageBefore = m_pane->controller()->pageNumber();
    QPointer<CommonPdfViewer> self(this);
    auto *page = new PdfFullScreenPage(m_session, pageBefore, currentZoom.get(), m_config.backgroundColor,
                                       [self, pageBefore](int p, double zoom) {
                                           if (self)
                                               self->_onFullScreenExit(p, zoom, pageBefore);
                                       });
    m_fullScreen = page;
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
    // The keys go back where they were (the pages they left, made anew if the
    // document moved on meanwhile), not to the control beneath the route: the route
    // gives them back as it closes, in one move. Focusing the pages now, with full
    // screen still on top, would bounce back into it and announce both.
    if (m_fullScreen) {
        Navigator &navigator = Navigator::instance();
        QWidget *back = navigator.returnFocus(m_fullScreen->routeId());
        QWidget *pages = m_pane->pdfView();
        if (!back || back == m_pane || qobject_cast<PdfPagesView *>(back))
            navigator.setReturnFocus(m_fullScreen->routeId(), pages ? pages : static_cast<QWidget *>(m_pane));
    }
    co_await sleep(timings().viewer.exitRestoreMs);
    if (!self)
        co_return;
    if (page != pageBefore)
        m_pane->controller()->jumpToPage(page);
    // Within the pane's own limit, whatever full screen reached.
    m_session->setZoom(zoom);
    // Pages that were not there yet as full screen closed take the keys waiting on the pane.
    if (QApplication::focusWidget() == m_pane)
        m_pane->focusPages();
}

void CommonPdfViewer::_showError(const QString &message)
{
    showPdfErrorDialog(message);
}
