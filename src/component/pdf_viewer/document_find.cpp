/*
 * Folds the term and the page text in the same way, then matches them page by page from zero-delay
 * timer callbacks. start() checks its input and queues the first slice, and runSlice() calls
 * searchPage() and queues a successor until m_done reaches m_pageCount. m_generation ties a queued
 * callback to the search that queued it, while the m_partial fields carry a page cut short at the
 * first hit over to the next slice. Hits sit in a map sorted by page, so stepping follows page
 * order whatever order the pages were searched in.
 */
#include "document_find.h"

#include <QHash>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPolygonF>
#include <QTimer>
#include <utility>

namespace {

// Simplified radicals that PDF makers write for the characters of the same shape.
const QHash<char16_t, char16_t> &radicalForms()
{
    static const QHash<char16_t, char16_t> forms{
        {u'\u2EC5', u'见'}, {u'\u2EC6', u'角'}, {u'\u2EC9', u'贝'}, {u'\u2ECB', u'车'}, {u'\u2ED3', u'长'},
        {u'\u2ED4', u'门'}, {u'\u2ED9', u'韦'}, {u'\u2EDA', u'页'}, {u'\u2EDB', u'风'}, {u'\u2EDC', u'飞'},
        {u'\u2EE2', u'马'}, {u'\u2EE5', u'鱼'}, {u'\u2EE6', u'鸟'}, {u'\u2EE7', u'卤'}, {u'\u2EE8', u'麦'},
        {u'\u2EE9', u'黄'}, {u'\u2EEA', u'黾'}, {u'\u2EEC', u'齐'}, {u'\u2EEE', u'齿'}, {u'\u2EF0', u'龙'},
        {u'\u2EF3', u'龟'},
    };
    return forms;
}

} // namespace

DocumentFind::DocumentFind(QObject *parent) : QObject(parent) { }

// The length must not change: searchPage() uses positions in the folded text as character indexes
// on the page itself.
QString DocumentFind::foldedText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x2F00 && u <= 0x2FD5) {
            // Kangxi radicals: their compatibility form is the ideograph itself.
            const QString unified = QString(c).normalized(QString::NormalizationForm_KC);
            if (unified.size() == 1)
                c = unified.at(0);
        } else if (u >= 0x2E80 && u <= 0x2EFF) {
            // The second argument is the fallback, so a character without an entry in the table
            // stays as it is.
            c = QChar(radicalForms().value(u, u));
        }
    }
    return out;
}

void DocumentFind::clear()
{
    // A callback still waiting from the old search sees another generation and returns, so the
    // queued flag can be dropped here and a new search can queue its own slice at once.
    ++m_generation;
    m_sliceQueued = false;
    m_partialPage = -1;
    m_partialText.clear();
    // Read before the fields are reset. Clearing an idle object emits nothing, while dropping a
    // search or its hits also emits finished().
    const bool had = m_count > 0 || m_running || !m_term.isEmpty();
    m_running = false;
    m_term.clear();
    m_pages.clear();
    m_count = 0;
    m_currentPage = m_currentOnPage = -1;
    if (had) {
        emit currentChanged();
        emit finished();
    }
}

void DocumentFind::start(QPdfDocument *document, const QString &term, int fromPage)
{
    clear();
    // The term is cut before it is folded and trimmed. One made of spaces ends up empty, and the
    // search stays cleared.
    const QString wanted = foldedText(term.left(kMaxTermLength)).trimmed();
    if (!document || document->status() != QPdfDocument::Status::Ready || wanted.isEmpty())
        return;
    m_document = document;
    m_term = wanted;
    m_pageCount = document->pageCount();
    m_from = qBound(0, fromPage, qMax(0, m_pageCount - 1));
    m_done = 0;
    m_running = true;
    scheduleSlice();
}

void DocumentFind::scheduleSlice()
{
    if (m_sliceQueued)
        return;
    m_sliceQueued = true;
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        m_sliceQueued = false;
        runSlice();
    });
}

