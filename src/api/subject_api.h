#pragma once
#include "common/json.h"

#include <qcoro/qcorotask.h>

// Question bank endpoints. Each yields the envelope's data or fails.
class SubjectApi
{
public:
    static constexpr int kAiTimeoutMs = 180'000; // the service generates the batch on request

    // GET /student/subject/ai. No logging of its own: the caller retries and reports.
    static QCoro::Task<json> getAISubjectList(int page, int pageSize, int type, int timeoutMs = kAiTimeoutMs);
    // GET /student/subject/categories: the category codes.
    static QCoro::Task<json> getSubjectCategories();
    // GET /student/subject/list: one page of a category.
    static QCoro::Task<json> getSubjectList(int page, qint64 category, int pageSize = 20);
    // POST /student/subject/rate.
    static QCoro::Task<json> rateSubject(int rating, qint64 id);
};
