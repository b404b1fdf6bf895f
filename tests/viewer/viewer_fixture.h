#pragma once
// Document viewers against the in-process development backend, with the documents
// folder in a scratch directory, short delays and a navigator host on screen.
#include "../support/test_util.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "devserver/dev_server.h"
#include "support/qstring_print.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace viewer_test {

// A document of the object store with at least `minPages` pages (paths differ by
// `skip` so tests can take several).
struct SeedDocument
{
    QString path;
    int pages = 0;
};
SeedDocument lectureDocument(int minPages = 1, int skip = 0);

// Files of this process may grow to `bytes` at most while it lives, as on a disk
// that is full; a write past it fails instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString urlOf(const QString &path) const { return server.ossUrl() + path; }
    // The object-store path as the server records it.
    static QString serverPath(const QString &path) { return QStringLiteral("/oss/") + path; }
    int requestsFor(const QString &path) const { return int(server.requests(serverPath(path)).size()); }

    // A viewer in a page route of the host, watching `url`.
    CommonPdfViewer *makeViewer(Observable<QString> &url, PdfViewerConfig config = {});
    // Waits until the viewer has no load running and has shown `url` (or failed).
    bool waitShown(CommonPdfViewer *viewer, const QString &url, int timeoutMs = 10000);
    bool waitIdle(CommonPdfViewer *viewer, int timeoutMs = 10000);

    QString plainCopy(const QString &url) const;
    QString encryptedCopy(const QString &url) const;
    // Every file under the two cache folders (temporary files included).
    QStringList cacheFiles() const;
    // The document as the server sends it.
    QByteArray served(const QString &path);
    // The text of the error dialog on show, or "" when there is none.
    QString dialogText() const;
    void closeDialogs();
    // Removes the top route and lets what it held go at once.
    static void popRoute();
    // Sets a file's modification time `days` days back.
    static void ageFile(const QString &path, double days);

    TimingsOverride timing; // short delays for the test; the real ones come back after it
    devserver::DevServer server;
    QTemporaryDir documents;
    std::unique_ptr<QWidget> host;
    Observable<QString> url;
};

} // namespace viewer_test
