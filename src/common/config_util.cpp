#include "config_util.h"

#include "api/config_api.h"
#include "config_proto.h"
#include "deploy_settings.h"
#include "json.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

void ConfigUtil::loadDeploymentSettings()
{
    if (fullUrl.isEmpty())
        fullUrl = QString::fromUtf8(deploy::kBackendOrigin);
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
        const json reply = co_await ConfigApi::configProto();
        applyConfigProto(reply);
    } catch (const std::exception &e) {
        console(QStringLiteral("Failed to fetch ossUrl from server: %1").arg(errorText(e)));
    }
}
