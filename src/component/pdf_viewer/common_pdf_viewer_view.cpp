// The viewer's widgets: the pane's frame, its four states and the document pane.
#include "common_pdf_viewer.h"

#include "common/app_providers.h"
#include "document_pane.h"
#include "pdf_pane_states.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "zoom_panel.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr double kLeftMargin = 25;
constexpr double kTopGap = 4;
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

    DocumentPaneStyle style;
    style.background = m_config.backgroundColor;
    style.panel = ZoomPanelStyle();
    style.panel.iconSize = adapter().icon(22);
    style.panel.labelPixelSize = adapter().text(12);
    style.panel.radius = adapter().w(12);
    style.panel.padding = adapter().w(4);
    style.panel.maxZoom = kMaxZoom;
    style.panel.zoomInTip = QStringLiteral("放大 (最大 200%)");
    style.panel.zoomOutTip = QStringLiteral("缩小 (最小 100%)");
    style.panel.namePrefix = QStringLiteral("pdf");
    m_pane = new DocumentPane(m_session, &m_session->currentZoom, style, this);
    _buildControls();

    for (QWidget *state :
         {m_emptyState, static_cast<QWidget *>(m_loadingState), m_loadFailedState, static_cast<QWidget *>(m_pane)})
        m_stack->addWidget(state);

    bindNow(downloadProgress, this, [this] { m_loadingState->setProgress(downloadProgress.get()); });
}

ZoomPanel *CommonPdfViewer::_buildControls()
{
    ZoomPanel *panel = m_pane->panel();
    connect(panel, &ZoomPanel::topClicked, this, &CommonPdfViewer::_toggleFullScreen);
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
    if (!m_session)
        return;
    const QString url = m_config.pdfUrl ? m_config.pdfUrl->get() : QString();
    if (url.isEmpty()) {
        _buildEmptyState();
        return;
    }
    const bool unreadable = m_session->isUnreadable();
    const bool haveCopy = !pdfPath().isEmpty() && QFileInfo::exists(pdfPath());
    // A document open is the one just loaded (the session drops the one before it
    // loads another): it shows at once, not after the load's last report.
    const bool loading = isLoading.get() && !m_session->document();
    if (!loading && (haveCopy || unreadable)) {
        if (m_session->isOpening()) {
            // Most documents open in a few milliseconds, behind the pages' backdrop;
            // one that takes longer shows the loading state meanwhile.
            m_pane->dropView();
            _showState(m_pane);
            runLater(timings().viewer.openingStateMs, this, [this] {
                if (m_session->isOpening() && m_stack->currentWidget() == m_pane)
                    _buildLoadingState();
            });
            return;
        }
        _buildPdfContent();
        return;
    }
    m_pane->dropView();
    if (!isLoading.get() && m_session->loadFailed())
        _showState(m_loadFailedState);
    else
        _buildLoadingState();
}

void CommonPdfViewer::_showState(QWidget *state)
{
    // The keys stay in the viewer while the pages are away (a chapter move loading
    // the next document), and go back to the pages when they are there again.
    QWidget *focus = QApplication::focusWidget();
    if (state != m_pane && focus && (focus == m_pane || m_pane->isAncestorOf(focus)))
        state->setFocus(Qt::OtherFocusReason);
    m_stack->setCurrentWidget(state);
}

void CommonPdfViewer::_buildEmptyState()
{
    m_pane->dropView();
    _showState(m_emptyState);
}

void CommonPdfViewer::_buildLoadingState()
{
    m_loadingState->setProgress(downloadProgress.get());
    _showState(m_loadingState);
}

void CommonPdfViewer::_buildPdfContent()
{
    QWidget *focus = QApplication::focusWidget();
    const bool focusHere = focus && isAncestorOf(focus) && m_stack->currentWidget() != m_pane;
    m_stack->setCurrentWidget(m_pane);
    // A document of its own gets a control of its own.
    m_pane->showDocument();
    if (focusHere)
        m_pane->focusPages();
}
