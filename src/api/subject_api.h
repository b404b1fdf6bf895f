#pragma once
#include "common/json.h"

#include <qcoro/qcorotask.h>

// Question bank endpoints. Each yields the envelope's data or fails.
class SubjectApi
{
public:
    // GET /student/subject/ai within `timeoutMs` (the caller's, from `timings()`). No
    // logging of its own: the caller retries and reports.
    static QCoro::Task<json> getAISubjectList(int page, int pageSize, int type, int timeoutMs);
    // GET /student/subject/categories: the category codes.
    static QCoro::Task<json> getSubjectCategories();
    // GET /student/subject/list: one page of a category.
    static QCoro::Task<json> getSubjectList(int page, qint64 category, int pageSize = 20);
    // POST /student/subject/rate.
    static QCoro::Task<json> rateSubject(int rating, qint64 id);
};
