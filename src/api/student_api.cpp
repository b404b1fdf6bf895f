/*
 * Pulls questionnaire questions with retries, submits answers after a local check, and reads or
 * updates the student's own data. Only the pull is repeated; the other requests log their first
 * failure and rethrow it.
 */
#include "student_api.h"

#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

QCoro::Task<json> StudentApi::questionPull(HttpUtil::Params params)
{
    // The loop ends by returning a reply or by rethrowing. With three attempts, failures 1 and 2
    // each pause and go round again, and failure 3 leaves with its own exception.
    for (int attempt = 1;; ++attempt) {
        // Carries the exception out of the handler, because C++ does not allow co_await inside a
        // catch block and the retry has to pause.
        std::exception_ptr error;
        try {
            // Passed without std::move, since a later attempt needs the same parameters.
            co_return co_await HttpUtil::instance().get(QStringLiteral("/student/psyc/pull"), params);
        } catch (...) {
            error = std::current_exception();
        }
        if (attempt < kPullAttempts) {
            co_await sleep(timings().tools.pullRetryDelayMs);
            console(QStringLiteral("Attempt %1 failed, retrying...").arg(attempt));
            continue;
        }
        console(QStringLiteral("All attempts failed: %1").arg(errorText(error)));
        console(QStringLiteral("Error in studentList: %1").arg(errorText(error)));
        std::rethrow_exception(error);
    }
}

QCoro::Task<json> StudentApi::submit(json params)
{
    try {
        // Checked inside the try so that a refused submission is logged too. An empty answer
        // string passes.
        for (const char *key : {"question_id", "answer"}) {
            const json *value = jsonMember(params, key);
            if (!value || value->is_null())
                throw AppError(QStringLiteral("Missing required field: %1").arg(QString::fromLatin1(key)));
        }
        co_return co_await HttpUtil::instance().post(QStringLiteral("/student/psyc/submit"), std::move(params));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in psyc submit: %1").arg(errorText(e)));
        throw;
    }
}

QCoro::Task<json> StudentApi::getStudentInfo()
{
    try {
        co_return co_await HttpUtil::instance().get(QStringLiteral("/student/info"));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error getting student info: %1").arg(errorText(e)));
        throw;
    }
}

QCoro::Task<json> StudentApi::updateWorkContent(QString text)
{
    try {
        json body = json::object();
        body["work_content"] = sstr(text);
        co_return co_await HttpUtil::instance().post(QStringLiteral("/student/update_work_content"), std::move(body));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error updating work content: %1").arg(errorText(e)));
        throw;
    }
}
