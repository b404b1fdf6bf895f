/*
 * Sets up the lecture controller and runs its list requests. Both search() and the pager end in
 * find(), which resets the list state, numbers the request and starts the coroutine _find. That
 * one fetches the reply, has readPage check it and publishes total, answered and lectures before
 * it ends the loading state. After each wait it compares its number with m_listRequest, so only
 * the latest request may change what is shown.
 */
#include "logic.h"

#include "api/lecture_api.h"
#include "common/student_session.h"
#include "component/pagination/logic.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/hint.h"
#include "toolkit/timings.h"

#include <QPointer>
#include <algorithm>
#include <limits>

void LectureLogic::onInit()
{
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, &LectureLogic::startForNewStudent);
    // Every row carries all eleven fields; only the name and the major have room.
    columns = {
        {QStringLiteral("ID"), QStringLiteral("id"), 0},
        {QStringLiteral("讲义名称"), QStringLiteral("name"), 160},
        {QStringLiteral("专业"), QStringLiteral("major_name"), 110},
        {QStringLiteral("岗位代码"), QStringLiteral("job_code"), 0},
        {QStringLiteral("排序"), QStringLiteral("sort"), 0},
        {QStringLiteral("创建者"), QStringLiteral("creator"), 0},
        {QStringLiteral("讲义类别"), QStringLiteral("category"), 0},
        {QStringLiteral("大小"), QStringLiteral("size"), 0},
        {QStringLiteral("页数"), QStringLiteral("pagecount"), 0},
        {QStringLiteral("状态"), QStringLiteral("status"), 0},
        {QStringLiteral("创建时间"), QStringLiteral("created_time"), 0},
    };
}

// Clears what belongs to the earlier student, then searches. The keyword must be reset before
// search(), which sends it. With currentLectureId back at "0", a tree still on its way for another
// id no longer matches in loadDirectoryTree and is dropped.
void LectureLogic::startForNewStudent()
{
    keyword = QString(QLatin1String(""));
    currentLectureId = QStringLiteral("0");
    treeError = QString(QLatin1String(""));
    m_askedKeyword.reset();
    directoryTree.clear();
    selectedNode = DirectoryNodePtr();
    selectedNodeId = 0;
    pdfUrl = QString(QLatin1String(""));
    search();
}

// An empty array is a valid page without rows; only an absent or null list gives nullopt.
std::optional<LectureListPage> LectureLogic::readPage(const json &data)
{
    const json *list = jsonMember(data, "list");
    if (!list || list->is_null())
        return std::nullopt;
    if (!list->is_array())
        throw AppError(
            QStringLiteral("member \"list\" is %1, not an array").arg(QString::fromLatin1(list->type_name())));
    LectureListPage out;
    out.rows.reserve(qsizetype(list->size()));
    for (const json &item : *list) {
        if (!item.is_object())
            throw AppError(QStringLiteral("a lecture is %1, not an object").arg(QString::fromLatin1(item.type_name())));
        out.rows << item;
    }
    // Clamped as a 64-bit value before the cast, so 3000000000 becomes 2147483647 instead of
    // wrapping, and -5 becomes 0.
    out.total = int(std::clamp<qint64>(jsonInt(data, "total", 0), 0, std::numeric_limits<int>::max()));
    return out;
}

void LectureLogic::find(int size, int pageNo)
{
    // Example: the last request was for "a", the keyword is now "b" and the pager asks for page 3;
    // page 1 is loaded. On the very first request there is nothing to compare with, and the page
    // stands.
    if (m_askedKeyword && *m_askedKeyword != keyword() && pageNo != 1) {
        pageNo = 1;
        if (auto *pager = Registry::instance().find<PaginationLogic>(PaginationLogic::kTag))
            pager->page = 1;
    }
    m_askedKeyword = keyword();
    pageSize = size;
    page = pageNo;
    lectures.clear();
    answered = false;
    isLoading = true;
    // If request 5 is still waiting when 6 starts, the answer to 5 finds m_listRequest at 6 and is
    // dropped.
    _find(size, pageNo, ++m_listRequest);
}

void LectureLogic::search()
{
    // Asking for the current page would show nothing when the matches fill fewer pages.
    if (auto *pager = Registry::instance().find<PaginationLogic>(PaginationLogic::kTag))
        pager->page = 1;
    find(pageSize(), 1);
}

QCoro::Task<> LectureLogic::_find(int size, int pageNo, quint64 request)
{
    // The controller may be destroyed during a co_await, so self is tested before any member is
    // read again.
    QPointer<LectureLogic> self(this);
    const QString failed = QStringLiteral("获取讲义列表失败: %1");
    try {
        LectureApi::Query query{{QStringLiteral("size"), QString::number(size)},
                                {QStringLiteral("page"), QString::number(pageNo)},
                                {QStringLiteral("keyword"), keyword()},
                                {QStringLiteral("major_id"), majorId()}};
        const json data = co_await LectureApi::lectureList(std::move(query));
        if (!self || request != m_listRequest)
            co_return; // a newer request owns the list now
        std::optional<LectureListPage> received = readPage(data);
        if (!received) {
            isLoading = false;
            toHint(QStringLiteral("未获取到讲义数据"));
            co_return;
        }
        total = received->total;
        // Set before isLoading falls, because the list pane reads it when it draws the table.
        answered = true;
        lectures.assign(std::move(received->rows));
        co_await sleep(timings().lectures.settleMs);
        // The pause is a second chance for a newer request to start; ending the loading state here
        // would then hide that request's spinner.
        if (!self || request != m_listRequest)
            co_return;
        isLoading = false;
    } catch (const std::exception &e) {
        if (!self || request != m_listRequest)
            co_return;
        isLoading = false;
        const QString text = failed.arg(errorText(e));
        console(text);
        toHint(text);
    }
}
