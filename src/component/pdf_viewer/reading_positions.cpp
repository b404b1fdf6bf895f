/*
 * Keeps one student's documents, each with its page and zoom, as a JSON array under a single
 * preference key. The object holds only the student id: find reads the whole stored list and
 * returns the first match, while remember reads it, changes it in memory and writes all of it
 * back. Entries are checked one by one on reading and clamped before writing, against the same
 * limits.
 */
#include "reading_positions.h"

#include "common/app_data.h"
#include "common/bounded_input.h"
#include "common/preference_store.h"

#include <cmath>

namespace {
// A stored list of kMaxDocuments entries with long URLs stays far below this.
constexpr qsizetype kMaxStoredBytes = 1024 * 1024;
constexpr int kMaxPage = 1'000'000;
constexpr double kMinZoom = 1.0;
constexpr double kMaxZoom = 3.0;

std::optional<ReadingPosition> entryOf(const json &item)
{
    if (!item.is_object())
        return std::nullopt;
    const json *url = jsonMember(item, "url");
    const json *page = jsonMember(item, "page");
    const json *zoom = jsonMember(item, "zoom");
    if (!url || !url->is_string() || !page || !page->is_number_integer() || !zoom || !zoom->is_number())
        return std::nullopt;
    ReadingPosition p;
    p.url = qstr(url->get<std::string>());
    // Read as 64 bits and checked before the cast to int below: 4294967297 narrowed first would
    // become 1 and pass as a real page.
    const qint64 pageNo = page->get<qint64>();
    const double z = zoom->get<double>();
    if (p.url.isEmpty() || p.url.size() > ReadingPositions::kMaxUrlLength || pageNo < 1 || pageNo > kMaxPage
        || !std::isfinite(z) || z < kMinZoom || z > kMaxZoom)
        return std::nullopt;
    p.page = int(pageNo);
    p.zoom = z;
    return p;
}
} // namespace

ReadingPositions::ReadingPositions(qint64 studentId) : m_studentId(studentId) { }

ReadingPositions ReadingPositions::forSignedInStudent()
{
    return ReadingPositions(LoginData::readStored().id);
}

QString ReadingPositions::keyFor(qint64 studentId)
{
    return QStringLiteral("reading_positions/%1").arg(studentId);
}

QList<ReadingPosition> ReadingPositions::read() const
{
    QList<ReadingPosition> list;
    if (m_studentId == 0)
        return list;
    const std::optional<QString> text = PreferenceStore::instance().getString(keyFor(m_studentId));
    if (!text)
        return list;
    const std::optional<json> stored = readJson(text->toUtf8(), nullptr, kMaxStoredBytes);
    if (!stored || !stored->is_array())
        return list;
    for (const json &item : *stored) {
        // The cap counts accepted entries, so damaged ones use up no places.
        if (list.size() >= kMaxDocuments)
            break;
        if (std::optional<ReadingPosition> p = entryOf(item))
            list.append(*p);
    }
    return list;
}

void ReadingPositions::write(const QList<ReadingPosition> &list) const
{
    json array = json::array();
    for (const ReadingPosition &p : list)
        array.push_back({{"url", sstr(p.url)}, {"page", p.page}, {"zoom", p.zoom}});
    PreferenceStore::instance().setString(keyFor(m_studentId), jsonText(array));
}

std::optional<ReadingPosition> ReadingPositions::find(const QString &url) const
{
    for (const ReadingPosition &p : read()) {
        if (p.url == url)
            return p;
    }
    return std::nullopt;
}

void ReadingPositions::remember(const QString &url, int page, double zoom)
{
    if (m_studentId == 0 || url.isEmpty() || url.size() > kMaxUrlLength || page < 1)
        return;
    QList<ReadingPosition> list = read();
    // Dropping the old entry before the new one goes in front keeps one entry per URL and the
    // newest first, so trimming from the end removes the document left alone longest.
    list.removeIf([&](const ReadingPosition &p) { return p.url == url; });
    // Clamped rather than refused: a zoom of 3.5 is kept as 3.0, because entryOf would reject 3.5
    // and the page would be lost with it.
    list.prepend({url, qMin(page, kMaxPage), qBound(kMinZoom, zoom, kMaxZoom)});
    while (list.size() > kMaxDocuments)
        list.removeLast();
    write(list);
}
