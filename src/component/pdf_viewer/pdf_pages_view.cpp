#include "pdf_pages_view.h"

#include "pdf_page_sizes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// About three pages at a full window's width, some fifteen at the lecture pane's.
// With twice as much, reading through a long lecture in a full window peaked
// 40-50 MB higher for no visible gain (pages come back in tens of milliseconds).
constexpr qint64 kCacheBudgetBytes = 32LL * 1024 * 1024;
// Keys are applied at least this often even while pages are still being drawn.
constexpr int kGatherLimitMs = 150;
// A line of the arrow keys, in pixels.
constexpr int kLineStep = 20;
// Pages past those read ahead are measured when shown, at most this many per paint.
constexpr int kMeasuredPerPaint = 16;
// The page whose band the viewport's line at this share of its height crosses is
// the current one.
constexpr double kCurrentLine = 0.4;

qint64 askKey(int page, QSize size)
{
    return qint64(page) << 32 | qint64(size.height());
}
} // namespace

qint64 &PdfPagesView::cacheBudgetBytes()
{
    static qint64 bytes = kCacheBudgetBytes;
    return bytes;
}

PdfPagesView::PdfPagesView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_navigator(new QPdfPageNavigator(this))
    , m_renderer(new QPdfPageRenderer(this))
    , m_sizes(new PdfPageSizes(this))
{
    // Every pixel of the viewport is painted here: nothing behind it is drawn first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize size, const QImage &image, QPdfDocumentRenderOptions, quint64 id) {
                onPageRendered(page, size, image, id);
            });
    connect(m_sizes, &PdfPageSizes::measured, this, &PdfPagesView::onMeasured);
    connect(m_sizes, &PdfPageSizes::finished, this, [this] {
        if (m_layout.count() > 0 && !m_laidOut) {
            m_laidOut = true;
            if (hasLaidOutPages())
                emit laidOut();
        }
    });
    connect(m_navigator, &QPdfPageNavigator::jumped, this, [this](const QPdfLink &link) {
        if (m_settingPage)
            return;
        // A jump replaces what is on screen: past half the budget the images held go
        // first, so that the new pages are not drawn beside them.
        if (m_images.bytes() > cacheBudgetBytes() / 2)
            m_images.trim(-1, {});
        scrollToPage(link.page(), link.location());
    });
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
    m_gatherLimit.setSingleShot(true);
    m_gatherLimit.setInterval(kGatherLimitMs);
    connect(&m_gatherLimit, &QTimer::timeout, this, &PdfPagesView::applyGatheredKeys);
    setFocusPolicy(Qt::StrongFocus);
}

