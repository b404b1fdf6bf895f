// Lectures with their chapter trees, question books, the object store and the
// installer download.
#include "backend.h"
#include "envelope.h"
#include "object_store.h"
#include "rest_service.h"
#include "routes.h"

#include <QSet>

namespace devserver {

namespace {

// Used when the query has no pageSize. All 14 seeded top-level books fit on one page of this size.
constexpr int kDefaultPageSize = 15;
constexpr int kMaxPageSize = 100;

struct Paging
{
    int page;
    int size;
};

// Shared by the lecture and book lists, so both number pages from 1 and keep the same bounds.
// pageOf relies on page and size being at least 1.
Paging paging(const HttpRequest &request)
{
    return {intQuery(request, QStringLiteral("page"), 1, 1, 1000000),
            intQuery(request, QStringLiteral("pageSize"), kDefaultPageSize, 1, kMaxPageSize)};
}

template <typename T>
QList<T> pageOf(const QList<T> &all, const Paging &p)
{
    // Page 2 with size 15 starts at index 15, just after the entries 0 to 14 of page 1.
    const qsizetype from = qsizetype(p.page - 1) * p.size;
    // A page past the end is an empty list, not an error. A last page may be short, since mid
    // stops at the end: 20 entries with size 15 leave 5 for page 2.
    return from >= all.size() ? QList<T>() : all.mid(from, p.size);
}

// Page count and size are worked out from the files in the lecture's directory each time. A
// lecture without a directory is still listed, with zero pages.
json lectureJson(const seed::Lecture &lecture, const ObjectStore &store)
{
    int pages = 0;
    int files = 0;
    if (const auto dir = seed::directoryOf(lecture.id)) {
        for (const seed::DirectoryEntry &e : dir->entries) {
            // Folders carry no file path and add neither pages nor a file.
            if (!e.filePath.isEmpty()) {
                pages += store.pageCount(e.filePath);
                ++files;
            }
        }
    }
    // Three files with 40 pages in total give 0.05 * 40 + 0.1 * 3 = 2.3, sent as "2.3MB". Lecture
    // 2 has a fixed size whatever its files hold.
    const double megabytes = lecture.id == 2 ? 52.4 : 0.05 * pages + 0.1 * files;
    return json{{"id", lecture.id},
                {"name", toStd(lecture.name)},
                {"major_name", lecture.majorName ? json(toStd(*lecture.majorName)) : json(nullptr)},
                {"job_code", toStd(lecture.jobCode)},
                {"sort", lecture.id},
                {"creator", toStd(lecture.creator)},
                {"category", toStd(lecture.category)},
                {"size", toStd(QStringLiteral("%1MB").arg(megabytes, 0, 'f', 1))},
                {"pagecount", pages},
                {"status", 1},
                {"created_time", toStd(lecture.createdTime)}};
}

// Filters narrow the seed list first, then one page is cut out, and lectureJson runs for that page
// only. This order keeps the store from being asked for page counts of lectures that are not sent.
// A lecture has to pass every filter given.
HttpReply lectureList(const Call &call, const ObjectStore &store)
{
    const HttpRequest &request = call.request;
    const Paging p = paging(request);
    const QString keyword = request.queryValue(QStringLiteral("keyword")).trimmed();
    // Zero is the default and switches the filter off, so it cannot serve as the id of a real
    // major.
    const int majorId = intQuery(request, QStringLiteral("major_id"), 0, 0, 1000000);
    const QString jobCode = request.queryValue(QStringLiteral("job_code")).trimmed();
    QList<seed::Lecture> matches;
    for (const seed::Lecture &lecture : seed::lectures()) {
        if (!keyword.isEmpty() && !lecture.name.contains(keyword, Qt::CaseInsensitive))
            continue;
        if (majorId != 0 && lecture.majorId != majorId)
            continue;
        if (!jobCode.isEmpty() && lecture.jobCode != jobCode)
            continue;
        matches.append(lecture);
    }
    json list = json::array();
    for (const seed::Lecture &lecture : pageOf(matches, p))
        list.push_back(lectureJson(lecture, store));
    // The total counts all matches, not the entries on this page, so a client can work out how
    // many pages there are.
    return ok(json{{"list", list}, {"total", matches.size()}, {"page", p.page}, {"pageSize", p.size}});
}

// The flag decides how an entry without a file shows its path: an empty text inside nested trees,
// null in flat lists. Top entries have a null parent_id in both.
json entryJson(const seed::DirectoryEntry &e, bool folderPathEmpty)
{
    json j = {{"id", e.id},
              {"parent_id", e.parentId ? json(*e.parentId) : json(nullptr)},
              {"level", e.level},
              {"name", toStd(e.name)}};
    if (!e.filePath.isEmpty())
        j["file_path"] = toStd(e.filePath);
    else
        j["file_path"] = folderPathEmpty ? json("") : json(nullptr);
    return j;
}

// Finds the children by scanning the whole directory for entries that name this one as parent,
// then repeats for each child. Siblings keep their seed order, and a leaf still gets an empty
// children array. Parent links must not form a loop, or the recursion would not end.
json nested(const seed::Directory &dir, const seed::DirectoryEntry &entry)
{
    json j = entryJson(entry, true);
    json children = json::array();
    for (const seed::DirectoryEntry &e : dir.entries) {
        if (e.parentId == entry.id)
            children.push_back(nested(dir, e));
    }
    j["children"] = children;
    return j;
}

// The tree as the real service sends it, in one of three forms: every entry at the
// top with parent links, top entries with nested children, or the first chapter
// nested and the rest flat.
json directoryJson(const seed::Directory &dir)
{
    json out = json::array();
    if (dir.shape == seed::TreeShape::Flat) {
        for (const seed::DirectoryEntry &e : dir.entries)
            out.push_back(entryJson(e, false));
        return out;
    }
    if (dir.shape == seed::TreeShape::Nested) {
        for (const seed::DirectoryEntry &e : dir.entries) {
            // Starts from the top entries only, because nested brings in everything below them.
            // Without the test, deeper entries would appear a second time at the top.
            if (!e.parentId)
                out.push_back(nested(dir, e));
        }
        return out;
    }
    // Mixed: entries come parents first, so one pass finds everything under the first folder.
    std::optional<int> firstFolder;
    // Holds the ids already sent within the nested chapter. Take folder 1, entry 2 under 1, entry
    // 3 under 2, folder 4 and entry 5 under 4: the set grows to 1, 2, 3, and those three go out as
    // one tree, while 4 and 5 follow as flat entries.
    QSet<int> inside;
    for (const seed::DirectoryEntry &e : dir.entries) {
        // A top entry that has a file does not qualify, so one standing before the first folder is
        // sent flat.
        if (!firstFolder && !e.parentId && e.filePath.isEmpty()) {
            firstFolder = e.id;
            inside.insert(e.id);
            out.push_back(nested(dir, e));
        } else if (e.parentId && inside.contains(*e.parentId)) {
            // Skipped in the output but remembered, so that its own children are recognised too. A
            // child listed ahead of its parent would miss this test and be sent twice.
            inside.insert(e.id);
        } else {
            out.push_back(entryJson(e, false));
        }
    }
    return out;
}

// Children are written with withChildren false, so the tree is one level deep and a sub-book has
// no "Children" key at all. Missing optional values are sent as null, not left out.
json bookJson(const seed::Book &book, bool withChildren)
{
    json j = {{"id", book.id},
              {"name", toStd(book.name)},
              {"major_name", book.majorName ? json(toStd(*book.majorName)) : json(nullptr)},
              {"questions_number", book.questionsNumber ? json(*book.questionsNumber) : json(nullptr)},
              {"teacher_file_path", book.filePath ? json(toStd(*book.filePath)) : json(nullptr)}};
    if (!withChildren)
        return j;
    // A book without sub-books may send null or an empty list, and the seed's childrenForm decides
    // which. The children list itself is read only for the List form.
    switch (book.childrenForm) {
    case seed::Book::Children::Null:
        j["Children"] = nullptr;
        break;
    case seed::Book::Children::EmptyList:
        j["Children"] = json::array();
        break;
    case seed::Book::Children::List: {
        json children = json::array();
        for (const seed::Book &child : book.children)
            children.push_back(bookJson(child, false));
        j["Children"] = children;
        break;
    }
    }
    return j;
}

HttpReply bookList(const Call &call)
{
    const Paging p = paging(call.request);
    const QString keyword = call.request.queryValue(QStringLiteral("keyword")).trimmed();
    QList<seed::Book> matches;
    for (const seed::Book &book : seed::books()) {
        bool hit = keyword.isEmpty() || book.name.contains(keyword, Qt::CaseInsensitive);
        // A match in a sub-book's name brings in its parent with all its children: "基础会计" finds
        // book 8 and sends both 801 and 802.
        for (const seed::Book &child : book.children)
            hit = hit || child.name.contains(keyword, Qt::CaseInsensitive);
        if (hit)
            matches.append(book);
    }
    json list = json::array();
    for (const seed::Book &book : pageOf(matches, p))
        list.push_back(bookJson(book, true));
    // Only top-level books are counted, as sub-books travel inside their parents.
    return ok(json{{"list", list}, {"total", matches.size()}, {"page", p.page}, {"pageSize", p.size}});
}

} // namespace

// Lists and chapter trees need a login and come in an envelope, while documents and the installer
// are served bare to anyone. Backend and store are held by reference and must outlive the service.
void registerContentRoutes(RestService &rest, Backend &backend, ObjectStore &store)
{
    const QString get = QStringLiteral("GET");
    rest.add(get, QStringLiteral("/student/lecture/lecture"), Access::Student,
             [&store](Call &call) { return lectureList(call, store); });
    rest.addPrefix(get, QStringLiteral("/admin/lecture/directory/"), Access::Student, [](Call &call) {
        bool okNumber = false;
        // The whole remainder must be a number: "7" passes, while "7a", "7/" and an empty
        // remainder are refused.
        const int id = call.rest.toInt(&okNumber);
        if (!okNumber)
            return fail(QStringLiteral("讲义编号无效：%1").arg(call.rest));
        const auto dir = seed::directoryOf(id);
        if (!dir)
            return fail(QStringLiteral("讲义不存在"));
        return ok(directoryJson(*dir));
    });
    rest.add(get, QStringLiteral("/student/book/book"), Access::Student, [](Call &call) { return bookList(call); });

    // Plain files: no envelope and no login, as from a real object store.
    rest.addPrefix(get, QStringLiteral("/oss/"), Access::Public, [&store](Call &call) {
        const auto bytes = store.document(call.rest);
        if (!bytes)
            return plainReply(404, "text/plain; charset=utf-8", "Not Found");
        return plainReply(200, "application/pdf", *bytes);
    });
    rest.addPrefix(get, QStringLiteral("/download/"), Access::Public, [&backend, &store](Call &call) {
        // The name is compared at each request, so only the installer name the backend gives at
        // that moment is served.
        if (call.rest != backend.installerFileName())
            return plainReply(404, "text/plain; charset=utf-8", "Not Found");
        return plainReply(200, "application/octet-stream", store.installer());
    });
}

} // namespace devserver
