/*
 * Joins one session's document, zoom value, find bar and outline, and lays the child widgets out
 * by hand in two arrangements. A zoom step goes through the observable: zoomBy() sets it, and the
 * listener made in the constructor runs applyZoom(), which hands the value and a pending anchor to
 * the controller. Page changes come back through the controller's pageChanged, which refreshes the
 * counter and the outline mark before it calls the host. The control may be absent, so m_view is
 * tested before it is used. Space and Ctrl+wheel aimed at the control are handled in
 * eventFilter(), the pane's other keys in keyPressEvent().
 */
#include "document_pane.h"

#include "common/app_providers.h"
#include "component/watermark/watermark_widget.h"
#include "document_session.h"
#include "find_bar.h"
#include "find_highlights.h"
#include "gui/accessible.h"
#include "outline_view.h"
#include "page_field.h"
#include "pdf_keys.h"
#include "pdf_view_controller.h"
#include "theme/theme_util.h"
#include "toolkit/hint.h"
#include "toolkit/timings.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr double kInsetX = 16; // pane: pages from the area's sides
constexpr double kInsetY = 8;
constexpr double kPanelInset = 16;  // pane: panel from the right and bottom edges
constexpr double kBoxShare = 0.98;  // full screen: of the window's width and height
constexpr int kFullPanelInset = 40; // full screen: from the top and right edges
constexpr double kSideSpace = 120;  // full screen: design units left and right of the pages
constexpr int kFieldGap = 8;        // between the page field and the panel
constexpr int kWheelStep = 120;     // one notch of a wheel
} // namespace

