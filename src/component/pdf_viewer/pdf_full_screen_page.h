#pragma once
// The current document over the whole window on a black backdrop, with its own zoom
// panel (up to 300 %). It opens at 100 %, moves to the initial page shortly after
// the document has loaded, reports page changes while open, and hands its page and
// zoom back once when it closes (its exit button, or escape / back, which it refuses
// as such and treats as the exit button).
#include "toolkit/observable.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class PdfViewController;
class QPdfDocument;
class PdfPagesView;
class ZoomPanel;
class WatermarkWidget;

class PdfFullScreenPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 3.0;

    PdfFullScreenPage(QString filePath, int initialPage, double initialZoom, QColor backgroundColor,
                      std::function<void(int)> onPageChanged, std::function<void(int, double)> onExit,
                      QWidget *parent = nullptr);
    ~PdfFullScreenPage() override;

    // The route that shows this page (closed by the exit).
    void setRouteId(int id) { m_routeId = id; }

    const QString filePath;
    const int initialPage;
    const double initialZoom;
    const QColor backgroundColor;

    Observable<double> currentZoom{1.0};
    int currentPage() const { return m_currentPage; }
    PdfViewController *controller() const { return m_controller; }

    void zoomIn();
    void zoomOut();
    void resetZoom();
    // Tells the viewer the page and zoom, then closes the route (once).
    void _exitFullScreen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Ctrl with plus, minus or 0 zooms, F11 leaves (as Escape does, through the route).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _onDocumentLoaded();
    void _onPageChanged(int page);
    void setZoom(double zoom);

    std::function<void(int)> m_onPageChanged;
    std::function<void(int, double)> m_onExit;
    PdfViewController *m_controller;
    QWidget *m_box;
    PdfPagesView *m_view = nullptr;
    QPdfDocument *m_document = nullptr;
    ZoomPanel *m_panel;
    WatermarkWidget *m_watermark;
    int m_currentPage = 1;
    int m_routeId = -1;
    bool m_exited = false;
};
