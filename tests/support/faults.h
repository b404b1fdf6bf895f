#pragma once
// Scripted answers of the development backend shared by the feature tests.
#include "common/json.h"
#include "devserver/dev_server.h"

// An envelope that carries `data` as its data, for the next `times` requests.
inline devserver::Fault dataFault(const json &data, int times = 1)
{
    devserver::Fault fault;
    fault.data = data;
    fault.times = times;
    return fault;
}

// An error envelope {"code": code, "msg": msg}.
inline devserver::Fault errorFault(int code, const QString &msg)
{
    devserver::Fault fault;
    fault.code = code;
    fault.msg = msg;
    return fault;
}

// A reply of this HTTP status.
inline devserver::Fault statusFault(int status)
{
    devserver::Fault fault;
    fault.httpStatus = status;
    return fault;
}

// The connection closed without an answer, `times` times.
inline devserver::Fault droppedFault(int times = 1)
{
    devserver::Fault fault;
    fault.dropConnection = true;
    fault.times = times;
    return fault;
}
