#pragma once
#include "common/json.h"

#include <qcoro/qcorotask.h>

// Login endpoints.
class UserApi
{
public:
    // POST /base/captcha: {"captchaId", "picPath"}.
    static QCoro::Task<json> captcha();
    // POST /base/student/login; fails without sending when a required member is missing.
    static QCoro::Task<json> login(json params);
    // GET /jwt/valid_user: succeeds while the token is accepted.
    static QCoro::Task<json> userInfo();
};
