#include "document_session.h"

#include "common/app_data.h"
#include "pdf_failure.h"
#include "pdf_file_cache.h"
#include "pdf_load.h"
#include "reading_positions.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPdfDocument>
#include <cmath>
#include <utility>

DocumentSession::DocumentSession(Observable<QString> *pdfUrl, bool enableChapterNavigation,
                                 std::shared_ptr<DocumentNeighbours> neighbours, QObject *parent)
    : QObject(parent)
    , m_find(new DocumentFind(this))
    , m_pdfUrl(pdfUrl)
    , m_enableChapterNavigation(enableChapterNavigation)
    , m_neighbours(std::move(neighbours))
{
    // Pages may outlive the event loop at exit: the working copy goes before that.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DocumentSession::_onAppQuit);
    if (m_pdfUrl) {
        onChange(*m_pdfUrl, this, [this] { _onUrlChanged(); });
        // A URL the host set before making the pane is shown as well, rather than
        // leaving the pane waiting for the next change.
        if (!m_pdfUrl->get().isEmpty())
            _subscription(m_pdfUrl->get());
    }
}

DocumentSession::~DocumentSession()
{
    // A load still waited for resumes later and must find its request stale; if no
    // other pane wants its document, its download stops here.
    ++m_request;
    _releaseLoad();
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        savePage();
    _closeDocument();
    _cleanupTempFiles();
}

