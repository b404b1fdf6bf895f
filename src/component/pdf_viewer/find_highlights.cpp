/*
 * Paints find hits on a transparent child of the pages' viewport. DocumentFind's signals ask for
 * small repaints, and paintEvent then reads the hits afresh, so no hit is stored here. Painting,
 * repaint areas and scroll targets share toViewport, which scales page points by the page's width
 * on screen. Page sizes are cached per document, and the cache is dropped on a new layout or
 * another document pointer.
 */
#include "find_highlights.h"

#include "document_find.h"
#include "pdf_pages_view.h"
#include "theme/ui_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScrollBar>

namespace {
// Pages looked at around the current one: more than a screen ever shows.
constexpr int kPagesBefore = 3;
constexpr int kPagesAfter = 6;
} // namespace

FindHighlights::FindHighlights(PdfPagesView *view, DocumentFind *find)
    : QWidget(view->viewport()), m_view(view), m_find(find)
{
    setObjectName(QStringLiteral("pdf_find_highlights"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->viewport()->rect());
    view->viewport()->installEventFilter(this);
    // A scroll or a zoom repaints the whole viewport, this layer with it.
    connect(find, &DocumentFind::hitsFound, this, &FindHighlights::updateHitsOn);
    connect(find, &DocumentFind::currentChanged, this, &FindHighlights::updateCurrent);
    connect(view, &PdfPagesView::laidOut, this, [this] {
        m_sizes.clear(); // maybe another document
        update();
    });
    // A child added to a parent that is already visible stays hidden until shown.
    show();
}

void FindHighlights::updateHitsOn(int page)
{
    if (!m_view->pageRectInViewport(page).intersects(rect()))
        return;
    QRect dirty;
    // The margin of 2 is wider than the 1 that paintEvent adds around a hit, so the painted edges
    // lie within the repainted area.
    for (const FindHit &hit : m_find->hitsOnPage(page))
        for (const QRectF &r : hit.rects)
            dirty |= toViewport(page, r).adjusted(-2, -2, 2, 2).toAlignedRect();
    if (!dirty.isEmpty())
        update(dirty & rect());
}

void FindHighlights::updateCurrent()
{
    const FindHit *current = m_find->current();
    if (!current) {
        // Cleared: the hits drawn go.
        m_markedPage = -1;
        update();
        return;
    }
    // The page left behind is repainted to lose its mark. When the hit moves within one page, a
    // single repaint covers both the old and the new place.
    if (m_markedPage >= 0 && m_markedPage != current->page)
        updateHitsOn(m_markedPage);
    m_markedPage = current->page;
    updateHitsOn(current->page);
}

bool FindHighlights::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(m_view->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

QSizeF FindHighlights::pointSize(int page) const
{
    const QPdfDocument *doc = m_view->document();
    // The pointer is just compared, never dereferenced, so an old document may already be gone.
    if (doc != m_sizesDocument) {
        m_sizes.clear();
        m_sizesDocument = doc;
    }
    auto it = m_sizes.constFind(page);
    if (it == m_sizes.cend())
        it = m_sizes.insert(page, doc ? doc->pagePointSize(page) : QSizeF());
    return it.value();
}

QRectF FindHighlights::toViewport(int page, const QRectF &rect) const
{
    const QRectF onScreen = m_view->pageRectInViewport(page);
    const QSizeF points = pointSize(page);
    if (onScreen.isEmpty() || points.width() <= 0)
        return {};
    // One scale serves both axes. A page 600 points wide shown 900 pixels wide gives 1.5: with its
    // left edge at 20, a rect at 100 points lands at 170.
    const double s = onScreen.width() / points.width();
    return QRectF(onScreen.left() + rect.left() * s, onScreen.top() + rect.top() * s, rect.width() * s,
                  rect.height() * s);
}

int FindHighlights::scrollTo(int page, const QRectF &rect) const
{
    const QRectF at = toViewport(page, rect);
    // With the scroll value at 500, a viewport 900 high and the hit at 1200, this gives 500 + 1200
    // - 300 = 1400.
    return m_view->verticalScrollBar()->value() + qRound(at.top() - m_view->viewport()->height() / 3.0);
}

void FindHighlights::paintEvent(QPaintEvent *)
{
    const QPdfDocument *doc = m_view->document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready || m_find->count() == 0)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const FindHit *current = m_find->current();
    const int here = m_view->pageNavigator()->currentPage();
    // With 10 pages and page 7 current (0-based), the loop runs from 4 to 9.
    const int last = qMin(m_view->pageCount() - 1, here + kPagesAfter);
    for (int page = qMax(0, here - kPagesBefore); page <= last; ++page) {
        if (!m_view->pageRectInViewport(page).intersects(rect()))
            continue;
        for (const FindHit &hit : m_find->hitsOnPage(page)) {
            // Compared by page and index, so the mark does not depend on both being the same
            // object.
            const bool marked = current && current->page == hit.page && current->index == hit.index;
            painter.setBrush(marked ? UiTheme::document().findCurrent : UiTheme::document().findHit);
            for (const QRectF &r : hit.rects)
                painter.drawRect(toViewport(page, r).adjusted(-1, -1, 1, 1));
        }
    }
}
