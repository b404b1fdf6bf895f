#include "find_highlights.h"

#include "document_find.h"
#include "theme/ui_theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

FindHighlights::FindHighlights(QPdfView *view, DocumentFind *find)
    : QWidget(view->viewport()), m_view(view), m_find(find)
{
    setObjectName(QStringLiteral("pdf_find_highlights"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->viewport()->rect());
    view->viewport()->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(find, &DocumentFind::hitsFound, this, repaint);
    connect(find, &DocumentFind::currentChanged, this, repaint);
    connect(find, &DocumentFind::finished, this, repaint);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view, &QPdfView::zoomFactorChanged, this, repaint);
    show();
}

bool FindHighlights::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(m_view->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

double FindHighlights::scale() const
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0 * m_view->zoomFactor();
}

const QList<QRectF> &FindHighlights::layout() const
{
    const QPdfDocument *doc = m_view->document();
    const double s = scale();
    const int width = m_view->viewport()->width();
    if (doc == m_layoutDocument && qFuzzyCompare(s, m_layoutScale) && width == m_layoutWidth
        && m_layout.size() == doc->pageCount())
        return m_layout;
    // The multi-page layout: pages one below the other, each centred across the
    // wider of the widest page and the viewport.
    m_layoutDocument = doc;
    m_layoutScale = s;
    m_layoutWidth = width;
    m_layout.clear();
    const QMargins margins = m_view->documentMargins();
    QList<QSize> sizes;
    int widest = 0;
    for (int p = 0; p < doc->pageCount(); ++p) {
        sizes << (doc->pagePointSize(p) * s).toSize();
        widest = qMax(widest, sizes.last().width());
    }
    const int total = qMax(widest + margins.left() + margins.right(), width);
    int y = margins.top();
    for (const QSize &size : std::as_const(sizes)) {
        const int x = (total - size.width()) / 2; // in whole pixels, as the control places it
        m_layout << QRectF(x, y, size.width(), size.height());
        y += size.height() + m_view->pageSpacing();
    }
    return m_layout;
}

QRectF FindHighlights::pageRect(int page) const
{
    return layout().value(page);
}

QRectF FindHighlights::toViewport(int page, const QRectF &rect) const
{
    const QRectF onPage = pageRect(page);
    const double s = scale();
    return QRectF(onPage.left() + rect.left() * s - m_view->horizontalScrollBar()->value(),
                  onPage.top() + rect.top() * s - m_view->verticalScrollBar()->value(), rect.width() * s,
                  rect.height() * s);
}

int FindHighlights::scrollTo(int page, const QRectF &rect) const
{
    const QRectF onPage = pageRect(page);
    return qRound(onPage.top() + rect.top() * scale() - m_view->viewport()->height() / 3.0);
}

void FindHighlights::paintEvent(QPaintEvent *)
{
    const QPdfDocument *doc = m_view->document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready || m_find->count() == 0)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const FindHit *current = m_find->current();
    const int top = m_view->verticalScrollBar()->value(), bottom = top + height();
    // Only the pages in view are looked at: the first whose bottom is below the top.
    const QList<QRectF> &pages = layout();
    auto it =
        std::lower_bound(pages.cbegin(), pages.cend(), top, [](const QRectF &r, int y) { return r.bottom() < y; });
    for (; it != pages.cend() && it->top() < bottom; ++it) {
        const int page = int(it - pages.cbegin());
        for (const FindHit &hit : m_find->hitsOnPage(page)) {
            const bool marked = current && current->page == hit.page && current->index == hit.index;
            painter.setBrush(marked ? UiTheme::document().findCurrent : UiTheme::document().findHit);
            for (const QRectF &r : hit.rects)
                painter.drawRect(toViewport(page, r).adjusted(-1, -1, 1, 1));
        }
    }
}
