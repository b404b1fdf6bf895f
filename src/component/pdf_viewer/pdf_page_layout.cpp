/*
 * Stacks the pages by a running sum of their pixel heights, then finds pages by binary search over
 * the tops. The setters only store values: tops and document size stay as they were until update()
 * runs, which reset() does itself. pagePixelSize() follows a new scale at once, so update() must
 * come before rectangles are asked for.
 */
#include "pdf_page_layout.h"

#include <algorithm>

void PdfPageLayout::reset(int count, QSizeF firstPage)
{
    count = std::max(0, count);
    m_points.assign(size_t(count), firstPage);
    m_known.assign(size_t(count), false);
    m_knownCount = 0;
    if (count > 0) {
        m_known[0] = true;
        m_knownCount = 1;
    }
    update();
}

bool PdfPageLayout::setPointSize(int page, QSizeF points)
{
    if (page < 0 || page >= count())
        return false;
    // Known even when the size matches the assumed one; the result says only whether the layout
    // must change.
    if (!m_known[size_t(page)]) {
        m_known[size_t(page)] = true;
        ++m_knownCount;
    }
    if (m_points[size_t(page)] == points)
        return false;
    m_points[size_t(page)] = points;
    return true;
}

void PdfPageLayout::setScale(qreal pixelsPerPoint)
{
    m_scale = pixelsPerPoint;
}

void PdfPageLayout::setMargins(QMargins margins)
{
    m_margins = margins;
}

void PdfPageLayout::setSpacing(int spacing)
{
    m_spacing = std::max(0, spacing);
}

QSize PdfPageLayout::pagePixelSize(int page) const
{
    return (m_points[size_t(page)] * m_scale).toSize();
}

void PdfPageLayout::update()
{
    m_tops.resize(m_points.size());
    int y = m_margins.top();
    int widest = 0;
    for (size_t page = 0; page < m_points.size(); ++page) {
        const QSize size = (m_points[page] * m_scale).toSize();
        m_tops[page] = y;
        y += size.height() + m_spacing;
        widest = std::max(widest, size.width());
    }
    // No gap follows the last page: heights 100 and 200 with margins 6 and spacing 3 give tops 6
    // and 109, and a document height of 312 - 3 + 6 = 315.
    if (!m_points.empty())
        y -= m_spacing;
    m_documentSize =
        m_points.empty() ? QSize() : QSize(widest + m_margins.left() + m_margins.right(), y + m_margins.bottom());
}

QRect PdfPageLayout::pageRect(int page, int viewWidth) const
{
    if (page < 0 || page >= count())
        return {};
    const QSize size = pagePixelSize(page);
    // A view width of 0 centres the page within the document's own width.
    const int width = std::max(viewWidth, m_documentSize.width());
    const int x = m_margins.left() + (width - m_margins.left() - m_margins.right() - size.width()) / 2;
    return {QPoint(x, m_tops[size_t(page)]), size};
}

int PdfPageLayout::pageAt(int y) const
{
    if (m_tops.empty())
        return -1;
    // The last page whose top is at or above y.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    // With tops 6 and 109, y = 108 gives page 0 and y = 109 gives page 1.
    return it == m_tops.begin() ? 0 : int(it - m_tops.begin()) - 1;
}

std::pair<int, int> PdfPageLayout::pagesIn(int top, int bottom) const
{
    if (m_tops.empty() || bottom <= top)
        return {0, -1};
    int first = pageAt(top);
    // A page above ends in the gap before the next: it does not reach in.
    if (m_tops[size_t(first)] + pagePixelSize(first).height() <= top)
        ++first;
    const int last = pageAt(bottom - 1);
    // The first test catches a range below the last page, the second one wholly inside the top
    // margin, where pageAt() still answers 0.
    if (first >= count() || m_tops[size_t(last)] >= bottom)
        return {0, -1};
    return {first, last};
}
