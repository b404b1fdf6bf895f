#pragma once
// One document as a pane shows it, without any widget: the host's URL turned into a
// local plain PDF (pdf_load.h), the opened document, its load state and failure, the
// page the reader is on, the pane's zoom, the pages where documents were left (for
// this session, and across restarts per student) and the chapter rule of lectures.
// The document pane and the full-screen page both show one session.
#include "document_find.h"
#include "document_neighbours.h"
#include "toolkit/observable.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

class PdfLoad;
class QPdfDocument;

// The text of a document that could not be opened ("InvalidFileFormat: {file}").
QString pdfErrorText(int error, const QString &path = {});

class DocumentSession : public QObject
{
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 2.0; // the pane's; full screen has its own

    DocumentSession(Observable<QString> *pdfUrl, bool enableChapterNavigation,
                    std::shared_ptr<DocumentNeighbours> neighbours, QObject *parent = nullptr);
    ~DocumentSession() override;

    Observable<double> currentZoom{1.0};
    Observable<bool> isLoading{false};
    Observable<double> downloadProgress{0.0};
    Observable<bool> isFullScreen{false};
    // The page on show (1-based; 0 while no document is open) for the page counter.
    Observable<int> shownPage{0};

    Observable<QString> *pdfUrl() const { return m_pdfUrl; }
    bool enableChapterNavigation() const { return m_enableChapterNavigation; }
    const QString &currentUrl() const { return m_currentUrl; }
    const QString &pdfPath() const { return m_pdfPath; }
    bool isDocumentLoaded() const { return m_isDocumentLoaded; }
    int currentPage() const { return m_currentPage; }
    bool isNavigating() const { return m_isNavigating; }
    const QMap<QString, int> &savedPages() const { return m_savedPages; }
    // The opened document of currentUrl (nullptr when none, or it could not be opened).
    QPdfDocument *document() const { return m_document; }
    int pageCount() const;
    // The plain copy could not be opened as a PDF (the pane shows why).
    bool isUnreadable() const { return m_unreadable; }
    // The latest load failed (with nothing earlier to show, the pane says so).
    bool loadFailed() const { return m_loadFailed; }

    // Where the open document was left (1-based page, 0 when it was not; zoom 0 when
    // none was kept): the pane lays its pages out there before it draws any.
    struct Position
    {
        int page = 0;
        double zoom = 0;
    };
    Position savedPosition() const;

    // Reports of the pane showing the document.
    // Its control has the document open (and its pages laid out when `laidOut`).
    void _onDocumentLoaded();
    // The control's pages are laid out at their real size: a saved page waits for it.
    void pagesLaidOut();
    // The reader's page in the pane; `fromLayout` when the pages moved under the
    // reader (a zoom, a resize), which is no move of the reader's.
    void _onPageChanged(int newPage, bool fromLayout = false);
    // The page in full screen: noted, no chapter moves.
    void fullScreenPageChanged(int page);

    // Zoom of the pane, 1.0 .. kMaxZoom (a value from outside is clamped).
    void _handleZoom(bool zoomIn);
    // One zoom step (delta ±0.1) from `zoom` within [1.0, max], on whole hundredths so
    // that repeated steps do not drift.
    static double stepZoom(double zoom, double delta, double max);
    void _resetZoom();
    void setZoom(double zoom);
    // `page` is one of the open document's (1-based).
    bool hasPage(int page) const { return m_isDocumentLoaded && page >= 1 && page <= pageCount(); }

    // Find in the open document (its hits go with the document).
    DocumentFind *find() const { return m_find; }
    // The plain copy is there and its document is being opened.
    bool isOpening() const { return m_opening; }
    // True while documentClosing is being told.
    bool isClosingDocument() const { return m_closing; }
    // Takes the document from the session: the pane lets it go with its control
    // (which may be drawing one of its pages) rather than the session deleting it.
    QPdfDocument *takeDocument();

    // Saves the page on show, as leaving the document would (restart, log-out).
    void rememberPosition();

signals:
    // The control has the current document open.
    void documentLoaded();
    // The document open is about to go: panes let their controls go (`now`: at once,
    // the session ends), the one showing it taking the document (takeDocument).
    void documentClosing(bool now);
    // The session's document changed (opened, unreadable, none).
    void documentChanged();
    // The pane moves its pages to `page` (1-based): a saved position once laid out.
    void jumpRequested(int page);
    // A load failed; the pane shows `message` in its error dialog.
    void errorRaised(const QString &message);

private:
    void _onUrlChanged();
    QCoro::Task<> _subscription(QString url);
    QCoro::Task<> _loadPdf(QString url);
    void _updatePdfPath(const QString &url, const QString &path);
    QCoro::Task<> _openDocument();
    void _onLoadFailed(const QString &error);
    void _tryNavigateToNextChapter();
    void _tryNavigateToPreviousChapter();
    void _tryNavigate(DocumentNeighbours::Side side);
    void _closeDocument();
    void _dropDocument(bool now);
    void _onAppQuit();
    void _holdLoad(PdfLoad *load);
    void _releaseLoad();
    void _cleanupTempFiles();
    int pageOnShow() const;
    void savePage();

    DocumentFind *m_find;
    Observable<QString> *m_pdfUrl;
    bool m_enableChapterNavigation;
    std::shared_ptr<DocumentNeighbours> m_neighbours;
    QString m_currentUrl;
    QString m_pdfPath;
    bool m_isDocumentLoaded = false;
    int m_currentPage = 1;
    bool m_isNavigating = false;
    QMap<QString, int> m_savedPages;
    QPdfDocument *m_document = nullptr;
    bool m_unreadable = false;
    bool m_loadFailed = false;
    bool m_closing = false;
    bool m_opening = false;
    quint64 m_openRequest = 0; // the latest opening; an earlier one is dropped
    // The page (and zoom) to go to once the pages are laid out; 0: none.
    int m_pendingPage = 0;
    double m_pendingZoom = 0;
    qint64 m_studentId = 0; // whose document this is (read when it opens)

    // Each URL change is one request; only the latest one may put its document on show.
    quint64 m_request = 0;
    // The load of the latest request while it runs; let go when the session moves on.
    QPointer<PdfLoad> m_load;
};