PdfPagesView::~PdfPagesView()
{
    // The size reader and the renderer stop before the document can go; a retired
    // control owns its document, which goes after this (its closing is not ours).
    m_sizes->stop();
    m_renderer->setDocument(nullptr);
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void PdfPagesView::setDocument(QPdfDocument *doc)
{
    if (doc == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_sizes->stop();
    m_document = doc;
    m_renderer->setDocument(doc);
    if (doc)
        connect(doc, &QPdfDocument::statusChanged, this, [this] { layOutDocument(); });
    layOutDocument();
}

void PdfPagesView::layOutDocument()
{
    m_sizes->stop();
    m_images.clear();
    m_pending.clear(); // what comes back for them is not shown
    m_asked.clear();
    m_laidOut = false;
    m_gatheredPage = -1;
    m_gatheredScroll = 0;
    m_keyPagesDrawing = false;
    QPdfDocument *doc = m_document;
    const int count = doc && doc->status() == QPdfDocument::Status::Ready ? doc->pageCount() : 0;
    m_layout.reset(count, count > 0 ? doc->pagePointSize(0) : QSizeF());
    // Back to the top before the page is read from the scroll, which still holds the
    // last document's place: a passing page would be the navigator's first entry.
    m_navigator->clear();
    m_settingPage = true;
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_settingPage = false;
    updateCurrentPage();
    m_sizesStarted = false;
    // A view already on screen asks for page 1 before its next paint, after the turn of
    // the event loop that shows or hides the scroll bar and once the owner has fitted
    // the zoom. A new one waits for its first paint, when its layout has given it its
    // size: a page asked for at a passing size is drawn to the end before the right
    // one. The other pages' sizes are read once page 1 is drawn: the PDF library serves
    // one caller at a time, and page 1 comes first.
    if (count > 0 && isVisible() && m_painted)
        QMetaObject::invokeMethod(this, &PdfPagesView::requestShownPages, Qt::QueuedConnection);
    viewport()->update();
}

void PdfPagesView::setZoomFactor(qreal factor)
{
    if (factor <= 0 || factor == m_zoom)
        return;
    m_zoom = factor;
    m_images.markStale(); // shown scaled until drawn at the new size
    relayout();
    viewport()->update();
    emit zoomFactorChanged(factor);
}

void PdfPagesView::setZoomAbout(qreal factor, QPointF viewportPoint)
{
    const QPointF before(horizontalScrollBar()->value() + viewportPoint.x(),
                         verticalScrollBar()->value() + viewportPoint.y());
    const QSize oldSize = m_layout.documentSize();
    setZoomFactor(factor);
    const QSize newSize = m_layout.documentSize();
    if (oldSize.isEmpty())
        return;
    const QPointF after(before.x() * newSize.width() / oldSize.width(),
                        before.y() * newSize.height() / oldSize.height());
    horizontalScrollBar()->setValue(qRound(after.x() - viewportPoint.x()));
    verticalScrollBar()->setValue(qRound(after.y() - viewportPoint.y()));
}

void PdfPagesView::setDocumentMargins(QMargins margins)
{
    m_layout.setMargins(margins);
    relayout();
}

void PdfPagesView::setPageSpacing(int spacing)
{
    m_layout.setSpacing(spacing);
    relayout();
}

void PdfPagesView::setBackground(const QColor &color)
{
    m_background = color;
    viewport()->update();
}

QRectF PdfPagesView::pageRectInViewport(int page) const
{
    if (page < 0 || page >= m_layout.count())
        return {};
    return QRectF(m_layout.pageRect(page, viewport()->width()))
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void PdfPagesView::relayout()
{
    // The control counts one point as one pixel at 72 dpi, times the zoom factor.
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96;
    m_layout.setScale(dpi / 72.0 * m_zoom);
    m_layout.update();
    updateScrollBars();
}

void PdfPagesView::updateScrollBars()
{
    const QSize document = m_layout.documentSize();
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, document.height() - room.height()));
    horizontalScrollBar()->setRange(0, std::max(0, document.width() - room.width()));
    updateCurrentPage();
}

void PdfPagesView::onMeasured(int first, const QVector<QSizeF> &sizes)
{
    bool moved = false;
    for (int i = 0; i < sizes.size(); ++i)
        moved = m_layout.setPointSize(first + i, sizes[i]) || moved;
    if (moved)
        relayoutKeepingTop();
}

void PdfPagesView::relayoutKeepingTop()
{
    // The page at the top stays where the reader sees it while those above change.
    const int top = verticalScrollBar()->value();
    const int page = m_layout.pageAt(top);
    const int offset = page >= 0 ? top - m_layout.pageRect(page, 0).top() : 0;
    relayout();
    if (page >= 0) {
        m_settingPage = true; // the same page, not a move of the reader's
        verticalScrollBar()->setValue(m_layout.pageRect(page, 0).top() + offset);
        m_settingPage = false;
    }
    viewport()->update();
}

void PdfPagesView::measureShownPages(std::pair<int, int> pages)
{
    // Beyond the pages read ahead: the few on screen, as they come.
    if (!m_document || m_layout.knownCount() == m_layout.count())
        return;
    bool moved = false;
    int measured = 0;
    for (int page = std::max(pages.first, int(PdfPageSizes::kMeasuredPages));
         page <= pages.second && measured < kMeasuredPerPaint; ++page) {
        if (m_layout.isKnown(page))
            continue;
        ++measured;
        moved = m_layout.setPointSize(page, m_document->pagePointSize(page)) || moved;
    }
    if (moved)
        relayoutKeepingTop();
}

std::pair<int, int> PdfPagesView::shownPages() const
{
    const int top = verticalScrollBar()->value();
    return m_layout.pagesIn(top, top + viewport()->height());
}

QSize PdfPagesView::renderSize(int page) const
{
    return m_layout.pagePixelSize(page) * devicePixelRatioF();
}

void PdfPagesView::requestShownPages()
{
    if (!m_document || m_retiring)
        return;
    const auto [first, last] = shownPages();
    for (int page = first; page <= last; ++page) {
        const QSize size = renderSize(page);
        if (size.isEmpty() || m_images.isFresh(page, size) || m_asked.contains(askKey(page, size)))
            continue;
        m_asked.insert(askKey(page, size));
        m_pending.insert(m_renderer->requestPage(page, size), page);
    }
}

void PdfPagesView::onPageRendered(int page, QSize size, const QImage &image, quint64 requestId)
{
    if (!m_pending.remove(requestId))
        return; // asked for an earlier document
    m_asked.remove(askKey(page, size));
    if (m_retiring) {
        if (m_pending.isEmpty())
            finishRetiring(); // the renderer has just handed its last page over
        return;
    }
    if (!m_document || page >= m_layout.count())
        return;
    const auto [first, last] = shownPages();
    const bool shown = page >= first && page <= last;
    // An image of an old size is kept only while its page shows nothing better.
    if (size != renderSize(page) && (!shown || !m_images.find(page).isNull()))
        return;
    if (!m_sizesStarted) {
        m_sizesStarted = true;
        m_sizes->start(m_document, m_layout.count());
    }
    QImage drawn = image;
    drawn.setDevicePixelRatio(devicePixelRatioF());
    m_images.insert(page, drawn);
    if (m_images.bytes() > cacheBudgetBytes()) {
        // Past the budget all but the pages on screen go, not just enough to get under
        // it: a reader moving on holds half the budget on average rather than all of it.
        QSet<int> kept;
        for (int p = first; p <= last; ++p)
            kept.insert(p);
        m_images.trim(0, kept);
    }
    if (shown)
        viewport()->update(pageRectInViewport(page).toAlignedRect());
    emit pageDrawn(page);
    if (m_keyPagesDrawing && !drawingPagesOnScreen()) {
        m_keyPagesDrawing = false;
        // The keys gathered meanwhile, now that the pages are drawn.
        if (m_gatheredPage >= 0 || m_gatheredScroll != 0)
            QTimer::singleShot(0, this, [this] {
                if (!m_keyPagesDrawing)
                    applyGatheredKeys();
            });
    }
}

bool PdfPagesView::drawingPagesOnScreen() const
{
    if (!isVisible())
        return false; // nothing is drawn while the control is not on screen
    const auto [first, last] = shownPages();
    for (int page = first; page <= last; ++page)
        if (!m_images.isFresh(page, renderSize(page)))
            return true;
    return false;
}

void PdfPagesView::dropPageImages()
{
    const auto [first, last] = shownPages();
    QSet<int> kept;
    for (int page = first; page <= last; ++page)
        kept.insert(page);
    m_images.trim(-1, kept); // all but the pages on screen, which stay until drawn again
    m_images.markStale();
    requestShownPages();
}

void PdfPagesView::paintEvent(QPaintEvent *event)
{
    m_painted = true;
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_background);
    measureShownPages(shownPages());
    const auto [first, last] = shownPages();
    for (int page = first; page <= last; ++page) {
        const QRectF rect = pageRectInViewport(page);
        if (!rect.intersects(event->rect()))
            continue;
        // The renderer leaves what the page does not paint transparent: paper below it.
        painter.fillRect(rect, Qt::white);
        const QImage image = m_images.find(page);
        if (image.isNull())
            continue;
        if (image.size() == renderSize(page))
            painter.drawImage(rect.topLeft(), image);
        else
            painter.drawImage(rect, image); // an old size, until the new one comes
    }
    requestShownPages();
}

