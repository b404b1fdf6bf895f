#pragma once
#include "common/json.h"

#include <qcoro/qcorotask.h>

// Configuration endpoints of the service.
class ConfigApi
{
public:
    // GET /admin/config/config/proto: object-store prefix, dialogue address and port.
    static QCoro::Task<json> configProto();
    // GET /admin/config/config/encr: the server key piece under "server_key".
    static QCoro::Task<json> configEncr();
    // GET /admin/config/config/user_guide: {"user_guide": address of the online guide}.
    static QCoro::Task<json> configUserGuide();
};
