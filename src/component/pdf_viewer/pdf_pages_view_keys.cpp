// The pages control's keys: page turns and scrolls, and those gathered while the
// pages a key brought are still being drawn.
#include "pdf_pages_view.h"

#include <QKeyEvent>
#include <QPdfPageNavigator>
#include <QScrollBar>
#include <utility>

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
    releaseStartPage();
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