void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    m_resizing = true;
    QAbstractScrollArea::resizeEvent(event);
    if (beforeResize)
        beforeResize();
    updateScrollBars();
    m_resizing = false;
    if (hasLaidOutPages())
        emit laidOut();
}

bool PdfPagesView::hasLaidOutPages() const
{
    return m_laidOut && m_layout.count() > 0 && !viewport()->size().isEmpty() && isVisible();
}

bool PdfPagesView::viewportEvent(QEvent *event)
{
    // The viewport's own size is what the pages are laid out for.
    if (event->type() == QEvent::Resize)
        updateScrollBars();
    return QAbstractScrollArea::viewportEvent(event);
}

void PdfPagesView::scrollContentsBy(int, int)
{
    updateCurrentPage();
    viewport()->update();
}

void PdfPagesView::updateCurrentPage()
{
    if (m_layout.count() == 0 || m_settingPage)
        return;
    const int line = verticalScrollBar()->value() + int(viewport()->height() * kCurrentLine);
    const int page = std::clamp(m_layout.pageAt(line), 0, m_layout.count() - 1);
    if (page == m_navigator->currentPage())
        return;
    m_settingPage = true;
    // No zoom in the entry: a jump (which carries it) to the page shown is still a jump.
    m_navigator->update(page, QPointF(), 0);
    m_settingPage = false;
}

