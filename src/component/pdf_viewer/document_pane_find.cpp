// The document pane's find bar and outline: opening and closing the bar, the search
// it starts, its count and the move to the current hit; the outline beside the pages.
#include "common/app_providers.h"
#include "document_pane.h"
#include "document_session.h"
#include "find_bar.h"
#include "find_highlights.h"
#include "outline_view.h"
#include "pdf_view_controller.h"

#include <QScrollBar>

namespace {
constexpr int kBarGap = 8; // the find bar from the pages' corner
} // namespace

void DocumentPane::setOutlineShown(bool shown)
{
    shown = shown && m_view && m_outline->hasEntries();
    m_outlineShown = shown;
    m_panel->setOutlineShown(shown);
    m_outline->setVisible(shown);
    placeChildren();
    if (shown) {
        m_outline->markPage(m_controller->pageNumber());
        m_outline->setFocus(Qt::OtherFocusReason);
    } else if (m_outline->hasFocus()) {
        focusPages();
    }
}

void DocumentPane::openFind()
{
    if (!m_view)
        return;
    const bool wasOpen = m_findBar->isVisible();
    placeChildren();
    m_findBar->open();
    if (!wasOpen && !m_findBar->term().isEmpty())
        startFind(m_findBar->term());
}

void DocumentPane::closeFind()
{
    if (!m_findBar->isVisible())
        return;
    m_findBar->hide();
    m_session->find()->clear();
    focusPages();
}

void DocumentPane::startFind(const QString &term)
{
    // From the page the reader is on; a new term cancels the search before it.
    m_session->find()->start(m_view ? m_session->document() : nullptr, term, qMax(0, m_controller->pageNumber() - 1));
    updateFindCount();
}

void DocumentPane::updateFindCount()
{
    const DocumentFind *find = m_session->find();
    m_findBar->setCount(find->currentIndex(), find->count(), find->isRunning());
}

void DocumentPane::showCurrentHit()
{
    const FindHit *hit = m_session->find()->current();
    if (!hit || !m_view || !m_highlights || !m_findBar->isVisible() || hit->rects.isEmpty())
        return;
    const QRectF at = m_highlights->toViewport(hit->page, hit->rects.first());
    if (m_view->viewport()->rect().contains(at.toAlignedRect()))
        return; // in view already
    m_movingToHit = true;
    m_view->verticalScrollBar()->setValue(m_highlights->scrollTo(hit->page, hit->rects.first()));
    m_movingToHit = false;
}

int DocumentPane::outlineWidth(int room) const
{
    // A third of the room, within a readable width.
    return qBound(qMin(room / 2, adapter().w(160)), room / 3, adapter().w(280));
}

void DocumentPane::placeFindBar()
{
    // Over the pages' top right corner, clear of the scroll bar.
    const QRect pages(m_pages->mapTo(this, QPoint(0, 0)), m_pages->size());
    QScrollBar *bar = m_view ? m_view->verticalScrollBar() : nullptr;
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    const QSize size = m_findBar->sizeHint();
    const int width = qMin(size.width(), qMax(0, pages.width() - barWidth - 2 * kBarGap));
    m_findBar->setGeometry(pages.right() + 1 - barWidth - kBarGap - width, pages.top() + kBarGap, width, size.height());
}
