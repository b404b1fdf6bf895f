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

QRectF FindHighlights::pageRect(int page) const
{
    // The multi-page layout: pages one below the other, each centred across the
    // wider of the widest page and the viewport.
    const QPdfDocument *doc = m_view->document();
    const double s = scale();
    const QMargins margins = m_view->documentMargins();
    int widest = 0;
    int y = margins.top();
    QSize size;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QSize here = (doc->pagePointSize(p) * s).toSize();
        widest = qMax(widest, here.width());
        if (p < page)
            y += here.height() + m_view->pageSpacing();
        else if (p == page)
            size = here;
    }
    const int total = widest + margins.left() + margins.right();
    const int x = (qMax(total, m_view->viewport()->width()) - size.width()) / 2;
    return QRectF(x, y, size.width(), size.height());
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
    // Only the pages in view are looked at.
    const double s = scale();
    int y = m_view->documentMargins().top();
    for (int page = 0; page < doc->pageCount() && y < bottom; ++page) {
        const int h = (doc->pagePointSize(page) * s).toSize().height();
        if (y + h > top) {
            for (const FindHit &hit : m_find->hitsOnPage(page)) {
                const bool marked = current && current->page == hit.page && current->index == hit.index;
                painter.setBrush(marked ? UiTheme::document().findCurrent : UiTheme::document().findHit);
                for (const QRectF &r : hit.rects)
                    painter.drawRect(toViewport(page, r).adjusted(-1, -1, 1, 1));
            }
        }
        y += h + m_view->pageSpacing();
    }
}
