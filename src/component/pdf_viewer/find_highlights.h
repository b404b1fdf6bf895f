#pragma once
// The find hits over the pages: a layer on the control's viewport that paints every
// hit of the pages in view, the current one marked. It works out where each page
// lies from the control's public layout settings (margins, spacing, zoom, scroll).
#include <QRectF>
#include <QWidget>

class DocumentFind;
class QPdfView;

class FindHighlights : public QWidget
{
    Q_OBJECT
public:
    FindHighlights(QPdfView *view, DocumentFind *find);

    // Where `rect` (page points of `page`, 0-based) lies in the viewport.
    QRectF toViewport(int page, const QRectF &rect) const;
    // The vertical scroll value that shows `rect` of `page` a third down the view.
    int scrollTo(int page, const QRectF &rect) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Page `page`'s rectangle in document (scrolled-content) pixels.
    QRectF pageRect(int page) const;
    double scale() const;
    // Every page's rectangle, worked out again when the zoom, the width or the
    // document changed (asking the document for each page's size takes its lock).
    const QList<QRectF> &layout() const;

    QPdfView *m_view;
    DocumentFind *m_find;
    mutable QList<QRectF> m_layout;
    mutable const void *m_layoutDocument = nullptr;
    mutable double m_layoutScale = 0;
    mutable int m_layoutWidth = -1;
};
