#include "pdf_pages_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// About three pages at a full window's width, some fifteen at the lecture pane's.
// With twice as much, reading through a long lecture in a full window peaked
// 40-50 MB higher for no visible gain (pages come back in tens of milliseconds).
constexpr qint64 kCacheBudgetBytes = 32LL * 1024 * 1024;
constexpr int kSnapshotLimitMs = 400;
// Keys are applied at least this often even while pages are still being drawn.
constexpr int kGatherLimitMs = 150;
} // namespace

qint64 &PdfPagesView::cacheBudgetBytes()
{
    static qint64 bytes = kCacheBudgetBytes;
    return bytes;
}

PdfPagesView::PdfPagesView(QWidget *parent) : QPdfView(parent)
{
    m_clock.start();
    m_snapshotLimit.setSingleShot(true);
    m_snapshotLimit.setInterval(kSnapshotLimitMs);
    connect(&m_snapshotLimit, &QTimer::timeout, this, &PdfPagesView::dropSnapshot);
    m_gatherLimit.setSingleShot(true);
    m_gatherLimit.setInterval(kGatherLimitMs);
    connect(&m_gatherLimit, &QTimer::timeout, this, &PdfPagesView::applyGatheredKeys);
    // The control's own renderer: every image it delivers lands in the control's cache.
    m_renderer = findChild<QPdfPageRenderer *>();
    if (m_renderer) {
        connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
                [this](int page, QSize, const QImage &image) { onPageRendered(page, image.sizeInBytes()); });
    }
    connect(this, &QPdfView::zoomFactorChanged, this, &PdfPagesView::forgetHeldImages);
    // A jump replaces what is on screen anyway: the images held go first when they are
    // half the budget, so that the new pages are not drawn beside them (after the
    // control has moved: it listens to the same signal, and paints later).
    connect(pageNavigator(), &QPdfPageNavigator::jumped, this, [this] {
        if (m_heldBytes > cacheBudgetBytes() / 2)
            dropImages(false);
    });
}

PdfPagesView::~PdfPagesView()
{
    // A retired control owns its document, which must not go while the control (half
    // destroyed by then) still shows it.
    setDocument(nullptr);
}

void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    dropSnapshot(); // the control keeps its images until the zoom is fitted anew
    m_resizing = true;
    if (beforeResize)
        beforeResize();
    QPdfView::resizeEvent(event);
    m_resizing = false;
    if (hasLaidOutPages())
        emit laidOut();
}

// --- Added for the reader (laid-out report): carry over as it is. ---
bool PdfPagesView::hasLaidOutPages() const
{
    const QPdfDocument *doc = document();
    return doc && doc->status() == QPdfDocument::Status::Ready && doc->pageCount() > 0 && !viewport()->size().isEmpty()
        && isVisible();
}
// --- End of the reader's block. ---

void PdfPagesView::paintEvent(QPaintEvent *event)
{
    m_paintMayAsk = !std::exchange(m_imageSincePaint, false);
    m_lastPaintMs = m_clock.elapsed();
    QPdfView::paintEvent(event);
    if (!m_snapshot.isNull()) {
        QPainter painter(viewport());
        painter.drawPixmap(0, 0, m_snapshot);
    }
}

void PdfPagesView::scrollContentsBy(int dx, int dy)
{
    dropSnapshot(); // it shows the old position
    QPdfView::scrollContentsBy(dx, dy);
}

void PdfPagesView::keyPressEvent(QKeyEvent *event)
{
    const QPdfDocument *doc = document();
    const int count = doc && doc->status() == QPdfDocument::Status::Ready ? doc->pageCount() : 0;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (count == 0 || (mods != Qt::NoModifier && mods != Qt::ControlModifier))
        return QPdfView::keyPressEvent(event);
    // Keys gathered while pages are drawn count from where they lead.
    const int current = m_gatheredPage >= 0 ? m_gatheredPage : pageNavigator()->currentPage();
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
            return QPdfView::keyPressEvent(event);
        target = qBound(0, current + (event->key() == Qt::Key_Right ? 1 : -1), count - 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mods != Qt::NoModifier)
            return QPdfView::keyPressEvent(event);
        scroll = event->key() == Qt::Key_PageDown ? verticalScrollBar()->pageStep() : -verticalScrollBar()->pageStep();
        break;
    default:
        return QPdfView::keyPressEvent(event);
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
        pageNavigator()->jump(page, QPointF(), zoomFactor());
    if (scroll != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + scroll);
    m_keyPagesDrawing = drawingPagesOnScreen();
    m_keyScrollValue = verticalScrollBar()->value();
}

bool PdfPagesView::drawingPagesOnScreen() const
{
    if (!isVisible())
        return false; // nothing is drawn while the control is not on screen
    const QSet<int> onScreen = visiblePages();
    return std::any_of(onScreen.cbegin(), onScreen.cend(), [this](int page) { return !m_drawn.contains(page); });
}

