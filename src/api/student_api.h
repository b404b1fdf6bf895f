#pragma once
#include "common/http_util.h"
#include "common/json.h"

#include <qcoro/qcorotask.h>

// The student's own endpoints: the psychology questionnaire and the work content.
class StudentApi
{
public:
    static constexpr int kPullAttempts = 3;

    // GET /student/psyc/pull in up to three attempts; yields the reply data.
    static QCoro::Task<json> questionPull(HttpUtil::Params params);
    // POST /student/psyc/submit; fails without sending when "question_id" or
    // "answer" is missing or null.
    static QCoro::Task<json> submit(json params);

    // GET /student/info.
    static QCoro::Task<json> getStudentInfo();
    // POST /student/update_work_content with {"work_content": text}.
    static QCoro::Task<json> updateWorkContent(QString text);
};
