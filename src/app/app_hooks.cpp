#include "app_hooks.h"

#include "api/config_api.h"
#include "common/config_requests.h"
#include "common/http_util.h"
#include "ex/ex_hint.h"
#include "toolkit/navigator.h"

void installAppHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    HttpUtil &http = HttpUtil::instance();
    QObject::connect(&http, &HttpUtil::notice, &http, [](const QString &text) { toHint(text); });
    QObject::connect(&http, &HttpUtil::loginExpired, &http,
                     [] { Navigator::instance().pushNamed(QStringLiteral("LoginPage")); });

    ConfigRequests::settings = &ConfigApi::configProto;
    ConfigRequests::encryption = &ConfigApi::configEncr;
}
