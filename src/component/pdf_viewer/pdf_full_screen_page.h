#pragma once
// The current document over the whole window on a black backdrop: the session's
// document in a pane of the same kind as the lecture's, with its own zoom (up to
// 300 %). It opens at 100 %, moves to the initial page shortly after it opened,
// tells the session each page, and hands its page and zoom back once when it closes
// (its exit button, or escape / back, which it refuses as such and treats as the
// exit button).
#include "toolkit/observable.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class DocumentPane;
class DocumentSession;
class PdfViewController;

class PdfFullScreenPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 3.0;

    PdfFullScreenPage(DocumentSession *session, int initialPage, double initialZoom, QColor backgroundColor,
                      std::function<void(int, double)> onExit, QWidget *parent = nullptr);
    ~PdfFullScreenPage() override;

    // The route that shows this page (closed by the exit).
    void setRouteId(int id) { m_routeId = id; }
    int routeId() const { return m_routeId; }

    const int initialPage;
    const double initialZoom;
    const QColor backgroundColor;

    Observable<double> currentZoom{1.0};
    int currentPage() const { return m_currentPage; }
    PdfViewController *controller() const;
    DocumentPane *pane() const { return m_pane; }

    void zoomIn();
    void zoomOut();
    void resetZoom();
    // Tells the viewer the page and zoom, then closes the route (once).
    void _exitFullScreen();
    // The document is going: the pages let go of it at once, and the page leaves.
    void closeNow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _onDocumentLoaded();
    void _onPageChanged(int page);

    QPointer<DocumentSession> m_session;
    std::function<void(int, double)> m_onExit;
    DocumentPane *m_pane;
    int m_currentPage = 1;
    int m_routeId = -1;
    bool m_exited = false;
};