int DocumentSession::pageCount() const
{
    return m_document && m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

QPdfDocument *DocumentSession::takeDocument()
{
    QPdfDocument *doc = std::exchange(m_document, nullptr);
    if (doc)
        doc->setParent(nullptr);
    return doc;
}

void DocumentSession::_closeDocument()
{
    _dropDocument(true);
}

void DocumentSession::_dropDocument(bool now)
{
    // Panes let their controls go first, the one that shows it taking the document
    // along (its control may be drawing one of its pages).
    m_find->clear();
    m_opening = false;
    ++m_openRequest; // an opening still under way is not wanted any more
    m_closing = true;
    emit documentClosing(now);
    m_closing = false;
    delete std::exchange(m_document, nullptr);
    shownPage = 0;
    m_pendingPage = 0;
    m_pendingZoom = 0;
}

void DocumentSession::_onAppQuit()
{
    // The program ends normally: no download to finish, the position is kept, and the
    // working copy goes now, closed first (a system that keeps open files could not
    // delete it).
    ++m_request;
    _releaseLoad();
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        savePage();
    _closeDocument();
    // The document cache removes the copies it noted at the end too, maybe first.
    if (QFileInfo::exists(m_pdfPath))
        _cleanupTempFiles();
    m_pdfPath.clear();
}

void DocumentSession::_holdLoad(PdfLoad *load)
{
    // The new hold comes first: the same document announced again while it loads
    // keeps its download rather than cancelling and starting it over.
    QPointer<PdfLoad> previous = m_load;
    m_load = load;
    if (previous)
        previous->release();
}

void DocumentSession::_releaseLoad()
{
    _holdLoad(nullptr);
}

void DocumentSession::_onUrlChanged()
{
    _subscription(m_pdfUrl->get()); // runs until its first wait
}

int DocumentSession::pageOnShow() const
{
    return shownPage.get() > 0 ? shownPage.get() : m_currentPage;
}

void DocumentSession::savePage()
{
    const int page = pageOnShow();
    m_savedPages.insert(m_currentUrl, page);
    ReadingPositions(m_studentId).remember(m_currentUrl, page, currentZoom.get());
}

void DocumentSession::rememberPosition()
{
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        savePage();
}

QCoro::Task<> DocumentSession::_subscription(QString url)
{
    if (url.isNull())
        co_return;
    // The document on show announced again (its entry chosen once more): nothing to do,
    // and its page and zoom stay.
    if (url == m_currentUrl && m_isDocumentLoaded && !isLoading())
        co_return;
    if (!m_currentUrl.isNull() && m_isDocumentLoaded)
        savePage();
    // Another document: the one open goes before the zoom returns to 1.0 (set on its
    // control, that would lay all its pages out again for nothing).
    if (!url.isEmpty() && url != m_currentUrl)
        _dropDocument(false);
    setZoom(1.0);
    // A document that could not be opened (its copies are gone) is fetched afresh
    // when it is chosen again.
    if (url == m_currentUrl && m_unreadable)
        m_currentUrl = QString();
    co_await _loadPdf(url);
}

QCoro::Task<> DocumentSession::_loadPdf(QString url)
{
    const quint64 request = ++m_request;
    if (url.isEmpty() || url == m_currentUrl) {
        // The document asked for before is no longer wanted here.
        _releaseLoad();
        // Nothing to fetch: a load still running for an earlier URL no longer counts.
        isLoading = false;
        co_return;
    }
    isLoading = true;
    downloadProgress = 0.0;
    m_isDocumentLoaded = false;
    m_loadFailed = false;
    url = url.trimmed();

    QPointer<DocumentSession> self(this);
    QString error;
    PdfFailureCause cause = PdfFailureCause::Unknown;
    try {
        PdfLoad *load = PdfLoad::start(url);
        _holdLoad(load); // ...and the one asked for before no longer is
        connect(load, &PdfLoad::progressChanged, this, [this, request](double fraction) {
            if (request == m_request)
                downloadProgress = fraction;
        });
        downloadProgress = load->progress(); // a load joined half-way
        const QString path = co_await load->result();
        if (self && request == m_request) {
            _releaseLoad();
            _updatePdfPath(url, path);
            _openDocument(); // runs on while the load ends: the copy is there, the pages follow
        }
    } catch (const std::exception &e) {
        error = errorText(e);
        cause = pdfFailureCause(e);
    }
    // The technical detail for the console; the student reads the cause in Chinese.
    if (!error.isNull())
        console(QStringLiteral("加载 PDF 失败: %1").arg(error));
    if (!self)
        co_return;
    if (error.isNull() || request != m_request) {
        // A load that a later URL has overtaken keeps quiet.
        if (request == m_request)
            isLoading = false;
        co_return;
    }
    _releaseLoad();
    m_loadFailed = true;
    emit errorRaised(QStringLiteral("PDF 加载失败：%1").arg(pdfFailureText(cause)));
    // The document shown before stays on show, open again at the page it was left.
    const bool earlier = !m_currentUrl.isNull() && !m_pdfPath.isEmpty() && QFileInfo::exists(m_pdfPath);
    if (earlier && !m_document)
        _openDocument();
    isLoading = false;
    // ...and the host's selection goes back to it, so list and pane agree (choosing
    // the failed entry again then retries).
    if (earlier && m_neighbours)
        m_neighbours->keepShowing(m_currentUrl);
}

void DocumentSession::_updatePdfPath(const QString &url, const QString &path)
{
    m_currentUrl = url;
    m_pdfPath = path;
    m_studentId = LoginData::readStored().id;
}

QCoro::Task<> DocumentSession::_openDocument()
{
    if (m_document)
        _dropDocument(false);
    m_unreadable = false;
    // Opened off this thread (a huge document never holds the window).
    const QString path = m_pdfPath;
    const quint64 request = ++m_openRequest;
    QPointer<DocumentSession> self(this);
    m_opening = true;
    const OpenedPdf opened = co_await openPdfDocument(path);
    if (!self || request != m_openRequest || path != m_pdfPath) {
        delete opened.document; // another document was chosen meanwhile
        co_return;
    }
    m_opening = false;
    if (!opened.document) {
        _onLoadFailed(pdfErrorText(int(opened.error), path));
    } else {
        m_document = opened.document;
        m_document->setParent(this);
    }
    emit documentChanged();
}

void DocumentSession::_onLoadFailed(const QString &error)
{
    console(QStringLiteral("PDF 加载失败: %1").arg(error));
    // Both copies hold the same unusable bytes: drop them, so that choosing the
    // document again fetches it instead of failing on the same file for a week.
    // No new load from here: it would find no copy, download the same bytes and
    // fail again, round and round. The reader chooses the document again instead.
    m_unreadable = true;
    PdfFileCache::removeCopies(m_currentUrl);
}

DocumentSession::Position DocumentSession::savedPosition() const
{
    if (m_savedPages.contains(m_currentUrl))
        return {m_savedPages.value(m_currentUrl), 0};
    // Left there in an earlier run (or by this student in another pane).
    if (const std::optional<ReadingPosition> kept = ReadingPositions(m_studentId).find(m_currentUrl))
        return {qBound(1, kept->page, qMax(1, pageCount())), kept->zoom};
    return {};
}

void DocumentSession::_onDocumentLoaded()
{
    m_isDocumentLoaded = true;
    m_isNavigating = false;
    const Position saved = savedPosition();
    m_pendingPage = saved.page;
    m_pendingZoom = saved.zoom;
    if (m_pendingPage == 0)
        m_currentPage = 1;
    // The pane opens the document at that page already.
    shownPage = qMax(1, m_pendingPage);
    emit documentLoaded();
}

void DocumentSession::pagesLaidOut()
{
    if (!m_isDocumentLoaded || (m_pendingPage == 0 && m_pendingZoom == 0))
        return;
    const int page = std::exchange(m_pendingPage, 0);
    const double zoom = std::exchange(m_pendingZoom, 0);
    if (zoom > 0)
        setZoom(zoom);
    if (page > 0) {
        // Noted before the jump, whose page change then reads as no move at all.
        m_currentPage = page;
        emit jumpRequested(page);
    }
}

void DocumentSession::_onPageChanged(int newPage, bool fromLayout)
{
    shownPage = newPage;
    if (m_isNavigating || !m_isDocumentLoaded || !m_enableChapterNavigation)
        return;
    if (fromLayout) {
        m_currentPage = newPage; // the pages moved under the reader, who did not
        return;
    }
    const int count = pageCount();
    if (count == 0)
        return;
    const bool forward = newPage == count && m_currentPage < newPage;
    const bool backward = !forward && newPage <= 2 && newPage < m_currentPage;
    // Noted before the move: the host may put the next document on show at once.
    m_currentPage = newPage;
    if (forward)
        _tryNavigateToNextChapter();
    else if (backward)
        _tryNavigateToPreviousChapter();
}

void DocumentSession::fullScreenPageChanged(int page)
{
    m_currentPage = page;
    shownPage = page;
}

void DocumentSession::_tryNavigateToNextChapter()
{
    _tryNavigate(DocumentNeighbours::Side::Next);
}

void DocumentSession::_tryNavigateToPreviousChapter()
{
    _tryNavigate(DocumentNeighbours::Side::Previous);
}

void DocumentSession::_tryNavigate(DocumentNeighbours::Side side)
{
    if (!m_neighbours || !m_neighbours->canNavigateTo(side))
        return;
    QPointer<DocumentSession> self(this);
    m_isNavigating = true;
    m_neighbours->navigate(side);
    if (self)
        m_isNavigating = false;
}

double DocumentSession::stepZoom(double zoom, double delta, double max)
{
    return qBound(1.0, std::round((zoom + delta) * 100) / 100, max);
}

void DocumentSession::setZoom(double zoom)
{
    currentZoom = std::isfinite(zoom) ? qBound(1.0, zoom, kMaxZoom) : 1.0;
}

void DocumentSession::_handleZoom(bool zoomIn)
{
    if (m_isDocumentLoaded)
        setZoom(stepZoom(currentZoom.get(), zoomIn ? 0.1 : -0.1, kMaxZoom));
}

void DocumentSession::_resetZoom()
{
    if (m_isDocumentLoaded)
        setZoom(1.0);
}

void DocumentSession::_cleanupTempFiles()
{
    if (m_pdfPath.isEmpty())
        return;
    QFile file(m_pdfPath);
    if (!file.remove())
        console(QStringLiteral("清理临时文件失败: %1").arg(file.errorString()));
}

QString pdfErrorText(int error, const QString &path)
{
    const QString kind = QString::fromLatin1(QMetaEnum::fromType<QPdfDocument::Error>().valueToKey(error));
    return path.isEmpty() ? kind : QStringLiteral("%1: %2").arg(kind, QDir::toNativeSeparators(path));
}
