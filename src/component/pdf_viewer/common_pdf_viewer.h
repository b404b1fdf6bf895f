#pragma once
// The document pane of the lecture and question-book screens: the host's document
// URL shown through a DocumentSession (which loads, opens and remembers it) and one
// DocumentPane (pages, zoom panel, page counter, keys), with the pane's other states
// (no document, loading, a failed load) and the way into full screen, which shows
// the same session in a pane of the same kind.
#include "document_session.h"
#include "pdf_pages_view.h"
#include "pdf_viewer_config.h"
#include "toolkit/observable.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class DocumentPane;
class PdfFullScreenPage;
class PdfLoadingState;
class PdfViewController;
class QStackedLayout;
class ZoomPanel;

class CommonPdfViewer : public QWidget
{
    Q_OBJECT
    // First: the observables below are the session's.
    PdfViewerConfig m_config;
    DocumentSession *m_session;

public:
    static constexpr double kMaxZoom = DocumentSession::kMaxZoom;

    explicit CommonPdfViewer(PdfViewerConfig config, QWidget *parent = nullptr);
    ~CommonPdfViewer() override;

    const PdfViewerConfig &config() const { return m_config; }
    DocumentSession *session() const { return m_session; }
    DocumentPane *pane() const { return m_pane; }

    Observable<double> &currentZoom;
    Observable<bool> &isLoading;
    Observable<double> &downloadProgress;
    Observable<bool> &isFullScreen;

    // The document now shown (null: none) and its plain copy.
    const QString &currentUrl() const { return m_session->currentUrl(); }
    const QString &pdfPath() const { return m_session->pdfPath(); }
    bool isDocumentLoaded() const { return m_session->isDocumentLoaded(); }
    int currentPage() const { return m_session->currentPage(); }
    bool isNavigating() const { return m_session->isNavigating(); }
    const QMap<QString, int> &savedPages() const { return m_session->savedPages(); }
    PdfViewController *controller() const;
    PdfPagesView *pdfView() const;

    // The panel's actions.
    void _handleZoom(bool zoomIn);
    void _resetZoom();
    void _toggleFullScreen();

signals:
    // The PDF control has the current document open (tests and hosts may wait on it).
    void documentLoaded();

private:
    QCoro::Task<> _onFullScreenExit(int page, double zoom, int pageBefore);
    void _showError(const QString &message);
    void _onDocumentClosing(bool now);

    // Views.
    void _buildMainContent();
    void _redraw();
    void _buildPdfContent();
    ZoomPanel *_buildControls();
    void _buildLoadingState();
    void _buildEmptyState();
    void _showState(QWidget *state);

    QStackedLayout *m_stack = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_loadFailedState = nullptr;
    PdfLoadingState *m_loadingState = nullptr;
    DocumentPane *m_pane = nullptr;
    QPointer<PdfFullScreenPage> m_fullScreen;
};
