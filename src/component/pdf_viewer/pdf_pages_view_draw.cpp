// The pages control asking for the pages on screen, taking their images in and
// painting them; the start page held at the top until it is drawn.
#include "pdf_pages_view.h"

#include "pdf_page_sizes.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPdfPageRenderer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
qint64 askKey(int page, QSize size)
{
    return qint64(page) << 32 | qint64(size.height());
}
} // namespace

int PdfPagesView::scrollTopOf(int page) const
{
    // The gap above the page shows, none of the page before: its sliver would be drawn
    // too, and first.
    if (page <= 0)
        return 0;
    return m_layout.pageRect(page, 0).top() - std::min(m_layout.margins().top(), m_layout.spacing());
}

void PdfPagesView::keepStartPage()
{
    if (m_startPage < 0 || m_startPage >= m_layout.count())
        return;
    const int y = std::min(scrollTopOf(m_startPage), verticalScrollBar()->maximum());
    if (verticalScrollBar()->value() == y)
        return;
    const bool setting = std::exchange(m_settingPage, true);
    verticalScrollBar()->setValue(y);
    m_settingPage = setting;
}

void PdfPagesView::askForShownPagesNow()
{
    if (!m_document || !isVisible() || !m_painted || m_layout.count() == 0)
        return;
    // Only when the scroll bars stay as they are: a bar that comes or goes changes the
    // pages' size, and a page asked for at the old one is drawn to the end first.
    const QSize document = m_layout.documentSize(), room = viewport()->size();
    if ((document.height() > room.height()) == verticalScrollBar()->isVisible()
        && (document.width() > room.width()) == horizontalScrollBar()->isVisible())
        requestShownPages();
}

void PdfPagesView::requestShownPages()
{
    if (!m_document || m_retiring)
        return;
    keepStartPage();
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
    if (!m_sizesStarted) {
        m_sizesStarted = true;
        m_sizes->start(m_document, m_layout.count());
    }
    // A page passed while it was drawn (keys faster than the drawing) is not kept: at a
    // full window's width its image alone is as large as the budget. An image of an
    // old size is kept only while its page shows nothing better.
    if (!shown || (size != renderSize(page) && !m_images.find(page).isNull()))
        return;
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
    if (shown) {
        viewport()->update(pageRectInViewport(page).toAlignedRect());
        releaseStartPage(); // on screen: later layouts keep the page at the top as for any other
    }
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
    // The layouts since the document came may have moved the start page (a scroll bar
    // that came, the zoom fitted again): it is what this paint shows.
    m_painting = true;
    keepStartPage();
    m_painting = false;
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, m_background);
    measureShownPages(shownPages());
    const auto [first, last] = shownPages();
    for (int page = first; page <= last; ++page) {
        const QRectF rect = pageRectInViewport(page);
        if (!rect.intersects(dirty))
            continue;
        // The renderer leaves what the page does not paint transparent: paper below it.
        painter.fillRect(rect.intersected(dirty), Qt::white);
        const QImage image = m_images.find(page);
        if (image.isNull())
            continue;
        if (image.size() == renderSize(page)) {
            // Only the part asked for (a find hit's place repaints a few pixels).
            const QRect target = rect.toAlignedRect().intersected(dirty);
            const qreal dpr = image.devicePixelRatio();
            const QPointF from = (QPointF(target.topLeft()) - rect.topLeft()) * dpr;
            painter.drawImage(QRectF(target), image, QRectF(from, QSizeF(target.size()) * dpr));
        } else {
            painter.drawImage(rect, image); // an old size, until the new one comes
        }
    }
    requestShownPages();
}
