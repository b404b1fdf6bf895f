#pragma once
#include "common/json.h"

#include <qcoro/qcorotask.h>

// The published client version.
class VersionApi
{
public:
    // GET /admin/config/version?app=student; the data must be a JSON object.
    static QCoro::Task<json> checkVersion();
};
