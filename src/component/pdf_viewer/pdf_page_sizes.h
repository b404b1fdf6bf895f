#pragma once
// Reads the point sizes of a document's pages on a worker thread and hands them
// to the view's thread in batches: the PDF library takes about 0.1 ms and a few KiB per
// page for it, seconds for a document of a hundred thousand pages. Only the first
// kMeasuredPages are read; the pages after them are measured when they are shown.
#include <QObject>
#include <QSizeF>
#include <QVector>
#include <atomic>
#include <future>
#include <memory>

class QPdfDocument;

class PdfPageSizes : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMeasuredPages = 5000;
    static constexpr int kBatchPages = 64;

    explicit PdfPageSizes(QObject *parent = nullptr);
    ~PdfPageSizes() override;

    // Reads pages 1 up to kMeasuredPages of `document` (which must stay until stop()).
    void start(QPdfDocument *document, int pageCount);
    // Stops the reading and waits for the page in hand (one page's size).
    void stop();
    bool isRunning() const { return m_running.valid() && !m_done; }

signals:
    // Sizes of pages `first`, `first + 1`... on the view's thread.
    void measured(int first, const QVector<QSizeF> &sizes);
    void finished();

private:
    std::future<void> m_running; // ready once the worker has let go of the document
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_done = true;
};
