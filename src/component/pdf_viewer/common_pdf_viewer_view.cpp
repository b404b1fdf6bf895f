// The viewer's widgets: the pane's frame, its four states and the floating panel.
#include "common_pdf_viewer.h"

#include "common/app_providers.h"
#include "pdf_load.h"
#include "pdf_pane_states.h"
#include "pdf_view_controller.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "zoom_panel.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPdfDocument>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr double kLeftMargin = 25;
constexpr double kTopGap = 4;
constexpr double kInsetX = 16; // pages from the area's sides
constexpr double kInsetY = 8;
constexpr double kPanelInset = 16; // panel from the right and bottom edges
} // namespace

void CommonPdfViewer::_buildMainContent()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(adapter().w(kLeftMargin));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(adapter().h(kTopGap));
    column->addWidget(kit::lineH(1, this));
    column->addSpacing(qRound(ThemeUtil::height()));
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);
    column->addSpacing(qRound(ThemeUtil::height()));
    row->addLayout(column, 1);

    m_emptyState = makePdfEmptyState(this);
    m_loadingState = new PdfLoadingState(this);
    m_loadFailedState =
        makePdfFailureState(QStringLiteral("pdf_load_failed"), UiTheme::card(), UiTheme::onBackground(),
                            QStringLiteral("文档加载失败"), QStringLiteral("请稍后重新选择该文件"), this);

    m_documentArea = new QWidget(this);
    m_documentArea->setObjectName(QStringLiteral("pdf_document_area"));
    m_documentArea->setAttribute(Qt::WA_StyledBackground);
    m_documentArea->setStyleSheet(
        QStringLiteral("#pdf_document_area { background: %1; }").arg(cssColor(m_config.backgroundColor)));
    auto *inset = new QVBoxLayout(m_documentArea);
    inset->setContentsMargins(adapter().w(kInsetX), adapter().h(kInsetY), adapter().w(kInsetX), adapter().h(kInsetY));
    m_pagesFrame = new QWidget(m_documentArea);
    m_pagesFrame->setObjectName(QStringLiteral("pdf_pages"));
    auto *pages = new QVBoxLayout(m_pagesFrame);
    pages->setContentsMargins(0, 0, 0, 0);
    inset->addWidget(m_pagesFrame);
    m_controls = _buildControls(m_documentArea);
    m_documentArea->installEventFilter(this);

    for (QWidget *state : {m_emptyState, static_cast<QWidget *>(m_loadingState), m_loadFailedState, m_documentArea})
        m_stack->addWidget(state);

    bindNow(downloadProgress, this, [this] { m_loadingState->setProgress(downloadProgress.get()); });
}

ZoomPanel *CommonPdfViewer::_buildControls(QWidget *parent)
{
    ZoomPanelStyle style;
    style.iconSize = adapter().icon(22);
    style.labelPixelSize = adapter().text(12);
    style.radius = adapter().w(12);
    style.padding = adapter().w(4);
    style.maxZoom = kMaxZoom;
    style.zoomInTip = QStringLiteral("放大 (最大 200%)");
    style.zoomOutTip = QStringLiteral("缩小 (最小 100%)");
    style.namePrefix = QStringLiteral("pdf");
    auto *panel = new ZoomPanel(style, parent);
    connect(panel, &ZoomPanel::topClicked, this, &CommonPdfViewer::_toggleFullScreen);
    connect(panel, &ZoomPanel::zoomInClicked, this, [this] { _handleZoom(true); });
    connect(panel, &ZoomPanel::zoomOutClicked, this, [this] { _handleZoom(false); });
    connect(panel, &ZoomPanel::resetClicked, this, &CommonPdfViewer::_resetZoom);
    bindNow(currentZoom, panel, [this, panel] { panel->setZoom(currentZoom.get()); });
    bindNow(isFullScreen, panel, [this, panel] {
        if (isFullScreen.get())
            panel->setTopAction(QStringLiteral("fullscreen_exit"), QStringLiteral("退出全屏"));
        else
            panel->setTopAction(QStringLiteral("fullscreen"), QStringLiteral("全屏"));
    });
    return panel;
}

void CommonPdfViewer::_redraw()
{
    const QString url = m_config.pdfUrl ? m_config.pdfUrl->get() : QString();
    if (url.isEmpty()) {
        _buildEmptyState();
        return;
    }
    const bool unreadable = !m_viewKey.isEmpty() && m_unreadableKey == m_viewKey;
    const bool haveCopy = !m_pdfPath.isEmpty() && QFileInfo::exists(m_pdfPath);
    if (!isLoading.get() && (haveCopy || unreadable)) {
        _buildPdfContent();
        return;
    }
    _dropPdfViewer();
    if (!isLoading.get() && m_loadFailed)
        m_stack->setCurrentWidget(m_loadFailedState);
    else
        _buildLoadingState();
}