void PdfPagesView::scrollToPage(int page, QPointF location)
{
    if (page < 0 || page >= m_layout.count())
        return;
    // The navigator holds the page jumped to, even one too near the end to reach the
    // current line: the scroll does not count it again.
    m_settingPage = true;
    const QRect rect = m_layout.pageRect(page, viewport()->width());
    const int y = page == 0 ? 0 : rect.top() - m_layout.margins().top();
    verticalScrollBar()->setValue(y + qRound(location.y() * m_layout.scale()));
    if (!location.isNull())
        horizontalScrollBar()->setValue(rect.left() + qRound(location.x() * m_layout.scale()));
    m_settingPage = false;
    viewport()->update();
}

void PdfPagesView::keyPressEvent(QKeyEvent *event)
{
    const int count = m_layout.count();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (count == 0 || (mods != Qt::NoModifier && mods != Qt::ControlModifier))
        return QAbstractScrollArea::keyPressEvent(event);
    // Keys gathered while pages are drawn count from where they lead.
    const int current = m_gatheredPage >= 0 ? m_gatheredPage : m_navigator->currentPage();
    int target = -1;
    int scroll = 0;
    switch (event->key()) {
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Zoomed in, the sideways arrows show the rest of the page.
        if (horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum() || mods != Qt::NoModifier)
            return QAbstractScrollArea::keyPressEvent(event);
        target = qBound(0, current + (event->key() == Qt::Key_Right ? 1 : -1), count - 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods != Qt::NoModifier)
            return QAbstractScrollArea::keyPressEvent(event);
        scroll = event->key() == Qt::Key_PageDown ? verticalScrollBar()->pageStep() : -verticalScrollBar()->pageStep();
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    event->accept();
    if (target >= 0) {
        m_gatheredPage = target;
        m_gatheredScroll = 0; // a page turn starts at the top of its page
    } else {
        m_gatheredScroll += scroll;
    }
    // A key acts at once; the ones after it wait while the pages it brought are drawn.
    if (m_keyPagesDrawing && verticalScrollBar()->value() == m_keyScrollValue && drawingPagesOnScreen()) {
        if (!m_gatherLimit.isActive())
            m_gatherLimit.start();
        return;
    }
    applyGatheredKeys();
}

void PdfPagesView::applyGatheredKeys()
{
    m_gatherLimit.stop();
    const int page = std::exchange(m_gatheredPage, -1);
    const int scroll = std::exchange(m_gatheredScroll, 0);
    if (page >= 0)
        m_navigator->jump(page, QPointF(), m_zoom);
    if (scroll != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + scroll);
    m_keyPagesDrawing = drawingPagesOnScreen();
    m_keyScrollValue = verticalScrollBar()->value();
}

void PdfPagesView::retire(QPdfDocument *doc)
{
    hide();
    setParent(nullptr);
    if (doc)
        doc->setParent(this); // goes with the control, after its renderer has stopped
    m_retiring = true;
    m_sizes->stop();
    if (m_pending.isEmpty()) {
        finishRetiring();
        return;
    }
    QTimer::singleShot(kRetireLimitMs, this, &PdfPagesView::finishRetiring);
}

void PdfPagesView::finishRetiring()
{
    if (!m_retiring)
        return;
    m_retiring = false;
    setDocument(nullptr);
    deleteLater();
}
