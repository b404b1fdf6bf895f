#pragma once
#include "common/json.h"

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

// Lecture endpoints. Each yields the envelope's data or fails.
class LectureApi
{
public:
    using Query = QMap<QString, QString>;

    // GET /student/lecture/lecture: one page of lectures, {"list": [...], "total": n}.
    // Reads "page", "size", "keyword", "major_id" and "job_code" from the query.
    static QCoro::Task<json> lectureList(Query query);
    // GET /admin/lecture/directory/{id}: the lecture's chapter entries (an array).
    static QCoro::Task<json> getLectureDirectoryTree(QString id);
};
