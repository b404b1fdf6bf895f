/*
 * Shows the session's document in a pane that fills the page, and hands back two values at the
 * end: the page number, followed through the pane's callback, and the zoom, read from its
 * controller. The constructor wires the pane before it shows the document; if a view exists then,
 * a delayed step jumps to the initial page and turns the zoom on. The ways out all meet in
 * _exitFullScreen(), which acts once.
 */
#include "pdf_full_screen_page.h"

#include "document_pane.h"
#include "document_session.h"
#include "gui/accessible.h"
#include "gui/navigator.h"
#include "pdf_view_controller.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "zoom_panel.h"

#include <QPainter>

PdfFullScreenPage::PdfFullScreenPage(DocumentSession *session, int initialPage_, double initialZoom_,
                                     QColor backgroundColor_, std::function<void(int, double)> onExit, QWidget *parent)
    : QWidget(parent)
    , initialPage(initialPage_)
    , initialZoom(initialZoom_)
    , backgroundColor(backgroundColor_)
    , m_session(session)
    , m_onExit(std::move(onExit))
{
    setObjectName(QStringLiteral("pdf_full_screen_page"));
    describeAsDialog(this, QAccessible::Dialog, QStringLiteral("全屏阅读"), QStringLiteral("按 Esc 退出全屏"));
    // Takes the keys from what lies beneath; the pages take them once they are there.
    setFocusPolicy(Qt::ClickFocus);
    currentZoom = initialZoom; // shown until the document has settled
    m_currentPage = initialPage;

    DocumentPaneStyle style;
    style.fullScreen = true;
    style.background = backgroundColor;
    style.panel.iconSize = 28;
    style.panel.labelPixelSize = 12;
    style.panel.radius = 24;
    style.panel.padding = 8;
    style.panel.maxZoom = kMaxZoom;
    style.panel.zoomInTip = QStringLiteral("放大");
    style.panel.zoomOutTip = QStringLiteral("缩小");
    style.panel.namePrefix = QStringLiteral("full_screen");
    // The pane gets the address of this page's currentZoom, so both work on one value.
    m_pane = new DocumentPane(session, &currentZoom, style, this);
    m_pane->setZoomApplied(false); // the document opens at 100 % whatever the viewer showed
    m_pane->panel()->setTopAction(QStringLiteral("fullscreen_exit"), QStringLiteral("退出全屏"));
    connect(m_pane->panel(), &ZoomPanel::topClicked, this, &PdfFullScreenPage::_exitFullScreen);
    m_pane->onFullScreenKey = [this] { _exitFullScreen(); };
    m_pane->onPageChanged = [this](int page, bool) { _onPageChanged(page); };
    m_pane->showDocument();
    // Without a view the focus stays on the page itself and no jump is scheduled, so the zoom
    // stays unapplied.
    if (m_pane->pdfView()) {
        setFocusProxy(m_pane->pdfView());
        _onDocumentLoaded();
    }
}

PdfFullScreenPage::~PdfFullScreenPage()
{
    // The pane is a child widget, which ~QWidget deletes only after this class's members,
    // currentZoom among them, are gone. It is closed here while they still exist.
    m_pane->closeNow();
}

PdfViewController *PdfFullScreenPage::controller() const
{
    return m_pane->controller();
}

void PdfFullScreenPage::_onDocumentLoaded()
{
    runLater(timings().viewer.fullScreenJumpMs, this, [this] {
        if (initialPage > 1)
            m_pane->controller()->jumpToPage(initialPage);
        // Only the label carried the passed zoom until now.
        currentZoom = 1.0;
        // Has to follow the reset to 1.0: the other way round, a passed zoom of 1.5 would still be
        // the current value when the pane starts to apply it.
        m_pane->setZoomApplied(true);
    });
}

void PdfFullScreenPage::_onPageChanged(int page)
{
    // Kept even when the session is gone (the QPointer is null then), as the exit callback still
    // needs the number.
    m_currentPage = page;
    if (m_session)
        m_session->fullScreenPageChanged(page);
}

void PdfFullScreenPage::zoomIn()
{
    m_pane->zoomBy(0.1);
}

void PdfFullScreenPage::zoomOut()
{
    m_pane->zoomBy(-0.1);
}

void PdfFullScreenPage::resetZoom()
{
    m_pane->resetZoom();
}

void PdfFullScreenPage::_exitFullScreen()
{
    if (m_exited)
        return;
    // Set before the callback, so a call that comes back in from it or from the route's removal
    // returns at the check above.
    m_exited = true;
    if (m_onExit)
        m_onExit(m_currentPage, m_pane->controller()->zoomLevel());
    if (m_routeId >= 0)
        Navigator::instance().removeRoute(m_routeId);
}

void PdfFullScreenPage::closeNow()
{
    // The zoom is read after this, so the pane's controller must still answer once the pane has
    // closed.
    m_pane->closeNow();
    _exitFullScreen();
}

void PdfFullScreenPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), UiTheme::document().fullScreenGround);
}

void PdfFullScreenPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the pane, so it follows the page's size only through this.
    m_pane->setGeometry(rect());
}
