/*
 * Sends the paged question-book request and turns absent or "null" query text into an empty
 * string. A failed request is logged and thrown on to the awaiting caller.
 */
#include "book_api.h"

#include "common/http_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

QString BookApi::handleNullOrEmpty(const std::optional<QString> &text)
{
    // The comparison is exact and case-sensitive, so "NULL" or " null" passes through unchanged.
    if (!text || *text == QLatin1String("null"))
        return QString(QLatin1String(""));
    return *text;
}

QString BookApi::handleNullOrEmpty(const Query &query, const QString &key)
{
    const auto it = query.constFind(key);
    return handleNullOrEmpty(it == query.constEnd() ? std::nullopt : std::optional<QString>(*it));
}

QCoro::Task<json> BookApi::bookList(Query query)
{
    try {
        // The page size is read from "size" but sent as "pageSize". The defaults apply only when a
        // key is absent.
        HttpUtil::Params params{{QStringLiteral("page"), query.value(QStringLiteral("page"), QStringLiteral("1"))},
                                {QStringLiteral("pageSize"), query.value(QStringLiteral("size"), QStringLiteral("15"))},
                                {QStringLiteral("keyword"), handleNullOrEmpty(query, QStringLiteral("keyword"))}};
        co_return co_await HttpUtil::instance().get(QStringLiteral("/student/book/book"), std::move(params));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in bookList: %1").arg(errorText(e)));
        throw;
    }
}
