#pragma once
// The PDF control the viewer and the full-screen page show: QPdfView that tells when
// its size changes, that keeps the memory held by its page images bounded, and that
// answers a reader's keys: Home and End go to the first and last page, Left and
// Right turn a page while nothing is hidden at the sides (they scroll otherwise);
// the arrows up and down, Page Up and Page Down scroll as in any scroll area.
// A key that turns or scrolls pages acts at once; the keys that follow while the pages
// it brought are still being drawn are gathered and applied together once they are (a
// held key skips the pages between):
// each page the control is asked for is drawn to the end, so keys faster than the
// drawing would otherwise queue a drawing, and an image, for every page passed.
#include <QElapsedTimer>
#include <QPdfView>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <functional>

class QPdfPageRenderer;

class PdfPagesView : public QPdfView
{
    Q_OBJECT
public:
    explicit PdfPagesView(QWidget *parent = nullptr);
    ~PdfPagesView() override;

    // Run before the control lays its pages out for a new size (the zoom is fitted
    // again first); page changes while it does so come from the layout.
    std::function<void()> beforeResize;
    bool isResizing() const { return m_resizing; }

    // The control keeps the images of the last 21 pages it drew, each as large as
    // the page is shown (about 9 MB at a full-window width), and Qt 6.4 offers no
    // setting for it. Once the images drawn since the last trim pass this many bytes,
    // the control's cache is dropped; the pages on screen stay as they were (a
    // snapshot covers them) until their new images arrive.
    static qint64 &cacheBudgetBytes();
    // Drops the control's page images now; the pages on screen are drawn again.
    void dropPageImages();
    // Trims so far (for tests and measurements).
    int cacheTrims() const { return m_trims; }

    // Takes the control off screen at once and deletes it, with `document` (which it
    // shows), once its renderer has no page in hand: letting go of the document waits
    // for the page being drawn, 10 ms and more for a scanned page, and the reader who
    // chose another document would wait with it. A page may be in hand when the last
    // paint came without a new image before it (it may have asked for pages) less than
    // kRetireLimitMs ago; the control then waits for the next image, at most that long.
    // It has no parent meanwhile; deleting it earlier is safe.
    static constexpr int kRetireLimitMs = 100;
    void retire(QPdfDocument *document);

    // --- Added for the reader (laid-out report): carry over as it is. ---
    // The document is open and the pages are laid out for a real viewport size.
    bool hasLaidOutPages() const;
signals:
    // The pages were laid out for a new viewport size (a saved page waits for it).
    void laidOut();
    // --- End of the reader's block. ---

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onPageRendered(int page, qint64 bytes);
    void finishRetiring();
    bool mayBeDrawing() const;
    // Some page on screen has no image yet (its drawing was asked for).
    bool drawingPagesOnScreen() const;
    // Applies the gathered keys: the page they turned to, then what they scrolled.
    void applyGatheredKeys();
    void trimIfOverBudget();
    // Drops the control's page images; with `keepScreen`, the pages on screen stay as
    // they were (a snapshot) until drawn again.
    void dropImages(bool keepScreen);
    void dropSnapshot();
    void forgetHeldImages(); // the control dropped them itself (new zoom or size)
    QSet<int> visiblePages() const;

    bool m_resizing = false;
    bool m_retiring = false;
    QElapsedTimer m_clock;     // since the control was made
    qint64 m_lastPaintMs = -1; // on m_clock
    bool m_imageSincePaint = false;
    bool m_paintMayAsk = false; // the last paint came without a new image before it
    QPdfPageRenderer *m_renderer = nullptr;
    qint64 m_heldBytes = 0;
    bool m_trimQueued = false;
    int m_trims = 0;
    QPixmap m_snapshot;             // what was on screen when the cache was dropped
    QSet<int> m_awaited;            // pages on screen at the last trim, not drawn again yet
    QTimer m_snapshotLimit;         // never hold a snapshot longer than this
    QSet<int> m_drawn;              // pages whose images the control holds, as far as is known
    int m_gatheredPage = -1;        // the page gathered keys turned to, -1 for none
    int m_gatheredScroll = 0;       // what gathered keys scrolled, in pixels
    QTimer m_gatherLimit;           // never keep keys longer than this
    bool m_keyPagesDrawing = false; // pages a key brought on screen are being drawn
    int m_keyScrollValue = 0;       // where that key left the view (moved since: it no longer counts)
};
