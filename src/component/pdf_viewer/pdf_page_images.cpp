/*
 * Holds drawn pages in a hash and their order of use in a list, each entry keeping an iterator to
 * its own list node. Lookups and inserts move a page to the list's end; trim() walks from the
 * front. The byte total follows inserts and removals as they happen.
 */
#include "pdf_page_images.h"

QImage PdfPageImages::find(int page)
{
    const auto it = m_entries.find(page);
    if (it == m_entries.end())
        return {};
    // Splicing relinks the node in place, so the iterator stored in the entry stays valid.
    m_uses.splice(m_uses.end(), m_uses, it->use);
    return it->image;
}

bool PdfPageImages::isFresh(int page, QSize size) const
{
    const auto it = m_entries.constFind(page);
    return it != m_entries.cend() && !it->stale && it->image.size() == size;
}

void PdfPageImages::insert(int page, const QImage &image)
{
    const auto it = m_entries.find(page);
    if (it != m_entries.end()) {
        m_bytes -= it->image.sizeInBytes();
        it->image = image;
        it->stale = false;
        m_uses.splice(m_uses.end(), m_uses, it->use);
    } else {
        m_uses.push_back(page);
        m_entries.insert(page, Entry{image, false, std::prev(m_uses.end())});
    }
    m_bytes += image.sizeInBytes();
}

void PdfPageImages::markStale()
{
    for (Entry &entry : m_entries)
        entry.stale = true;
}

bool PdfPageImages::trim(qint64 budget, const QSet<int> &kept)
{
    bool dropped = false;
    qint64 keptBytes = 0;
    for (int page : kept)
        if (const auto it = m_entries.constFind(page); it != m_entries.cend())
            keptBytes += it->image.sizeInBytes();
    // Kept bytes don't count: with 50 held, 30 of them kept and a budget of 25, nothing goes,
    // since 50 - 30 = 20. A budget of -1 drops every page not kept.
    for (auto use = m_uses.begin(); use != m_uses.end() && m_bytes - keptBytes > budget;) {
        const int page = *use;
        if (kept.contains(page)) {
            ++use;
            continue;
        }
        const auto it = m_entries.find(page);
        m_bytes -= it->image.sizeInBytes();
        m_entries.erase(it);
        use = m_uses.erase(use);
        dropped = true;
    }
    m_trims += dropped ? 1 : 0;
    return dropped;
}

void PdfPageImages::clear()
{
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}