void PdfPagesView::retire(QPdfDocument *doc)
{
    // Nothing here asks the document: while a page is drawn, every question to it
    // waits (the PDF library takes one lock for both).
    const bool drawing = mayBeDrawing();
    hide();
    setParent(nullptr);
    if (doc)
        doc->setParent(this); // goes with the control, after its renderer has stopped
    m_retiring = true;
    if (!drawing || !m_renderer) {
        finishRetiring();
        return;
    }
    QTimer::singleShot(kRetireLimitMs, this, &PdfPagesView::finishRetiring);
}

bool PdfPagesView::mayBeDrawing() const
{
    // The control asks for the pages it lacks when it paints, and paints again once
    // an image arrives: a paint right after an image asks for nothing new unless more
    // than one page lacked one.
    return m_paintMayAsk && m_lastPaintMs >= 0 && m_clock.elapsed() - m_lastPaintMs < kRetireLimitMs;
}

void PdfPagesView::finishRetiring()
{
    if (!m_retiring)
        return;
    m_retiring = false;
    setDocument(nullptr);
    deleteLater();
}

void PdfPagesView::onPageRendered(int page, qint64 bytes)
{
    m_imageSincePaint = true;
    if (m_retiring) {
        // The renderer has just handed its page over and holds none now.
        finishRetiring();
        return;
    }
    m_drawn.insert(page);
    if (m_keyPagesDrawing && !drawingPagesOnScreen()) {
        m_keyPagesDrawing = false;
        // The keys gathered meanwhile, now that the pages are drawn (after the control
        // has taken this image in: it listens to the same signal).
        if (m_gatheredPage >= 0 || m_gatheredScroll != 0)
            QTimer::singleShot(0, this, [this] {
                if (!m_keyPagesDrawing)
                    applyGatheredKeys();
            });
    }
    // A page drawn again after a trim is not counted: otherwise pages on screen that
    // alone pass the budget (a high zoom) would be dropped and drawn again forever.
    if (m_awaited.remove(page)) {
        if (m_awaited.isEmpty())
            dropSnapshot();
        return;
    }
    m_heldBytes += bytes;
    if (m_heldBytes > cacheBudgetBytes() && !m_trimQueued) {
        // After the control has taken this image in: it listens to the same signal.
        m_trimQueued = true;
        QTimer::singleShot(0, this, &PdfPagesView::trimIfOverBudget);
    }
}

void PdfPagesView::trimIfOverBudget()
{
    m_trimQueued = false;
    if (m_heldBytes > cacheBudgetBytes())
        dropPageImages();
}

void PdfPagesView::dropPageImages()
{
    dropImages(true);
}

void PdfPagesView::dropImages(bool keepScreen)
{
    m_heldBytes = 0;
    m_drawn.clear();
    ++m_trims;
    const QSet<int> onScreen = keepScreen && isVisible() ? visiblePages() : QSet<int>();
    if (!onScreen.isEmpty() && m_snapshot.isNull())
        m_snapshot = viewport()->grab();
    m_awaited = onScreen;
    // A new zoom factor drops the cache; the old one is set straight back, so the
    // layout and the scroll position come out as they were.
    const int vertical = verticalScrollBar()->value(), horizontal = horizontalScrollBar()->value();
    {
        const QSignalBlocker quiet(this);
        const qreal factor = zoomFactor();
        setZoomFactor(std::nextafter(factor, 2 * factor + 1));
        setZoomFactor(factor);
    }
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    if (!m_snapshot.isNull())
        m_snapshotLimit.start();
    viewport()->update();
}

void PdfPagesView::forgetHeldImages()
{
    m_heldBytes = 0;
    m_drawn.clear();
    m_awaited.clear();
    dropSnapshot();
}

void PdfPagesView::dropSnapshot()
{
    m_snapshotLimit.stop();
    if (m_snapshot.isNull())
        return;
    m_snapshot = QPixmap();
    viewport()->update();
}

QSet<int> PdfPagesView::visiblePages() const
{
    // The multi-page layout: pages one below the other, page spacing between them,
    // each sized by its point size, the screen's resolution and the zoom factor.
    QSet<int> pages;
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready || pageMode() != PageMode::MultiPage)
        return pages;
    const qreal scale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0 * zoomFactor();
    const int top = verticalScrollBar()->value(), bottom = top + viewport()->height();
    int y = documentMargins().top();
    for (int page = 0; page < doc->pageCount() && y < bottom; ++page) {
        const int height = (doc->pagePointSize(page) * scale).toSize().height();
        if (y + height > top)
            pages.insert(page);
        y += height + pageSpacing();
    }
    return pages;
}
