// One page of a list reply's data, read by every list screen's reader: the lecture
// list, the question books and the pages of both question banks. Each reads the
// page or fails with an AppError, never anything else; what it keeps is exactly the
// elements of "list", each of a shape its screen can show without failing later;
// a total becomes a page count within the pager's range, rounded up.
#include "fuzz_env.h"

#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/note/logic.h"
#include "app/home/pages/subject_bank/ai_subject/subject_model.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/subject_model.h"
#include "component/pagination/logic.h"
#include "toolkit/app_error.h"

#include <limits>

namespace {

const QString kNoDetail;

template <typename F>
auto attempt(F read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const AppError &) {
        return std::nullopt;
    } catch (const std::exception &e) {
        fuzzenv::fail("a reader threw something other than an AppError", QString::fromUtf8(e.what()));
    }
}

bool absentOrNull(const json *j)
{
    return !j || j->is_null();
}

// An integer member as the readers take it: absent or null as 0; nothing when it
// is of another type or beyond 64 bits.
std::optional<qint64> integerOf(const json &object, const char *key)
{
    const json *j = jsonMember(object, key);
    if (absentOrNull(j))
        return 0;
    if (j->is_number_unsigned())
        return j->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())
            ? std::optional<qint64>(qint64(j->get<std::uint64_t>()))
            : std::nullopt;
    if (j->is_number_integer())
        return j->get<qint64>();
    return std::nullopt;
}

bool stringOrNull(const json &object, const char *key)
{
    const json *j = jsonMember(object, key);
    return absentOrNull(j) || j->is_string();
}

// The pages `total` records fill, `size` to a page: rounded up, 0 for none, and
// at most the largest page number a pager holds.
void checkPages(qint64 total, int size, int pages)
{
    // Rounded up without adding first, which could overflow near the largest total.
    const qint64 wanted = total <= 0 ? 0 : total / size + (total % size != 0 ? 1 : 0);
    const qint64 expected = std::min<qint64>(wanted, std::numeric_limits<int>::max());
    FUZZ_CHECK(pages == expected, QStringLiteral("%1 records of %2: %3 pages").arg(total).arg(size).arg(pages));
}

void lectures(const json &data)
{
    const auto page = attempt([&] { return LectureLogic::readPage(data); });
    const json *list = jsonMember(data, "list");
    if (absentOrNull(list)) {
        FUZZ_CHECK(page && !*page, QStringLiteral("a lecture list without \"list\" was not \"no data\""));
        return;
    }
    bool objects = list->is_array();
    if (objects)
        for (const json &item : *list)
            objects = objects && item.is_object();
    const std::optional<qint64> total = integerOf(data, "total");
    FUZZ_CHECK(page.has_value() == (objects && total), jsonText(data).left(400));
    if (!page)
        return;
    FUZZ_CHECK(page->has_value(), kNoDetail);
    const LectureListPage &read = **page;
    FUZZ_CHECK(read.rows.size() == qsizetype(list->size()), QString::number(read.rows.size()));
    for (qsizetype i = 0; i < read.rows.size(); ++i)
        FUZZ_CHECK(read.rows.at(i) == list->at(size_t(i)), QString::number(i));
    FUZZ_CHECK(read.total == std::clamp<qint64>(*total, 0, std::numeric_limits<int>::max()),
               QString::number(read.total));
    checkPages(read.total, 15, PaginationLogic::pagesFor(read.total, 15));
}

bool showableBook(const json &book, bool withChildren)
{
    if (!book.is_object() || !stringOrNull(book, "name") || !stringOrNull(book, "major_name")
        || !stringOrNull(book, "teacher_file_path"))
        return false;
    const json *children = jsonMember(book, "Children");
    if (!withChildren || absentOrNull(children))
        return true;
    if (!children->is_array())
        return false;
    for (const json &child : *children)
        if (!showableBook(child, false))
            return false;
    return true;
}

void books(const json &data)
{
    const auto read = attempt([&] { return NoteLogic::readBooks(data); });
    const json *list = jsonMember(data, "list");
    if (absentOrNull(list)) {
        FUZZ_CHECK(read && !*read, QStringLiteral("a book list without \"list\" changed the books"));
        return;
    }
    bool showable = list->is_array();
    if (showable)
        for (const json &book : *list)
            showable = showable && showableBook(book, true);
    FUZZ_CHECK(read.has_value() == showable, jsonText(data).left(400));
    if (!read)
        return;
    FUZZ_CHECK(read->has_value() && (*read)->size() == qsizetype(list->size()), kNoDetail);
    // What the screen does with a kept book never fails: its id, its rows, a tap.
    for (qsizetype i = 0; i < (*read)->size(); ++i) {
        const json &book = (*read)->at(i);
        FUZZ_CHECK(book == list->at(size_t(i)), QString::number(i));
        NoteLogic::idOf(book);
        QList<json> shown = NoteLogic::childrenOf(book);
        shown.prepend(book);
        for (const json &entry : std::as_const(shown)) {
            try {
                jsonOptString(entry, "teacher_file_path");
                jsonOptString(entry, "name");
            } catch (const AppError &e) {
                fuzzenv::fail("a kept book fails on the screen", errorText(e));
            }
        }
    }
}

void banks(const json &data)
{
    const auto total = attempt([&] { return subject_bank::pageTotal(data); });
    if (data.is_null()) {
        FUZZ_CHECK(total && !*total, QStringLiteral("null data read as a page"));
        return;
    }
    const std::optional<qint64> expected = data.is_object() ? integerOf(data, "total") : std::nullopt;
    FUZZ_CHECK(total.has_value() == expected.has_value(), jsonText(data).left(400));
    if (!total)
        return;
    FUZZ_CHECK(total->has_value() && **total == *expected, kNoDetail);
    checkPages(**total, 20, SelfResearchLogic::pageCount(**total, 20));

    const auto rated = attempt([&] { return subject_bank::pageRecords<self_research::SubjectModel>(data); });
    const auto generated = attempt([&] { return subject_bank::pageRecords<ai_subject::SubjectModel>(data); });
    const json *list = jsonMember(data, "list");
    if (absentOrNull(list)) {
        FUZZ_CHECK(rated && !*rated && generated && !*generated, kNoDetail);
        return;
    }
    // The rated bank's records hold all the shared members and one more.
    FUZZ_CHECK(!rated || generated, jsonText(*list).left(400));
    if (rated)
        FUZZ_CHECK(rated->has_value() && (*rated)->size() == qsizetype(list->size()), kNoDetail);
    if (generated) {
        FUZZ_CHECK(generated->has_value() && (*generated)->size() == qsizetype(list->size()), kNoDetail);
        for (qsizetype i = 0; i < (*generated)->size(); ++i)
            FUZZ_CHECK((*generated)->at(i).id == integerOf(list->at(size_t(i)), "id"), QString::number(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto reply = parseJson(fuzzenv::bytes(data, size));
    if (!reply)
        return 0;
    lectures(*reply);
    books(*reply);
    banks(*reply);
    return 0;
}
