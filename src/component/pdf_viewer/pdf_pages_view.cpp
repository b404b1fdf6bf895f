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
#ifdef __GLIBC__
#include <malloc.h>
#endif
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
} // namespace

namespace {
// Page images a full window wide are just under the allocator's largest threshold for
// mapping a block of its own: once the first is freed, the next come from the heap of
// the thread that drew them, and what they leave when dropped stays with the process.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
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
    , m_renderer(makeRenderer())
    , m_sizes(new PdfPageSizes(this))
{
    // Every pixel of the viewport is painted here: nothing behind it is drawn first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    connect(m_sizes, &PdfPageSizes::measured, this, &PdfPagesView::onMeasured);
    connect(m_sizes, &PdfPageSizes::finished, this, [this] { m_sizesRead = m_layout.count() > 0; });
    connect(m_navigator, &QPdfPageNavigator::jumped, this, [this](const QPdfLink &link) {
        if (m_settingPage)
            return;
        if (link.page() != m_startPage)
            releaseStartPage(); // the start page asked for again still waits for its drawing
        // A jump replaces what is on screen: past half the budget the images held go
        // first, so that the new pages are not drawn beside them.
        if (m_images.bytes() > cacheBudgetBytes() / 2) {
            m_images.trim(-1, {});
            giveBackFreedMemory();
        }
        scrollToPage(link.page(), link.location());
    });
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
    m_gatherLimit.setSingleShot(true);
    m_gatherLimit.setInterval(kGatherLimitMs);
    connect(&m_gatherLimit, &QTimer::timeout, this, &PdfPagesView::applyGatheredKeys);
    // The reader on the scroll bar moves away from the start page.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { releaseStartPage(); });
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
    // Renderers of earlier documents stop now, each with its document.
    for (const QPointer<QPdfPageRenderer> &renderer : std::exchange(m_retiredRenderers, {}))
        delete renderer.data();
}

QPdfPageRenderer *PdfPagesView::makeRenderer()
{
    auto *renderer = new QPdfPageRenderer(this);
    renderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(renderer, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize size, const QImage &image, QPdfDocumentRenderOptions, quint64 id) {
                onPageRendered(page, size, image, id);
            });
    return renderer;
}

void PdfPagesView::setDocument(QPdfDocument *doc, int startPage)
{
    if (doc == m_document)
        return;
    m_startPage = doc && startPage > 0 ? startPage : -1;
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
    m_sizesRead = false;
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
    if (m_startPage >= count)
        m_startPage = -1;
    if (m_startPage > 0) {
        // Where the reader left it: that page is the first asked for, not page 1.
        m_navigator->jump(m_startPage, QPointF(), m_zoom);
        keepStartPage();
    }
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
    m_laidOut = count > 0;
    if (hasLaidOutPages())
        emit laidOut();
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

void PdfPagesView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (hasLaidOutPages())
        emit laidOut();
}

bool PdfPagesView::hasLaidOutPages() const
{
    return m_laidOut && m_layout.count() > 0 && !viewport()->size().isEmpty() && isVisible();
}

bool PdfPagesView::viewportEvent(QEvent *event)
{
    // The viewport's own size is what the pages are laid out for; it changes without
    // the control's when a scroll bar comes or goes, and the zoom is fitted again then
    // too (a page fitted to the width before the vertical bar came would otherwise be
    // wider than the room left, and bring a horizontal bar).
    if (event->type() == QEvent::Wheel)
        releaseStartPage();
    if (event->type() == QEvent::Resize) {
        const bool nested = std::exchange(m_resizing, true);
        if (beforeResize && !nested)
            beforeResize();
        updateScrollBars();
        m_resizing = nested;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PdfPagesView::scrollContentsBy(int, int)
{
    updateCurrentPage();
    if (!m_painting) // a paint about to draw the new place
        viewport()->update();
}

void PdfPagesView::updateCurrentPage()
{
    // The navigator holds the start page, as it holds a page jumped to.
    if (m_layout.count() == 0 || m_settingPage || m_startPage >= 0)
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
    verticalScrollBar()->setValue(scrollTopOf(page) + qRound(location.y() * m_layout.scale()));
    if (!location.isNull())
        horizontalScrollBar()->setValue(rect.left() + qRound(location.x() * m_layout.scale()));
    m_settingPage = false;
    viewport()->update();
}
