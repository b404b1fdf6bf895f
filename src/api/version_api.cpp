/*
 * Fetches the published version for the "student" app and throws unless the data is an object, so
 * callers can look up members directly.
 */
#include "version_api.h"

#include "common/http_util.h"
#include "toolkit/app_error.h"

QCoro::Task<json> VersionApi::checkVersion()
{
    HttpUtil::Params query;
    query.emplace_back(QStringLiteral("app"), QStringLiteral("student"));
    json data = co_await HttpUtil::instance().get(QStringLiteral("/admin/config/version"), std::move(query));
    if (!data.is_object())
        throw AppError(QStringLiteral("version reply is not an object"));
    co_return data;
}
