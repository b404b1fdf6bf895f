#pragma once
// The document pane: turns the host's document URL into a local plain PDF (cached
// encrypted copy, working copy, download) and shows it with a zoom panel. For
// lectures it asks the host for the next or previous chapter at a document's ends.
#include "pdf_viewer_config.h"
#include "toolkit/observable.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class PdfLoad;
class PdfLoadingState;
class PdfViewController;
class QPdfDocument;
class PdfPagesView;
class QStackedLayout;
class ZoomPanel;

class CommonPdfViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 2.0;

    explicit CommonPdfViewer(PdfViewerConfig config, QWidget *parent = nullptr);
    ~CommonPdfViewer() override;

    const PdfViewerConfig &config() const { return m_config; }

    Observable<double> currentZoom{1.0};
    Observable<bool> isLoading{false};
    Observable<double> downloadProgress{0.0};
    Observable<bool> isFullScreen{false};

    // The document now shown (null: none) and its plain copy.
    const QString &currentUrl() const { return m_currentUrl; }
    const QString &pdfPath() const { return m_pdfPath; }
    bool isDocumentLoaded() const { return m_isDocumentLoaded; }
    int currentPage() const { return m_currentPage; }
    bool isNavigating() const { return m_isNavigating; }
    const QMap<QString, int> &savedPages() const { return m_savedPages; }
    PdfViewController *controller() const { return m_pdfController; }
    PdfPagesView *pdfView() const;

    // The panel's actions.
    void _handleZoom(bool zoomIn);
    void _resetZoom();
    void _toggleFullScreen();

signals:
    // The PDF control has the current document open (tests and hosts may wait on it).
    void documentLoaded();

private:
    void _onUrlChanged();
    QCoro::Task<> _subscription(QString url);
    QCoro::Task<> _loadPdf(QString url);
    void _updatePdfPath(const QString &url, const QString &path);
    void _onDocumentLoaded();
    void _onLoadFailed(const QString &error);
    void _onPageChanged(int newPage);
    void _tryNavigateToNextChapter();
    void _tryNavigateToPreviousChapter();
    void _tryNavigate(const std::function<std::any()> &getNode, const std::function<void()> &action);
    QCoro::Task<> _onFullScreenExit(int page, double zoom, int pageBefore);
    void _showError(const QString &message);
    void _closeDocument();
    void _onAppQuit();
    void _holdLoad(PdfLoad *load);
    void _releaseLoad();
    void _cleanupTempFiles();
    void _setZoom(double zoom);

    // Views.
    void _buildMainContent();
    void _redraw();
    void _buildPdfContent();
    void _buildPdfViewer();
    QCoro::Task<> _openDocument(QString key, QString path);
    void _dropPdfViewer();
    ZoomPanel *_buildControls(QWidget *parent);
    void _buildLoadingState();
    void _buildEmptyState();
    void _placeControls();
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // Ctrl with plus, minus or 0 zooms, F11 opens full screen (pdf_keys.h).
    void keyPressEvent(QKeyEvent *event) override;

private:
    PdfViewerConfig m_config;
    PdfViewController *m_pdfController;
    QString m_currentUrl;
    QString m_pdfPath;
    bool m_isDocumentLoaded = false;
    int m_currentPage = 1;
    bool m_isNavigating = false;
    QMap<QString, int> m_savedPages;

    // Each URL change is one request; only the latest one may put its document on show.
    quint64 m_request = 0;
    // The load of the latest request while it runs; let go when the pane moves on.
    QPointer<PdfLoad> m_load;
    // The control could not open this document (its key): it shows its failure view.
    QString m_unreadableKey;
    // The latest load failed (with nothing earlier to show, the pane says so).
    bool m_loadFailed = false;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_loadFailedState = nullptr;
    PdfLoadingState *m_loadingState = nullptr;
    QWidget *m_documentArea = nullptr;
    QWidget *m_pagesFrame = nullptr;
    ZoomPanel *m_controls = nullptr;
    QPointer<PdfPagesView> m_view;
    // Controls of earlier documents still finishing a page (PdfPagesView::retire).
    QList<QPointer<PdfPagesView>> m_retired;
    QPdfDocument *m_document = nullptr;
    QWidget *m_failureState = nullptr;
    QString m_viewKey;      // "pdf_{currentUrl}" of the control on show
    bool m_opening = false; // its document is being opened
};
