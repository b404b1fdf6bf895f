#pragma once
// The service's configuration requests that this layer makes: the settings fetched
// at start-up and the encryption configuration with the server key piece. The
// endpoints sit a layer above (ConfigApi), so the app installs them at start-up;
// until then a request fails.
#include "json.h"

#include <functional>

#include <qcoro/qcorotask.h>

struct ConfigRequests
{
    using Request = std::function<QCoro::Task<json>()>;
    static inline Request settings;   // the object-store prefix, dialogue address and port
    static inline Request encryption; // {"server_key": …}
};
