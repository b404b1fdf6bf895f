#pragma once
// The page images a view holds, each drawn at the size the page was shown at, within a
// byte budget: past it, the images of the pages least recently shown go first. The
// images of the pages on screen never go for the budget (a high zoom may put them
// alone past it), so a trim never makes the view draw the same pages over and over.
#include <QHash>
#include <QImage>
#include <QSet>
#include <list>

class PdfPageImages
{
public:
    // The page's image, or a null one; the page counts as shown last.
    QImage find(int page);
    // True when it is drawn at `size` and not dropped since.
    bool isFresh(int page, QSize size) const;
    void insert(int page, const QImage &image);
    // Marks every image stale (it stays, shown until its page is drawn again).
    void markStale();
    // Drops the images past `budget` bytes, the least recently shown first, never those
    // of `kept`. True when it dropped any (a trim).
    bool trim(qint64 budget, const QSet<int> &kept);
    void clear();
    qint64 bytes() const { return m_bytes; }
    int trims() const { return m_trims; }
    void resetTrims() { m_trims = 0; }

private:
    struct Entry
    {
        QImage image;
        bool stale = false;
        std::list<int>::iterator use;
    };
    QHash<int, Entry> m_entries;
    std::list<int> m_uses; // least recently shown first
    qint64 m_bytes = 0;
    int m_trims = 0;
};
