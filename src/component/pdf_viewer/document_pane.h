#pragma once
// One document on screen: its pages, the floating zoom panel, the page counter and
// the reader's keys. The lecture and question-book panes and the full-screen page
// each show their session's document through one of these; only the style differs
// (the pane's 200 % and the full screen's 300 %, where the panel sits, the box and
// watermark of full screen).
#include "pdf_pages_view.h"
#include "toolkit/observable.h"
#include "zoom_panel.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DocumentSession;
class FindBar;
class FindHighlights;
class OutlineView;
class PageField;
class PdfViewController;
class WatermarkWidget;

struct DocumentPaneStyle
{
    bool fullScreen = false;
    QColor background; // behind the pages
    ZoomPanelStyle panel;
};

class DocumentPane : public QWidget
{
    Q_OBJECT
public:
    // `zoom` is the zoom this pane shows (the session's for the lecture and
    // question-book panes, the full-screen page's own there).
    DocumentPane(DocumentSession *session, Observable<double> *zoom, DocumentPaneStyle style,
                 QWidget *parent = nullptr);
    ~DocumentPane() override;

    PdfPagesView *pdfView() const { return m_view; }
    PdfViewController *controller() const { return m_controller; }
    ZoomPanel *panel() const { return m_panel; }
    PageField *pageField() const { return m_pageField; }
    FindBar *findBar() const { return m_findBar; }

    // The find bar over the pages, with the cursor in it; closing it clears the hits
    // and gives the pages the keys again.
    void openFind();
    void closeFind();
    // The outline beside the pages (only for a document that has one).
    void setOutlineShown(bool shown);
    bool isOutlineShown() const { return m_outlineShown; }
    OutlineView *outline() const { return m_outline; }

    // Shows the session's document, or why it cannot be opened. One control shows
    // each document in turn: made for the first, it is laid out and painted already
    // when the next comes, which its first page does not wait for.
    void showDocument();
    // The document leaves the control (the host shows another state, or the session
    // lets the document go: then without waiting for the page being drawn).
    void dropView();
    // Lets go of the control and the document at once (the session ends, or full
    // screen closes): nothing of them is drawn any more.
    void closeNow();
    // The outline is being read (the PDF library is held meanwhile).
    bool isReadingOutline() const { return m_outlineReading; }

    // Zoom steps of ±0.1 about the view's centre (buttons, keys) or `anchor`
    // (Ctrl+wheel), within 1.0 .. the style's limit.
    void zoomBy(double delta, std::optional<QPointF> anchor = std::nullopt);
    void resetZoom();
    // While false (the full-screen page before its document settles), the zoom shows
    // on the label only.
    void setZoomApplied(bool applied);

    // Goes to `page`; one outside the document is refused with a hint.
    bool goToPage(int page);
    // The keys go to the pages (their control, or the pane while there is none).
    void focusPages();

    // F11 (the host opens or leaves full screen).
    std::function<void()> onFullScreenKey;
    // Each page change of the control (1-based); `fromLayout` when the pages moved
    // under the reader (a zoom, a resize).
    std::function<void(int page, bool fromLayout)> onPageChanged;

signals:
    // A control with the document is on show (it may not be laid out yet).
    void viewShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeView();
    void showView(QPdfDocument *doc);
    void removeFailureState();
    // The outline waits until the reader leaves the pages alone and no search runs.
    void outlineWanted();
    void readOutlineWhenIdle();
    QCoro::Task<> readOutline();
    void placeChildren();
    void placeFindBar();
    int outlineWidth(int room) const;
    void applyZoom();
    void updateCounter();
    void startFind(const QString &term);
    void updateFindCount();
    void showCurrentHit();

    DocumentSession *m_session;
    Observable<double> *m_zoom;
    DocumentPaneStyle m_style;
    PdfViewController *m_controller;
    QWidget *m_box = nullptr; // full screen: the centred box behind the pages
    QWidget *m_pages;         // the control's frame
    QPointer<PdfPagesView> m_view;
    bool m_shown = false; // m_view shows the session's document
    quint64 m_serial = 0; // one for each document shown, so late answers are told apart
    QMetaObject::Connection m_firstDrawn;
    QTimer *m_outlineIdle;
    bool m_outlineWanted = false; // this document's outline is not read yet
    bool m_outlineReading = false;
    QPointer<QWidget> m_failureState;
    WatermarkWidget *m_watermark = nullptr;
    ZoomPanel *m_panel;
    PageField *m_pageField;
    FindBar *m_findBar;
    OutlineView *m_outline;
    bool m_outlineShown = false;
    QPointer<FindHighlights> m_highlights;
    bool m_movingToHit = false; // the pages move to a hit, not the reader
    std::optional<QPointF> m_zoomAnchor;
    bool m_zoomApplied = true;
    bool m_focusWanted = false; // the pages had the keys when their control went
};
