/*
 * Keeps the state of a question-book screen in observables and fills the book list from the
 * server. Each list request takes a new number, and an answer is used only while its number is
 * still the latest. A reply is checked as a whole before it replaces the list, so a failure is
 * logged and changes nothing. The selection and the document URL are set together, by tapBook and
 * by keepShowing.
 */
#include "logic.h"

#include "api/book_api.h"
#include "common/config_util.h"
#include "common/student_session.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QPointer>

namespace {

// The members the table reads must have the types it shows; checked on arrival so
// a bad answer leaves the list as it was.
void checkBook(const json &book, bool withChildren)
{
    if (!book.is_object())
        throw AppError(QStringLiteral("a book is %1, not an object").arg(QString::fromLatin1(book.type_name())));
    // The results are dropped: these calls are made for the exception they throw on a wrong type.
    jsonOptString(book, "name");
    jsonOptString(book, "major_name");
    jsonOptString(book, "teacher_file_path");
    if (!withChildren)
        return;
    const json *children = jsonMember(book, "Children");
    if (!children || children->is_null())
        return;
    if (!children->is_array())
        throw AppError(
            QStringLiteral("member \"Children\" is %1, not an array").arg(QString::fromLatin1(children->type_name())));
    // Checks one level only, the same depth the table shows.
    for (const json &child : *children)
        checkBook(child, false);
}

} // namespace

void NoteLogic::onInit()
{
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, &NoteLogic::startForNewStudent);
    fetchData();
}

std::optional<QList<json>> NoteLogic::readBooks(const json &data)
{
    const json *list = jsonMember(data, "list");
    // No list is different from an empty one: _fetch then keeps the old books, while an empty list
    // replaces them.
    if (!list || list->is_null())
        return std::nullopt;
    if (!list->is_array())
        throw AppError(
            QStringLiteral("member \"list\" is %1, not an array").arg(QString::fromLatin1(list->type_name())));
    QList<json> copy;
    copy.reserve(qsizetype(list->size()));
    for (const json &book : *list) {
        checkBook(book, true);
        copy << book;
    }
    return copy;
}

QString NoteLogic::idOf(const json &book)
{
    const json *id = jsonMember(book, "id");
    // Books without an id share this one identity, so they are selected and unfolded together.
    return id ? jsonDisplay(*id) : QStringLiteral("null");
}

QList<json> NoteLogic::childrenOf(const json &book)
{
    QList<json> out;
    const json *children = jsonMember(book, "Children");
    if (children && children->is_array())
        for (const json &child : *children)
            out << child;
    return out;
}

void NoteLogic::startForNewStudent()
{
    // Reset before fetchData, since the request takes its keyword from here.
    keyword = QString(QLatin1String(""));
    selectedIds.clear();
    expandedIds.clear();
    pdfUrl = QString(QLatin1String(""));
    fetchData();
}

void NoteLogic::fetchData()
{
    // If request 1 is answered after request 2 was started, 1 != 2 and its answer is dropped.
    _fetch(++m_request);
}

QCoro::Task<> NoteLogic::_fetch(quint64 request)
{
    // The controller can be destroyed during a wait, so self is tested after each co_await before
    // a member is touched.
    QPointer<NoteLogic> self(this);
    try {
        BookApi::Query query{{QStringLiteral("size"), QString::number(pageSize())},
                             {QStringLiteral("page"), QString::number(page())},
                             {QStringLiteral("keyword"), keyword()}};
        // The books' documents are addressed under the object store's prefix.
        co_await ConfigUtil::ensureObjectStore();
        if (!self)
            co_return;
        const json data = co_await BookApi::bookList(std::move(query));
        if (!self || request != m_request)
            co_return; // a newer search owns the list
        std::optional<QList<json>> received = readBooks(data);
        if (received) {
            answered = true;
            books.assign(std::move(*received));
        }
    } catch (const std::exception &e) {
        // fetchData doesn't wait for this task, so errors have to end here.
        console(QStringLiteral("获取题本错误: %1").arg(errorText(e)));
    }
}

void NoteLogic::search()
{
    // The unfolded books and the shown document are left alone, so they outlast a search.
    selectedIds.clear();
    fetchData();
}

void NoteLogic::selectBook(const json &book)
{
    selectedIds.assign({idOf(book)});
}

void NoteLogic::toggleExpand(const QString &id)
{
    if (expandedIds.contains(id))
        expandedIds.remove(id);
    else
        expandedIds.insert(id);
}

void NoteLogic::updatePdfUrl(QString path)
{
    // An empty path gives an empty URL, not the bare prefix. The two parts are joined as they are,
    // with no separator added.
    const QString url = path.isEmpty() ? QString(QLatin1String("")) : ConfigUtil::ossUrl + path;
    // The same document chosen again is announced again: a failed load tries once more.
    if (pdfUrl() == url && !url.isEmpty())
        pdfUrl.refresh();
    else
        pdfUrl = url;
}

void NoteLogic::tapBook(const json &book)
{
    selectBook(book);
    // A book without a document is still selected, and clears the URL.
    updatePdfUrl(jsonOptString(book, "teacher_file_path").value_or(QString()));
}

void NoteLogic::keepShowing(const QString &url)
{
    const auto documentOf = [](const json &book) {
        try {
            const QString path = jsonOptString(book, "teacher_file_path").value_or(QString());
            return path.isEmpty() ? QString() : ConfigUtil::ossUrl + path;
        } catch (const std::exception &) {
            return QString();
        }
    };
    for (const json &book : books.get()) {
        // The book comes before its sub-books, so when several share a document the first in table
        // order is selected.
        QList<json> candidates{book};
        candidates.append(childrenOf(book));
        for (const json &entry : std::as_const(candidates)) {
            if (documentOf(entry) == url) {
                selectBook(entry);
                // Assigned directly: updatePdfUrl expects a path and would announce an unchanged
                // URL again, starting another load.
                pdfUrl = url;
                return;
            }
        }
    }
    // The document's book isn't in the current list, for example after a search: nothing is
    // highlighted, but the URL still follows the viewer.
    selectedIds.assign({});
    pdfUrl = url;
}
