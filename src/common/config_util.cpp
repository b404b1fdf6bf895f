/*
 * Keeps the service addresses in static strings shared by the whole program: the origin comes from
 * the deployment settings, the others from a request that is repeated while a needed one is still
 * empty. A failed fetch is logged and swallowed, so code that awaits an ensure method may still
 * find empty addresses.
 */
#include "config_util.h"

#include "config_proto.h"
#include "config_requests.h"
#include "deploy_settings.h"
#include "json.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

void ConfigUtil::loadDeploymentSettings()
{
    if (fullUrl.isEmpty())
        fullUrl = QString::fromUtf8(deploy::kBackendOrigin);
}

QCoro::Task<> ConfigUtil::ensureObjectStore()
{
    if (ossUrl.isEmpty())
        co_await initialize();
}

QCoro::Task<> ConfigUtil::ensureDialogue()
{
    // One missing half is enough for a full fetch, which can also replace ossUrl.
    if (wsUrl.isEmpty() || wsPort.isEmpty())
        co_await initialize();
}

void applyConfigProto(const json &reply)
{
    // Each value is assigned as soon as it is read: a later failure keeps the
    // earlier assignments.
    if (reply.is_null())
        return;
    if (const auto v = jsonOptString(reply, "oss_url"))
        ConfigUtil::ossUrl = *v;
    if (const auto v = jsonOptString(reply, "ws_url"))
        ConfigUtil::wsUrl = *v;
    if (const auto v = jsonOptString(reply, "ws_port"))
        ConfigUtil::wsPort = *v;
}

QCoro::Task<> ConfigUtil::initialize()
{
    try {
        if (!ConfigRequests::settings)
            throw AppError(QStringLiteral("No settings request is installed"));
        const json reply = co_await ConfigRequests::settings();
        applyConfigProto(reply);
    } catch (const std::exception &e) {
        console(QStringLiteral("Failed to fetch ossUrl from server: %1").arg(errorText(e)));
    }
}