void DocumentFind::runSlice()
{
    // The QPointer turns null when the document is destroyed between two slices.
    if (!m_running || !m_document) {
        m_running = false;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // At least one page a slice, however slow a page is; the first hit ends its slice
    // at once, so that it is drawn before the search goes on.
    bool firstHit = false;
    do {
        // Wraps round: with 10 pages and m_from 7 the order is 7, 8, 9, 0 and so on to 6. A page
        // left partial does not advance m_done, so the next slice comes back to it.
        firstHit = searchPage((m_from + m_done) % m_pageCount);
        if (m_partialPage < 0)
            ++m_done; // that page is searched to its end
    } while (!firstHit && m_done < m_pageCount && clock.elapsed() < kSliceMs);
    if (m_done >= m_pageCount) {
        m_running = false;
        emit finished();
        return;
    }
    scheduleSlice();
}

bool DocumentFind::searchPage(int page)
{
    QString text;
    qsizetype from = 0;
    if (page == m_partialPage) {
        text = std::exchange(m_partialText, {});
        from = m_partialAt;
        m_partialPage = -1;
    } else {
        text = foldedText(m_document->getAllText(page).text());
    }
    QList<FindHit> hits;
    bool first = false;
    // Going on after the whole match keeps hits from overlapping: "aa" in "aaaa" is found at 0 and
    // 2.
    for (qsizetype at = text.indexOf(m_term, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(m_term, at + m_term.size(), Qt::CaseInsensitive)) {
        FindHit hit;
        hit.page = page;
        hit.index = int(at);
        const QPdfSelection selection = m_document->getSelectionAtIndex(page, int(at), int(m_term.size()));
        for (const QPolygonF &polygon : selection.bounds())
            hit.rects << polygon.boundingRect();
        hits << hit;
        if (m_currentPage < 0 && hits.size() == 1) {
            // The search's first hit is drawn before the rest of its page is placed
            // (each place asks the library again): the next slice goes on from here.
            first = true;
            m_partialPage = page;
            m_partialText = text;
            m_partialAt = at + m_term.size();
            break;
        }
    }
    // Pages without hits get no key in m_pages, so step() can land on the first or last hit of
    // whatever page it reaches.
    if (hits.isEmpty())
        return false;
    m_count += int(hits.size());
    m_pages[page] << hits;
    if (first) {
        m_currentPage = page;
        m_currentOnPage = 0;
    }
    emit hitsFound(page);
    if (first)
        emit currentChanged();
    return first;
}

int DocumentFind::currentIndex() const
{
    if (m_currentPage < 0)
        return -1;
    // With 3 hits on page 2 and 4 on page 5, the second hit of page 5 gives 3 + 1 = 4. The number
    // grows when a search that wrapped round finds hits on earlier pages.
    int index = 0;
    for (auto it = m_pages.cbegin(); it != m_pages.cend() && it.key() < m_currentPage; ++it)
        index += int(it.value().size());
    return index + m_currentOnPage;
}

// The pointer leads into m_pages, so use it at once: new hits or clear() can invalidate it.
const FindHit *DocumentFind::current() const
{
    const auto it = m_pages.constFind(m_currentPage);
    if (it == m_pages.cend() || m_currentOnPage < 0 || m_currentOnPage >= it.value().size())
        return nullptr;
    return &it.value().at(m_currentOnPage);
}

void DocumentFind::next()
{
    step(+1);
}

void DocumentFind::previous()
{
    step(-1);
}

void DocumentFind::step(int delta)
{
    if (m_count == 0 || m_currentPage < 0)
        return;
    const QList<FindHit> &here = m_pages.value(m_currentPage);
    const int along = m_currentOnPage + delta;
    if (along >= 0 && along < here.size()) {
        m_currentOnPage = along;
    } else if (delta > 0) {
        auto it = m_pages.upperBound(m_currentPage);
        if (it == m_pages.end())
            it = m_pages.begin(); // round from the end to the start
        m_currentPage = it.key();
        m_currentOnPage = 0;
    } else {
        // lowerBound() gives the current page itself, so one step back is the page before. If a
        // single page has hits, both directions wrap within it.
        auto it = m_pages.lowerBound(m_currentPage);
        if (it == m_pages.begin())
            it = m_pages.end(); // round from the start to the end
        --it;
        m_currentPage = it.key();
        m_currentOnPage = int(it.value().size()) - 1;
    }
    emit currentChanged();
}
