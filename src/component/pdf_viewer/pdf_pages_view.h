#pragma once
// The PDF control the viewer and the full-screen page show: the pages one below the
// other in a scroll area, drawn through a page renderer of its own on its thread, and
// the images it holds kept within a memory budget. It answers a reader's keys: Home
// and End go to the first and last page, Left and Right turn a page while nothing is
// hidden at the sides (they scroll otherwise); the arrows up and down, Page Up and Page
// Down scroll as in any scroll area.
// A key that turns or scrolls pages acts at once; the keys that follow while the pages
// it brought are still being drawn are gathered and applied together once they are (a
// held key skips the pages between): each page asked for is drawn to the end, so keys
// faster than the drawing would otherwise queue a drawing, and an image, for every
// page passed.
#include "pdf_page_images.h"
#include "pdf_page_layout.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>

#include <QPdfDocument>
class QPdfPageNavigator;
class QPdfPageRenderer;
class PdfPageSizes;

class PdfPagesView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // The document shown (a loaded one, or none); the caller keeps it. Its pages are
    // laid out from `startPage` (0-based) on: nothing before it is asked for or
    // drawn, and that page stays at the top through the layouts before it is drawn,
    // until the reader moves.
    void setDocument(QPdfDocument *document, int startPage = 0);
    // Shows `document` (or none) and owns it. The document this control owned before
    // goes once its renderer has no page of it in hand, at most kRetireLimitMs later
    // (letting go of a document waits for the page being drawn), and at once when it
    // has none; the control itself stays, laid out, for the next one.
    void showDocument(QPdfDocument *document);
    // Asks for the pages on screen now rather than at the next turn of the event loop,
    // when the view is on screen and its scroll bars stay as they are (the owner has
    // fitted the zoom to the new document).
    void askForShownPagesNow();
    // Renderers of earlier documents still finishing a page (tests).
    int retiringRenderers() const;
    QPdfDocument *document() const { return m_document; }
    // Pages, with the current one; a jump on it scrolls the view to that page.
    QPdfPageNavigator *pageNavigator() const { return m_navigator; }
    int pageCount() const { return m_layout.count(); }
    // Every page's size is read (as far as sizes are read ahead): no page moves any
    // more but for those measured as they are shown.
    bool isLaidOut() const { return m_sizesRead; }
    // The document's pages are laid out for a real viewport size on screen (pages
    // whose size is not read yet as large as the first; the page at the top stays
    // where it is when those above turn out otherwise).
    bool hasLaidOutPages() const;
    // Pages whose size has been read (the rest are laid out as large as the first).
    int measuredPages() const { return m_layout.knownCount(); }

    // One point is one pixel at 72 dpi at factor 1.
    qreal zoomFactor() const { return m_zoom; }
    void setZoomFactor(qreal factor);
    // The new factor with the document's point under `viewportPoint` kept there.
    void setZoomAbout(qreal factor, QPointF viewportPoint);
    QMargins documentMargins() const { return m_layout.margins(); }
    void setDocumentMargins(QMargins margins);
    int pageSpacing() const { return m_layout.spacing(); }
    void setPageSpacing(int spacing);
    // What is painted behind and between the pages.
    void setBackground(const QColor &color);

    // The page's rectangle (0-based) in the viewport for the current zoom and scroll
    // (an overlay draws on it); empty for no such page.
    QRectF pageRectInViewport(int page) const;

    // Run before the control lays its pages out for a new size (the zoom is fitted
    // again first); page changes while it does so come from the layout.
    std::function<void()> beforeResize;
    bool isResizing() const { return m_resizing; }

    // The images the control holds pass this many bytes at most: past it, all but
    // those of the pages on screen go (which alone may pass it at a high zoom).
    static qint64 &cacheBudgetBytes();
    // Drops the page images now; the pages on screen stay as they were until drawn again.
    void dropPageImages();
    // How often images were dropped for the budget (for tests and measurements).
    int cacheTrims() const { return m_images.trims(); }
    qint64 heldImageBytes() const { return m_images.bytes(); }

    // Takes the control off screen at once and deletes it, with `document` (which it
    // shows), once its renderer has no page in hand: letting go of the document waits
    // for the page being drawn, 10 ms and more for a scanned page, and the reader who
    // chose another document would wait with it. It waits at most kRetireLimitMs.
    // It has no parent meanwhile; deleting it earlier is safe.
    static constexpr int kRetireLimitMs = 100;
    void retire(QPdfDocument *document);

signals:
    void zoomFactorChanged(qreal factor);
    // The pages are laid out for the document now shown, or again for a new viewport
    // size: hasLaidOutPages() holds (a saved page waits for it).
    void laidOut();
    // A page's image has come in and is shown (0-based).
    void pageDrawn(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void layOutDocument();
    void relayout();
    void relayoutKeepingTop();
    void updateScrollBars();
    void onMeasured(int first, const QVector<QSizeF> &sizes);
    void measureShownPages(std::pair<int, int> pages);
    void requestShownPages();
    void onPageRendered(int page, QSize size, const QImage &image, quint64 requestId);
    QPdfPageRenderer *makeRenderer();
    // The renderer goes with `document` once the pages it has in hand are drawn.
    void retireRenderer(QPdfDocument *document);
    void updateCurrentPage();
    void scrollToPage(int page, QPointF location);
    int scrollTopOf(int page) const; // the scroll that shows `page` at the top
    void finishRetiring();
    std::pair<int, int> shownPages() const;
    QSize renderSize(int page) const;
    // Some page on screen has no image at its size yet (its drawing was asked for).
    bool drawingPagesOnScreen() const;
    // Applies the gathered keys: the page they turned to, then what they scrolled.
    void applyGatheredKeys();
    // Keeps the start page at the top until it is drawn or the reader moves.
    void keepStartPage();
    void releaseStartPage() { m_startPage = -1; }

    QPointer<QPdfDocument> m_document;
    QPdfPageNavigator *m_navigator;
    QPdfPageRenderer *m_renderer;
    PdfPageSizes *m_sizes;
    PdfPageLayout m_layout;
    PdfPageImages m_images;
    QColor m_background{Qt::darkGray};
    qreal m_zoom = 1;
    bool m_laidOut = false;      // the document's pages have places
    bool m_sizesRead = false;    // ...from their own sizes
    bool m_sizesStarted = false; // once the first page is drawn
    bool m_painted = false;      // on screen at its laid-out size once
    bool m_resizing = false;
    bool m_retiring = false;
    bool m_settingPage = false; // the navigator is told of a scroll, not asked to jump
    int m_startPage = -1;       // held at the top until drawn (0-based), -1 for none
    bool m_painting = false;
    QList<QPointer<QPdfPageRenderer>> m_retiredRenderers;
    QHash<quint64, int> m_pending; // request id -> page, asked for and not back yet
    QSet<qint64> m_asked;          // page << 32 | height, so a page is asked for once per size
    int m_gatheredPage = -1;       // the page gathered keys turned to, -1 for none
    int m_gatheredScroll = 0;      // what gathered keys scrolled, in pixels
    QTimer m_gatherLimit;          // never keep keys longer than this
    bool m_keyPagesDrawing = false;
    int m_keyScrollValue = 0; // where that key left the view (moved since: it no longer counts)
};
