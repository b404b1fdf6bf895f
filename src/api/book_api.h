#pragma once
#include "common/json.h"

#include <QMap>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

// Question-book endpoints, and the query clean-up that the lecture list shares.
class BookApi
{
public:
    using Query = QMap<QString, QString>;

    // GET /student/book/book: the envelope's data ({"list": [...], ...}).
    static QCoro::Task<json> bookList(Query query);

    // "" for a missing value or the text "null"; the text itself otherwise.
    static QString handleNullOrEmpty(const std::optional<QString> &text);
    // The same for one member of a query.
    static QString handleNullOrEmpty(const Query &query, const QString &key);
};
