/*
 * Queries the question bank and sends ratings to it. The AI list runs under the caller's own
 * timeout and lets exceptions through unlogged, whereas the other requests log a failure before
 * rethrowing it. Numeric arguments become text in query parameters but stay numbers in the
 * rating's JSON body.
 */
#include "subject_api.h"

#include "common/http_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

QCoro::Task<json> SubjectApi::getAISubjectList(int page, int pageSize, int type, int timeoutMs)
{
    HttpUtil::Params params{{QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("pageSize"), QString::number(pageSize)},
                            {QStringLiteral("type"), QString::number(type)}};
    co_return co_await HttpUtil::instance().get(QStringLiteral("/student/subject/ai"), std::move(params), timeoutMs);
}

QCoro::Task<json> SubjectApi::getSubjectCategories()
{
    try {
        co_return co_await HttpUtil::instance().get(QStringLiteral("/student/subject/categories"));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error getting subject categories: %1").arg(errorText(e)));
        throw;
    }
}

// Page comes before category and both are integers, so the compiler accepts them in either order.
// Check the order at each call.
QCoro::Task<json> SubjectApi::getSubjectList(int page, qint64 category, int pageSize)
{
    try {
        HttpUtil::Params params{{QStringLiteral("subject_category"), QString::number(category)},
                                {QStringLiteral("page"), QString::number(page)},
                                {QStringLiteral("pageSize"), QString::number(pageSize)}};
        co_return co_await HttpUtil::instance().get(QStringLiteral("/student/subject/list"), std::move(params));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error getting subject list: %1").arg(errorText(e)));
        throw;
    }
}

// The rating comes first and the subject id second. The rating's range is not checked here.
QCoro::Task<json> SubjectApi::rateSubject(int rating, qint64 id)
{
    try {
        // A brace list of pairs that start with strings becomes a JSON object: rating 4 for
        // subject 17 gives {"subject_id": 17, "rating": 4}.
        json body = {{"subject_id", id}, {"rating", rating}};
        co_return co_await HttpUtil::instance().post(QStringLiteral("/student/subject/rate"), std::move(body));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error rating subject: %1").arg(errorText(e)));
        throw;
    }
}
