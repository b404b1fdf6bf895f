/*
 * Requests pages of lectures and the directory of a single lecture. The list takes its filters
 * through BookApi's clean-up, while the directory id travels in the path. Both log a failure and
 * rethrow it.
 */
#include "lecture_api.h"

#include "book_api.h"
#include "common/http_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QUrl>

QCoro::Task<json> LectureApi::lectureList(Query query)
{
    try {
        // The three filters are sent even when empty. Page and size fall back to 1 and 15 only
        // when their keys are absent.
        HttpUtil::Params params{
            {QStringLiteral("page"), query.value(QStringLiteral("page"), QStringLiteral("1"))},
            {QStringLiteral("pageSize"), query.value(QStringLiteral("size"), QStringLiteral("15"))},
            {QStringLiteral("keyword"), BookApi::handleNullOrEmpty(query, QStringLiteral("keyword"))},
            {QStringLiteral("major_id"), BookApi::handleNullOrEmpty(query, QStringLiteral("major_id"))},
            {QStringLiteral("job_code"), BookApi::handleNullOrEmpty(query, QStringLiteral("job_code"))}};
        co_return co_await HttpUtil::instance().get(QStringLiteral("/student/lecture/lecture"), std::move(params));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in getLectureList: %1").arg(errorText(e)));
        throw;
    }
}

QCoro::Task<json> LectureApi::getLectureDirectoryTree(QString id)
{
    try {
        // The id is one path segment: anything that is not a plain character is escaped.
        const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(id));
        // An id of "a/b" has become "a%2Fb" by now, so its slash cannot start another path
        // segment.
        co_return co_await HttpUtil::instance().get(QStringLiteral("/admin/lecture/directory/") + segment);
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in getLectureDirectoryTree: %1").arg(errorText(e)));
        throw;
    }
}
