/*
 * Measures pages on a pool thread and posts each batch back as a queued call. Every run has its
 * own stop flag and promise, shared with its worker. stop() sets the flag, then waits on the
 * promise, after which the worker no longer touches the document.
 */
#include "pdf_page_sizes.h"

#include <QMetaObject>
#include <QPdfDocument>
#include <QThreadPool>
#include <algorithm>

PdfPageSizes::PdfPageSizes(QObject *parent) : QObject(parent) { }

PdfPageSizes::~PdfPageSizes()
{
    stop();
}

void PdfPageSizes::start(QPdfDocument *document, int pageCount)
{
    stop();
    const int end = std::min(pageCount, kMeasuredPages);
    // Page 0 is not read here, so a single page finishes at once, before start() returns.
    m_done = end <= 1;
    if (m_done) {
        emit finished();
        return;
    }
    auto stopFlag = std::make_shared<std::atomic<bool>>(false);
    m_stop = stopFlag;
    auto ended = std::make_shared<std::promise<void>>();
    m_running = ended->get_future();
    QThreadPool::globalInstance()->start([this, document, end, stopFlag, ended] {
        // For 100 pages the batches are 1 to 64 and 65 to 99.
        for (int first = 1; first < end && !*stopFlag; first += kBatchPages) {
            QVector<QSizeF> sizes;
            const int last = std::min(end, first + kBatchPages);
            for (int page = first; page < last && !*stopFlag; ++page)
                sizes.append(document->pagePointSize(page));
            const bool done = last >= end;
            // Queued to this object: nothing arrives once it is gone or stopped.
            QMetaObject::invokeMethod(
                this,
                [this, first, sizes, done, stopFlag] {
                    // A batch queued before stop() can still be delivered after a new start(); its
                    // own run's flag keeps it silent.
                    if (*stopFlag)
                        return;
                    emit measured(first, sizes);
                    if (done) {
                        m_done = true;
                        emit finished();
                    }
                },
                Qt::QueuedConnection);
        }
        ended->set_value();
    });
}

void PdfPageSizes::stop()
{
    if (m_stop)
        *m_stop = true;
    if (m_running.valid())
        m_running.wait();
    m_running = {};
    m_stop.reset();
    m_done = true;
}