void CommonPdfViewer::_buildEmptyState()
{
    _dropPdfViewer();
    m_stack->setCurrentWidget(m_emptyState);
}

void CommonPdfViewer::_buildLoadingState()
{
    m_loadingState->setProgress(downloadProgress.get());
    m_stack->setCurrentWidget(m_loadingState);
}

void CommonPdfViewer::_buildPdfContent()
{
    m_stack->setCurrentWidget(m_documentArea);
    // The control is keyed by its URL: a new document always gets a fresh one.
    const QString key = QStringLiteral("pdf_") + m_currentUrl;
    if (m_viewKey != key || (!m_view && m_unreadableKey != key)) {
        _dropPdfViewer();
        m_viewKey = key;
        _buildPdfViewer();
    }
    m_controls->setVisible(!m_pdfPath.isEmpty() && QFileInfo::exists(m_pdfPath));
    _placeControls();
    m_controls->raise();
}

void CommonPdfViewer::_buildPdfViewer()
{
    if (m_unreadableKey == m_viewKey) {
        m_failureState = makePdfFailureState(QStringLiteral("pdf_unreadable"), m_config.backgroundColor,
                                             UiTheme::document().onBackdrop, QStringLiteral("无法打开此文档"),
                                             QStringLiteral("请稍后重新选择该文件"), m_pagesFrame);
        m_pagesFrame->layout()->addWidget(m_failureState);
        return;
    }
    m_view = makePdfView(m_config.backgroundColor, m_pagesFrame);
    m_pagesFrame->layout()->addWidget(m_view);
    m_view->verticalScrollBar()->installEventFilter(this); // the panel keeps clear of it
    // Read in the order seen: the pages, then the panel at their corner.
    m_controls->placeAfterInTabOrder(m_view);
    m_pdfController->attach(m_view);
    _openDocument(m_viewKey, m_pdfPath);
}

QCoro::Task<> CommonPdfViewer::_openDocument(QString key, QString path)
{
    // Opened off this thread. Most documents open in a few milliseconds, behind the
    // pages' backdrop; one that takes longer shows the loading state meanwhile.
    m_opening = true;
    QPointer<CommonPdfViewer> self(this);
    runLater(timings().viewer.openingStateMs, this, [this, key] {
        if (m_opening && m_viewKey == key && m_stack->currentWidget() == m_documentArea)
            m_stack->setCurrentWidget(m_loadingState);
    });
    const OpenedPdf opened = co_await openPdfDocument(path);
    if (!self || m_viewKey != key || !m_view) {
        delete opened.document; // another document was chosen meanwhile
        co_return;
    }
    m_opening = false;
    if (m_stack->currentWidget() == m_loadingState)
        m_stack->setCurrentWidget(m_documentArea);
    if (!opened.document) {
        m_controls->setVisible(false);
        _onLoadFailed(pdfErrorText(opened.error, path));
        _dropPdfViewer();
        m_viewKey = m_unreadableKey;
        _buildPdfViewer(); // its failure view
        co_return;
    }
    m_document = opened.document;
    m_document->setParent(this);
    m_view->setDocument(m_document);
    m_pdfController->attach(m_view); // again, now that there are pages to fit
    _onDocumentLoaded();
}

void CommonPdfViewer::_dropPdfViewer()
{
    m_viewKey.clear();
    m_opening = false;
    if (m_failureState) {
        m_failureState->hide();
        m_failureState->deleteLater();
        m_failureState = nullptr;
    }
    if (!m_view)
        return;
    m_pdfController->attach(nullptr);
    // Its scroll bar's last events (while the control is half destroyed) are not ours.
    m_view->verticalScrollBar()->removeEventFilter(this);
    // Deferred: this may run inside a signal of the control (a page change that moved
    // to the next chapter), and the page it may be drawing is not waited for here.
    m_retired.removeAll(nullptr);
    m_retired.append(m_view);
    m_view->retire(m_document);
    m_view = nullptr;
    m_document = nullptr;
}

void CommonPdfViewer::_placeControls()
{
    const QSize size = m_controls->sizeHint();
    // Measured from the pages' edge: the panel leaves the scroll bar free to grab.
    QScrollBar *bar = m_view ? m_view->verticalScrollBar() : nullptr;
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    const int x = m_documentArea->width() - adapter().w(kPanelInset) - barWidth - size.width();
    const int y = m_documentArea->height() - adapter().h(kPanelInset) - size.height();
    m_controls->setGeometry(x, y, size.width(), size.height());
}

bool CommonPdfViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_documentArea && event->type() == QEvent::Resize)
        _placeControls();
    if (m_view && watched == m_view->verticalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        _placeControls();
    return QWidget::eventFilter(watched, event);
}
