#pragma once
// The find hits over the pages: a layer on the control's viewport that paints every
// hit of the pages in view, the current one marked. Where each page lies comes from
// the control (pageRectInViewport), the hits' places from the document, in points.
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class DocumentFind;
class PdfPagesView;

class FindHighlights : public QWidget
{
    Q_OBJECT
public:
    FindHighlights(PdfPagesView *view, DocumentFind *find);

    // Where `rect` (page points of `page`, 0-based) lies in the viewport.
    QRectF toViewport(int page, const QRectF &rect) const;
    // The vertical scroll value that shows `rect` of `page` a third down the view.
    int scrollTo(int page, const QRectF &rect) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSizeF pointSize(int page) const;
    // Repaints only where the hits of `page` lie (the pages under them are not drawn
    // again elsewhere).
    void updateHitsOn(int page);
    void updateCurrent();

    PdfPagesView *m_view;
    DocumentFind *m_find;
    // Page sizes asked once each (asking the document takes its lock).
    mutable QHash<int, QSizeF> m_sizes;
    mutable const void *m_sizesDocument = nullptr;
    int m_markedPage = -1; // the page of the hit marked last
};
