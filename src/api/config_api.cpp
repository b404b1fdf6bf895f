/*
 * Runs parameterless GET requests for configuration data, sharing no state and imposing no order
 * on each other. A failure is logged and rethrown, so the awaiting caller still has to handle it.
 */
#include "config_api.h"

#include "common/http_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

QCoro::Task<json> ConfigApi::configProto()
{
    try {
        co_return co_await HttpUtil::instance().get(QStringLiteral("/admin/config/config/proto"));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in configList: %1").arg(errorText(e)));
        // The bare throw passes on the original exception with its full type; throwing e would
        // slice it to std::exception.
        throw;
    }
}

QCoro::Task<json> ConfigApi::configEncr()
{
    try {
        co_return co_await HttpUtil::instance().get(QStringLiteral("/admin/config/config/encr"));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in configList: %1").arg(errorText(e)));
        throw;
    }
}

QCoro::Task<json> ConfigApi::configUserGuide()
{
    try {
        co_return co_await HttpUtil::instance().get(QStringLiteral("/admin/config/config/user_guide"));
    } catch (const std::exception &e) {
        console(QStringLiteral("Error in configList: %1").arg(errorText(e)));
        throw;
    }
}
