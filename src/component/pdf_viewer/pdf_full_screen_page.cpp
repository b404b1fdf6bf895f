#include "pdf_full_screen_page.h"

#include "common/app_providers.h"
#include "component/watermark/watermark_widget.h"
#include "gui/navigator.h"
#include "pdf_keys.h"
#include "pdf_pane_states.h"
#include "pdf_view_controller.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"
#include "zoom_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>

namespace {
constexpr double kBoxShare = 0.98; // of the window's width and height
constexpr int kPanelInset = 40;    // from the top and right edges
constexpr double kSideSpace = 120; // design units left and right of the pages
} // namespace

PdfFullScreenPage::PdfFullScreenPage(QString filePath_, int initialPage_, double initialZoom_, QColor backgroundColor_,
                                     std::function<void(int)> onPageChanged, std::function<void(int, double)> onExit,
                                     QWidget *parent)
    : QWidget(parent)
    , filePath(std::move(filePath_))
    , initialPage(initialPage_)
    , initialZoom(initialZoom_)
    , backgroundColor(backgroundColor_)
    , m_onPageChanged(std::move(onPageChanged))
    , m_onExit(std::move(onExit))
    , m_controller(new PdfViewController(this))
{
    setObjectName(QStringLiteral("pdf_full_screen_page"));
    // Takes the keys from what lies beneath; the pages take them once they are there.
    setFocusPolicy(Qt::ClickFocus);
    currentZoom = initialZoom; // shown until the document has loaded
    m_currentPage = initialPage;

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("pdf_full_screen_box"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("#pdf_full_screen_box { background: %1; }").arg(cssColor(backgroundColor)));
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(adapter().w(kSideSpace), 0, adapter().w(kSideSpace), 0);

    ZoomPanelStyle style;
    style.iconSize = 28;
    style.labelPixelSize = 12;
    style.radius = 24;
    style.padding = 8;
    style.maxZoom = kMaxZoom;
    style.zoomInTip = QStringLiteral("放大");
    style.zoomOutTip = QStringLiteral("缩小");
    style.namePrefix = QStringLiteral("full_screen");
    // Study content carries the student's exam code here as on the home frame, so a
    // full-screen document cannot be captured without it. Over the pages, under the
    // panel; it takes no input.
    m_watermark = new WatermarkWidget(this);
    m_watermark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel = new ZoomPanel(style, this);
    m_panel->setTopAction(QStringLiteral("fullscreen_exit"), QStringLiteral("退出全屏"));
    connect(m_panel, &ZoomPanel::topClicked, this, &PdfFullScreenPage::_exitFullScreen);
    connect(m_panel, &ZoomPanel::zoomInClicked, this, &PdfFullScreenPage::zoomIn);
    connect(m_panel, &ZoomPanel::zoomOutClicked, this, &PdfFullScreenPage::zoomOut);
    connect(m_panel, &ZoomPanel::resetClicked, this, &PdfFullScreenPage::resetZoom);
    bindNow(currentZoom, this, [this] { m_panel->setZoom(currentZoom.get()); });

    m_document = new QPdfDocument(this);
    m_view = makePdfView(backgroundColor, m_box);
    m_view->setDocument(m_document);
    row->addWidget(m_view);
    m_controller->attach(m_view);
    connect(m_controller, &PdfViewController::pageChanged, this, &PdfFullScreenPage::_onPageChanged);
    const QPdfDocument::Error error = m_document->load(filePath);
    if (error == QPdfDocument::Error::None) {
        m_controller->attach(m_view); // now with pages: fit them to the width
        setFocusProxy(m_view);
        m_panel->placeAfterInTabOrder(m_view);
        _onDocumentLoaded();
    } else {
        console(QStringLiteral("PDF 加载失败: %1").arg(pdfErrorText(error)));
        m_view->hide();
        row->addWidget(makePdfFailureState(QStringLiteral("full_screen_unreadable"), backgroundColor,
                                           UiTheme::document().onBackdrop, QStringLiteral("无法打开此文档"),
                                           QStringLiteral("请退出全屏后重新选择该文件"), m_box));
    }
    m_panel->raise();
}

PdfFullScreenPage::~PdfFullScreenPage()
{
    // The control goes before its document: deleting it stops its render thread,
    // which may be drawing a page of the document right now.
    m_controller->attach(nullptr);
    m_view->setDocument(nullptr);
    delete m_view;
    m_view = nullptr;
    delete m_document;
}

void PdfFullScreenPage::_onDocumentLoaded()
{
    runLater(timings().viewer.fullScreenJumpMs, this, [this] {
        if (initialPage > 1)
            m_controller->jumpToPage(initialPage);
        // The control opens at 100 % whatever the viewer showed; only the label
        // carried the passed zoom until now.
        currentZoom = 1.0;
    });
}

void PdfFullScreenPage::_onPageChanged(int page)
{
    m_currentPage = page;
    if (m_onPageChanged)
        m_onPageChanged(page);
}

void PdfFullScreenPage::setZoom(double zoom)
{
    m_controller->setZoomLevel(zoom);
    currentZoom = zoom;
}

void PdfFullScreenPage::zoomIn()
{
    setZoom(ZoomPanel::step(m_controller->zoomLevel(), 0.1, kMaxZoom));
}

void PdfFullScreenPage::zoomOut()
{
    setZoom(ZoomPanel::step(m_controller->zoomLevel(), -0.1, kMaxZoom));
}

void PdfFullScreenPage::resetZoom()
{
    setZoom(1.0);
}

void PdfFullScreenPage::_exitFullScreen()
{
    if (m_exited)
        return;
    m_exited = true;
    if (m_onExit)
        m_onExit(m_currentPage, m_controller->zoomLevel());
    if (m_routeId >= 0)
        Navigator::instance().removeRoute(m_routeId);
}

void PdfFullScreenPage::keyPressEvent(QKeyEvent *event)
{
    switch (pdfKeyOf(event)) {
    case PdfKey::ZoomIn:
        zoomIn();
        break;
    case PdfKey::ZoomOut:
        zoomOut();
        break;
    case PdfKey::ZoomReset:
        resetZoom();
        break;
    case PdfKey::FullScreen:
        _exitFullScreen();
        break;
    case PdfKey::None:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void PdfFullScreenPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), UiTheme::document().fullScreenGround);
}

void PdfFullScreenPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize box(qRound(width() * kBoxShare), qRound(height() * kBoxShare));
    m_box->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
    const QSize panel = m_panel->sizeHint();
    m_panel->setGeometry(width() - kPanelInset - panel.width(), kPanelInset, panel.width(), panel.height());
    m_watermark->setGeometry(rect());
}