DocumentPane::DocumentPane(DocumentSession *session, Observable<double> *zoom, DocumentPaneStyle style, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_zoom(zoom)
    , m_style(std::move(style))
    , m_controller(new PdfViewController(this))
    , m_outlineIdle(new QTimer(this))
{
    // Starting a running timer counts from zero again, so page changes in quick succession keep
    // putting the outline off.
    m_outlineIdle->setSingleShot(true);
    connect(m_outlineIdle, &QTimer::timeout, this, &DocumentPane::readOutlineWhenIdle);
    const QString prefix = m_style.panel.namePrefix;
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    QWidget *pagesParent = this;
    if (m_style.fullScreen) {
        setObjectName(QStringLiteral("full_screen_pane"));
        m_box = new QWidget(this);
        m_box->setObjectName(QStringLiteral("pdf_full_screen_box"));
        m_box->setAttribute(Qt::WA_StyledBackground);
        m_box->setStyleSheet(
            QStringLiteral("#pdf_full_screen_box { background: %1; }").arg(cssColor(m_style.background)));
        // From here on the pages are placed in the box's coordinates, while the outline, panel and
        // page field stay in the pane's.
        pagesParent = m_box;
    } else {
        setObjectName(QStringLiteral("pdf_document_area"));
        // The rule names the object, so that the background does not spread to the child widgets.
        setStyleSheet(QStringLiteral("#pdf_document_area { background: %1; }").arg(cssColor(m_style.background)));
    }
    m_pages = new QWidget(pagesParent);
    m_pages->setObjectName(prefix + QStringLiteral("_pages"));
    auto *pages = new QVBoxLayout(m_pages);
    pages->setContentsMargins(0, 0, 0, 0);
    if (m_style.fullScreen) {
        // Study content carries the student's exam code here as on the home frame, so a
        // full-screen document cannot be captured without it. Over the pages, under the
        // panel; it takes no input.
        m_watermark = new WatermarkWidget(this);
        m_watermark->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Siblings made later are stacked higher, so the panel and the page field must be created
    // after the pages and the watermark.
    m_panel = new ZoomPanel(m_style.panel, this);
    m_pageField = new PageField(prefix + QStringLiteral("_page_field"), m_style.panel.labelPixelSize, this);
    connect(m_panel, &ZoomPanel::zoomInClicked, this, [this] { zoomBy(0.1); });
    connect(m_panel, &ZoomPanel::zoomOutClicked, this, [this] { zoomBy(-0.1); });
    connect(m_panel, &ZoomPanel::resetClicked, this, &DocumentPane::resetZoom);
    connect(m_pageField, &PageField::pageRequested, this, [this](int page) {
        // A refused page number leaves the focus in the field, where it can be corrected.
        if (goToPage(page))
            focusPages();
    });
    connect(m_pageField, &PageField::cancelled, this, &DocumentPane::focusPages);
    m_findBar = new FindBar(prefix, m_style.panel.labelPixelSize + 2, this);
    m_outline = new OutlineView(prefix + QStringLiteral("_outline_tree"), this);
    m_outline->hide();
    connect(m_outline, &OutlineView::pageChosen, this, [this](int page) {
        m_controller->jumpToPage(page);
        focusPages();
    });
    connect(m_panel, &ZoomPanel::outlineClicked, this, [this] { setOutlineShown(!m_outlineShown); });
    connect(m_panel, &ZoomPanel::findClicked, this, &DocumentPane::openFind);
    connect(m_findBar, &FindBar::termChanged, this, &DocumentPane::startFind);
    // The bar drives the session's search directly; the pane learns of the move through
    // currentChanged below.
    connect(m_findBar, &FindBar::nextWanted, m_session->find(), &DocumentFind::next);
    connect(m_findBar, &FindBar::previousWanted, m_session->find(), &DocumentFind::previous);
    connect(m_findBar, &FindBar::closeWanted, this, &DocumentPane::closeFind);
    // The session can be shown in another pane too. The connections from its search have this pane
    // as receiver or context, so they end with the pane.
    DocumentFind *find = m_session->find();
    connect(find, &DocumentFind::hitsFound, this, &DocumentPane::updateFindCount);
    // DocumentFind::clear() emits this as well when it drops a search, so a cancelled search
    // releases the waiting outline just as a completed one does.
    connect(find, &DocumentFind::finished, this, [this] {
        updateFindCount();
        if (m_outlineWanted) // held back by the search
            m_outlineIdle->start(timings().viewer.outlineReadMs);
    });
    connect(find, &DocumentFind::currentChanged, this, [this] {
        updateFindCount();
        showCurrentHit();
    });
    onChange(*m_zoom, this, [this] {
        applyZoom();
        // Rounded because steps of 0.1 are not exact in binary: a zoom a hair under 1.2 must still
        // be announced as 120.
        announceZoom(this, qRound(m_zoom->get() * 100));
    });
    bindNow(*m_zoom, m_panel, [this] { m_panel->setZoom(m_zoom->get()); });
    connect(m_controller, &PdfViewController::pageChanged, this, [this](int page) {
        updateCounter();
        if (m_outlineShown)
            m_outline->markPage(page);
        // Heard when the reader moves, not when the pages move under them (a zoom).
        if (!m_controller->isRelayouting())
            announcePage(this, page, m_controller->pageCount());
        // A move to a search hit is reported like a layout move, so the host can tell both from
        // the reader's own paging.
        if (onPageChanged)
            onPageChanged(page, m_controller->isRelayouting() || m_movingToHit);
        if (m_outlineWanted) // the reader is at the pages: the outline waits
            m_outlineIdle->start(timings().viewer.outlineReadMs);
    });
    updateCounter();
}

DocumentPane::~DocumentPane()
{
    // Must run in the destructor's body: the child widgets still exist here, and QWidget's
    // destructor deletes them afterwards.
    closeNow();
}

void DocumentPane::applyZoom()
{
    m_panel->setZoom(m_zoom->get());
    // The exchange empties the anchor as it hands it over, so it serves one zoom change. While the
    // zoom is not applied the label alone follows, and the anchor is dropped below.
    if (m_zoomApplied)
        m_controller->setZoomLevel(m_zoom->get(), std::exchange(m_zoomAnchor, std::nullopt));
    m_zoomAnchor.reset();
}

void DocumentPane::setZoomApplied(bool applied)
{
    m_zoomApplied = applied;
    // Catches up with changes made while the zoom was shown on the label only.
    if (applied)
        m_controller->setZoomLevel(m_zoom->get());
}

void DocumentPane::zoomBy(double delta, std::optional<QPointF> anchor)
{
    if (!m_view)
        return;
    // From the zoom the pages show (the label may still carry the one passed in).
    const double from = m_zoomApplied ? m_zoom->get() : m_controller->zoomLevel();
    const double next = DocumentSession::stepZoom(from, delta, m_style.panel.maxZoom);
    // Set before the value changes, since applyZoom() leaves the pages alone while this is false.
    // With the label at 1.5 and the pages at 1.0, the step above started from 1.0.
    m_zoomApplied = true;
    m_zoomAnchor = anchor;
    m_zoom->set(next);
    // Dropped even if set() led to no applyZoom() call, so that a later zoom by button or key does
    // not use an old pointer position.
    m_zoomAnchor.reset();
}

void DocumentPane::resetZoom()
{
    if (!m_view)
        return;
    m_zoomApplied = true;
    m_zoom->set(1.0);
    // Told directly as well, so the pages return to 1.0 even when the observable already held that
    // value and had no change to report.
    m_controller->setZoomLevel(1.0);
}

bool DocumentPane::goToPage(int page)
{
    const int count = m_controller->pageCount();
    if (!m_view || count == 0)
        return false;
    // Pages count from 1 here: in a document of 10 pages, 0 and 11 get the hint. With no document
    // the call above fails silently.
    if (page < 1 || page > count) {
        toHint(QStringLiteral("请输入 1 到 %1 之间的页码").arg(count));
        return false;
    }
    m_controller->jumpToPage(page);
    return true;
}

void DocumentPane::focusPages()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void DocumentPane::updateCounter()
{
    // Without a control the field is given page 0 of 0.
    const int count = m_view ? m_controller->pageCount() : 0;
    m_pageField->setPage(count > 0 ? m_controller->pageNumber() : 0, count);
}

void DocumentPane::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && m_view) {
        // The keypad flag is masked out so that it does not spoil the comparison. Shift alone
        // means back; while the bar is hidden, F3 opens it in either case.
        const bool back = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        if (!m_findBar->isVisible())
            openFind();
        else if (back)
            m_session->find()->previous();
        else
            m_session->find()->next();
        event->accept();
        return;
    }
    switch (pdfKeyOf(event)) {
    case PdfKey::Find:
        openFind();
        break;
    case PdfKey::ZoomIn:
        zoomBy(0.1);
        break;
    case PdfKey::ZoomOut:
        zoomBy(-0.1);
        break;
    case PdfKey::ZoomReset:
        resetZoom();
        break;
    case PdfKey::FullScreen:
        if (onFullScreenKey)
            onFullScreenKey();
        break;
    case PdfKey::GoToPage:
        if (m_view && m_pageField->isVisible())
            m_pageField->setFocus(Qt::ShortcutFocusReason);
        break;
    case PdfKey::None:
        // Returns before the accept() below: the base class ignores the event, which lets it
        // travel on to the parent widget.
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

bool DocumentPane::eventFilter(QObject *watched, QEvent *event)
{
    // Needed before the comparisons below, which call through m_view.
    if (!m_view)
        return QWidget::eventFilter(watched, event);
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        // Space and Shift+Space page down and up, as Page Down and Page Up do.
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Space && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            QKeyEvent page(QEvent::KeyPress, mods == Qt::ShiftModifier ? Qt::Key_PageUp : Qt::Key_PageDown,
                           Qt::NoModifier);
            // sendEvent() delivers at once, so an event on the stack is enough. It may pass this
            // filter again, but its key is no longer Space, so it is not translated twice.
            QCoreApplication::sendEvent(m_view, &page);
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        // Ctrl+wheel zooms about the point under the pointer.
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Whole notches count: 240 gives 2 and zooms by +0.2, while 30 gives 0. Both are
            // swallowed, so the pages do not scroll while Ctrl is held.
            const int notches = wheel->angleDelta().y() / kWheelStep;
            if (notches != 0)
                zoomBy(0.1 * notches, wheel->position());
            return true;
        }
    }
    // The panel's distance from the right edge depends on whether the bar is visible, so the
    // children are placed again. The event itself still goes on.
    if (watched == m_view->verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeChildren();
    return QWidget::eventFilter(watched, event);
}

void DocumentPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void DocumentPane::placeChildren()
{
    const QSize panel = m_panel->sizeHint();
    // Just the height of this size is used below; the field keeps the width it already has.
    const QSize field = m_pageField->sizeHint().expandedTo(QSize(m_pageField->width(), 0));
    if (m_style.fullScreen) {
        // A window of 1000 by 800 gives a box of 980 by 784, placed at (10, 8).
        const QSize box(qRound(width() * kBoxShare), qRound(height() * kBoxShare));
        m_box->setGeometry(QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2), box));
        const int side = adapter().w(kSideSpace);
        QRect pages(side, 0, qMax(0, box.width() - 2 * side), box.height());
        if (m_outlineShown) {
            const int w = outlineWidth(pages.width());
            // The outline is a child of the pane, not of the box, so the box's offset is added to
            // the pages' position.
            m_outline->setGeometry(m_box->x() + pages.x(), m_box->y(), w, box.height());
            // setLeft() keeps the right edge where it is, so the pages become narrower by the
            // outline's width instead of moving.
            pages.setLeft(pages.left() + w);
        }
        m_pages->setGeometry(pages);
        m_watermark->setGeometry(rect());
        const QRect p(width() - kFullPanelInset - panel.width(), kFullPanelInset, panel.width(), panel.height());
        m_panel->setGeometry(p);
        m_pageField->setGeometry(p.left() - kFieldGap - m_pageField->width(), p.top(), m_pageField->width(),
                                 field.height());
        placeFindBar();
        return;
    }
    const int x = adapter().w(kInsetX), y = adapter().h(kInsetY);
    // The lower bound of 0 keeps the size from going negative: with insets of 16, a pane 20 wide
    // would give -12.
    QRect pages(x, y, qMax(0, width() - 2 * x), qMax(0, height() - 2 * y));
    if (m_outlineShown) {
        const int w = outlineWidth(pages.width());
        m_outline->setGeometry(pages.x(), pages.y(), w, pages.height());
        pages.setLeft(pages.left() + w + x / 2);
    }
    m_pages->setGeometry(pages);
    // Measured from the pages' edge: the panel leaves the scroll bar free to grab.
    QScrollBar *bar = m_view ? m_view->verticalScrollBar() : nullptr;
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    // With a width of 800, an inset of 16, a bar of 12 and a panel of 48, the panel starts at 724.
    const QRect p(width() - adapter().w(kPanelInset) - barWidth - panel.width(),
                  height() - adapter().h(kPanelInset) - panel.height(), panel.width(), panel.height());
    m_panel->setGeometry(p);
    // Lines up the lower edges. QRect::bottom() is top + height - 1, hence the + 1: a panel from
    // 500 with height 100 has bottom 599, and a field 30 high starts at 570.
    m_pageField->setGeometry(p.left() - kFieldGap - m_pageField->width(), p.bottom() + 1 - field.height(),
                             m_pageField->width(), field.height());
    placeFindBar();
}
