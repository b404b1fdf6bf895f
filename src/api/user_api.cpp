/*
 * Requests a captcha, logs the student in and checks the current token, leaving all failures to
 * the caller without logging.
 */
#include "user_api.h"

#include "common/http_util.h"
#include "toolkit/app_error.h"

QCoro::Task<json> UserApi::captcha()
{
    co_return co_await HttpUtil::instance().post(QStringLiteral("/base/captcha"));
}

QCoro::Task<json> UserApi::login(json params)
{
    for (const char *key : {"password", "captcha", "captchaId"}) {
        const json *value = jsonMember(params, key);
        // Absent and null are refused alike, but an empty string passes. Members outside this list
        // are forwarded unchecked.
        if (!value || value->is_null())
            throw AppError(QStringLiteral("Missing required field: %1").arg(QString::fromLatin1(key)));
    }
    co_return co_await HttpUtil::instance().post(QStringLiteral("/base/student/login"), std::move(params));
}

QCoro::Task<json> UserApi::userInfo()
{
    co_return co_await HttpUtil::instance().get(QStringLiteral("/jwt/valid_user"));
}
