#pragma once
// Find in a document, without any widget: every page's text searched for a term,
// Chinese and Latin alike (Latin letters without regard to case), in slices of a
// few milliseconds so that the window never waits on a long document. Hits arrive
// as they are found, from the page the reader is on onwards and round again; a new
// term cancels the search before it. The session owns one for its document.
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPdfDocument;

struct FindHit
{
    int page = 0;        // 0-based
    int index = 0;       // character index on the page
    QList<QRectF> rects; // in page points, y downwards
};

class DocumentFind : public QObject
{
    Q_OBJECT
public:
    // Longest slice of searching before the event loop gets its turn.
    static constexpr int kSliceMs = 8;
    // Longest term searched (a paste of a whole page searches its start).
    static constexpr int kMaxTermLength = 200;

    explicit DocumentFind(QObject *parent = nullptr);

    // Searches `document` for `term` from page `fromPage` (0-based) on; an empty term
    // or no document just clears.
    void start(QPdfDocument *document, const QString &term, int fromPage = 0);
    void clear();

    const QString &term() const { return m_term; }
    bool isRunning() const { return m_running; }
    int count() const { return m_count; }
    // The current hit's place among all, in page order (0-based; -1 for none).
    int currentIndex() const;
    const FindHit *current() const;
    // Hits on one page, in order.
    QList<FindHit> hitsOnPage(int page) const { return m_pages.value(page); }
    // Moves to the next or previous hit, round at the ends.
    void next();
    void previous();

    // The text searched on a page, with forms that some PDF makers write for common
    // characters (Kangxi and simplified radicals) put back; one character each.
    static QString foldedText(const QString &text);

signals:
    // Hits were found on `page` (the count changed).
    void hitsFound(int page);
    // The current hit changed (the first one found, or a move).
    void currentChanged();
    void finished();

private:
    void runSlice();
    void scheduleSlice();
    // True when this page gave the first hit of the search.
    bool searchPage(int page);
    void step(int delta);

    QPointer<QPdfDocument> m_document;
    QString m_term;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_sliceQueued = false;
    int m_from = 0;
    int m_done = 0; // pages searched
    int m_pageCount = 0;
    int m_count = 0;
    QMap<int, QList<FindHit>> m_pages;
    // The page of the first hit, whose later hits the next slice places.
    int m_partialPage = -1;
    QString m_partialText;
    qsizetype m_partialAt = 0;
    int m_currentPage = -1;
    int m_currentOnPage = -1;
};
