#pragma once
// Where the pages of a document sit, one below the other: each as large as its point
// size at the view's scale, centred across the widest page, the document margins
// around them and the page spacing between. A page whose size is not known yet takes
// the size of the first page: reading every page's size of a large document takes
// seconds and a few KiB of the PDF library's memory per page, so the sizes come in
// later, in batches, and the pages below move when one differs.
#include <QMargins>
#include <QRect>
#include <QSizeF>
#include <utility>
#include <vector>

class PdfPageLayout
{
public:
    // A document of `count` pages whose first page is `firstPage` points large.
    void reset(int count, QSizeF firstPage);
    void clear() { reset(0, {}); }

    int count() const { return int(m_points.size()); }
    bool isKnown(int page) const { return m_known[size_t(page)]; }
    int knownCount() const { return m_knownCount; }
    // Notes a page's real size; true when it differs from what it was laid out with.
    bool setPointSize(int page, QSizeF points);
    QSizeF pointSize(int page) const { return m_points[size_t(page)]; }

    // Pixels per point (the screen's resolution over 72, times the zoom factor).
    void setScale(qreal pixelsPerPoint);
    qreal scale() const { return m_scale; }
    void setMargins(QMargins margins);
    QMargins margins() const { return m_margins; }
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

    // Places the pages again after sizes, scale, margins or spacing changed.
    void update();

    // The page's rectangle in the document, for a view `viewWidth` wide (pages are
    // centred in it when it is wider than the document).
    QRect pageRect(int page, int viewWidth) const;
    QSize pagePixelSize(int page) const;
    QSize documentSize() const { return m_documentSize; }
    // The page under the document's height `y` (the nearest one in a gap or margin).
    int pageAt(int y) const;
    // The first and last page that reach into [top, bottom); {0, -1} when none.
    std::pair<int, int> pagesIn(int top, int bottom) const;

private:
    std::vector<QSizeF> m_points;
    std::vector<bool> m_known;
    std::vector<int> m_tops; // each page's top, in pixels
    int m_knownCount = 0;
    qreal m_scale = 1;
    QMargins m_margins{6, 6, 6, 6};
    int m_spacing = 3;
    QSize m_documentSize;
};
