#pragma once
// Obtains the plain copy of one document: a plain copy younger than seven days, else
// the encrypted copy decrypted, else a download that writes both. While a load of a
// URL runs, every viewer asking for that URL joins it, so two loads never write the
// same files at once.
#include <QObject>
#include <QPdfDocument>
#include <QPointer>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

class PdfDownload;

class PdfLoad : public QObject
{
    Q_OBJECT
public:
    // The running load of `url` (trimmed), or a new one. It may already be finished
    // when this returns (a valid plain copy needs no waiting). Every start is one
    // viewer wanting the document, until it calls release().
    static PdfLoad *start(const QString &url);
    // One viewer no longer wants the document. When no viewer does, a running
    // download is cancelled (the load then fails as Cancelled) and its partial files
    // go; a later start() of the URL begins a new load.
    void release();
    // Loads running now (tests).
    static int runningCount();

    // The plain copy's path once the load ends; throws PdfFailure with its failure.
    QCoro::Task<QString> result();
    double progress() const { return m_progress; }
    const QString &url() const { return m_url; }

    // The download step: fetches the document and writes the encrypted copy, then
    // the plain copy, each replacing any earlier file.
    QCoro::Task<> _downloadAndDecryptFile(QString url, QString encryptedPath, QString plainPath);

signals:
    void progressChanged(double fraction);
    void finished();

private:
    struct Outcome
    {
        bool done = false;
        QString path;
        QString error;
        int cause = 0; // PdfFailureCause
    };

    explicit PdfLoad(QString url);
    QCoro::Task<> run();

    QString m_url;
    double m_progress = 0;
    int m_wanted = 0;
    QPointer<PdfDownload> m_download;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};

// A document opened by openPdfDocument(): the document (owned by the caller) or the
// error it could not be opened with.
struct OpenedPdf
{
    QPdfDocument *document = nullptr;
    QPdfDocument::Error error = QPdfDocument::Error::None;
};

// Opens the PDF file at `path` on a worker thread and hands it to the calling thread:
// reading the table of pages of a document of many pages takes the PDF library
// hundreds of milliseconds, which the window would otherwise stand still for (a small
// file opens on the calling thread). The document has no parent; when it could not be
// opened it is null and the error says why.
QCoro::Task<OpenedPdf> openPdfDocument(QString path);
