#include "pdf_load.h"

#include "common/encr_util.h"
#include "pdf_download.h"
#include "pdf_failure.h"
#include "pdf_file_cache.h"
#include "toolkit/app_error.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <qcoro/qcorosignal.h>

namespace {

// A PDF of text pages this large has some ten thousand pages at most, whose table the
// PDF library reads in about 20 ms.
constexpr qint64 kOpenHereBytes = 2LL * 1024 * 1024;

// The load each URL joins.
QHash<QString, QPointer<PdfLoad>> &running()
{
    static QHash<QString, QPointer<PdfLoad>> loads;
    return loads;
}

// Every load not yet ended, a cancelled one included until its transfer has stopped.
QSet<const PdfLoad *> &unfinished()
{
    static QSet<const PdfLoad *> loads;
    return loads;
}

// Tells the waiting coroutine that the worker has opened its document.
class PdfOpening : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

} // namespace

PdfLoad::PdfLoad(QString url) : m_url(std::move(url)) { }

PdfLoad *PdfLoad::start(const QString &url)
{
    if (PdfLoad *load = running().value(url)) {
        ++load->m_wanted;
        return load;
    }
    auto *load = new PdfLoad(url);
    load->m_wanted = 1;
    running().insert(url, load);
    unfinished().insert(load);
    load->run();
    return load;
}

void PdfLoad::release()
{
    if (--m_wanted > 0 || m_outcome->done)
        return;
    // Gone from the table at once: whoever asks for the URL next gets a fresh load,
    // not this ending one (whose temporary files are not the copies).
    if (running().value(m_url) == this)
        running().remove(m_url);
    if (m_download)
        m_download->cancel();
}

int PdfLoad::runningCount()
{
    return int(unfinished().size());
}

QCoro::Task<QString> PdfLoad::result()
{
    // The outcome outlives this object, which goes once the load has ended.
    const std::shared_ptr<Outcome> outcome = m_outcome;
    if (!outcome->done)
        co_await qCoro(this, &PdfLoad::finished);
    if (!outcome->error.isNull())
        throw PdfFailure(PdfFailureCause(outcome->cause), outcome->error);
    // A copy: co_return moves from what it is given, and other waiters read it too.
    co_return QString(outcome->path);
}

QCoro::Task<> PdfLoad::run()
{
    const std::shared_ptr<Outcome> outcome = m_outcome;
    try {
        const QString plain = PdfFileCache::_getDecryptedFilePath(m_url);
        if (!PdfFileCache::_isFileValid(plain)) {
            const QString enc = PdfFileCache::_getEncryptedFilePath(m_url);
            if (PdfFileCache::_isFileValid(enc))
                co_await PdfFileCache::restoreCopy(enc, plain);
            else
                co_await _downloadAndDecryptFile(m_url, enc, plain);
        }
        PdfFileCache::notePlainCopy(plain);
        outcome->path = plain;
    } catch (const std::exception &e) {
        outcome->error = errorText(e);
        outcome->cause = int(pdfFailureCause(e));
        if (outcome->error.isNull())
            outcome->error = QStringLiteral("");
    }
    outcome->done = true;
    unfinished().remove(this);
    if (running().value(m_url) == this)
        running().remove(m_url);
    emit finished();
    deleteAfterQueuedCalls(this); // the viewers awaiting result() resume first
}

QCoro::Task<> PdfLoad::_downloadAndDecryptFile(QString url, QString encryptedPath, QString plainPath)
{
    PdfDownload download;
    m_download = &download;
    connect(&download, &PdfDownload::progress, this, [this](double fraction) {
        m_progress = fraction;
        emit progressChanged(fraction);
    });
    // Both temporary files fill while the rest arrives, the plain bytes and their
    // encryption piece by piece. The encrypted copy goes in place before the plain
    // one; an unfinished temporary file is removed with its object.
    StagedFile plainFile(plainPath);
    StagedFile encFile(encryptedPath);
    DocumentEncryptor encryptor;
    QByteArray sealed;
    co_await download.fetch(QUrl(url), [&](const char *data, qint64 size) {
        plainFile.write(data, size);
        sealed.resize(size); // the same room each time: no new allocation
        encryptor.update(data, sealed.data(), size);
        encFile.write(sealed.constData(), size);
    });
    encFile.write(encryptor.finish());
    encFile.commit();
    plainFile.commit();
}

QCoro::Task<OpenedPdf> openPdfDocument(QString path)
{
    // Kept alive by the worker too: the coroutine's caller may be gone before it ends,
    // and then the document goes here, unclaimed.
    struct Result
    {
        OpenedPdf opened;
        QMutex mutex;
        QWaitCondition ended;
        bool done = false;
        QPointer<PdfOpening> waiter; // read on the window's thread only
    };
    auto result = std::make_shared<Result>();
    // A small file opens at once, here: the hand-over to a worker would cost more than
    // its table of pages takes to read.
    if (QFileInfo(path).size() <= kOpenHereBytes) {
        auto *doc = new QPdfDocument;
        result->opened.error = doc->load(path);
        if (result->opened.error == QPdfDocument::Error::None)
            result->opened.document = doc;
        else
            delete doc;
        co_return result->opened;
    }
    QThread *home = QThread::currentThread();
    QThreadPool::globalInstance()->start([result, path, home] {
        auto *doc = new QPdfDocument;
        const QPdfDocument::Error error = doc->load(path);
        if (error == QPdfDocument::Error::None) {
            doc->moveToThread(home);
            result->opened.document = doc;
        } else {
            delete doc;
        }
        result->opened.error = error;
        {
            const QMutexLocker lock(&result->mutex);
            result->done = true;
            result->ended.wakeAll();
        }
        // Told on the window's thread, where the coroutine resumes (if it still waits).
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result] {
                if (result->waiter)
                    emit result->waiter->opened();
            },
            Qt::QueuedConnection);
    });
    // A large file of few pages (a scan) is read in a millisecond or two: it is waited
    // for that long here, rather than after whatever the event loop does first.
    bool done = false;
    if (home == QCoreApplication::instance()->thread()) {
        const QMutexLocker lock(&result->mutex);
        if (!result->done)
            result->ended.wait(&result->mutex, QDeadlineTimer(timings().viewer.openWaitMs));
        done = result->done;
    }
    if (!done) {
        PdfOpening opening;
        result->waiter = &opening;
        co_await qCoro(&opening, &PdfOpening::opened);
    }
    co_return result->opened;
}

#include "pdf_load.moc"
