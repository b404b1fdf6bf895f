#include "logic.h"

#include "api/user_api.h"
#include "common/app_data.h"
#include "common/secret_store.h"
#include "common/student_session.h"
#include "login_reply.h"
#include "toolkit/app_error.h"
#include "toolkit/hint.h"
#include "toolkit/routes.h"

#include <QPointer>

void LoginLogic::onInit()
{
    fetchCaptcha();
}

void LoginLogic::checkRemembering()
{
    // Once in a run: the store hands the notice out a single time.
    if (SecretStore::instance().takeUnavailableNotice())
        notice = kNotRemembered;
}

QCoro::Task<> LoginLogic::fetchCaptcha()
{
    QPointer<LoginLogic> self(this);
    try {
        const json reply = co_await UserApi::captcha();
        if (!self)
            co_return;
        const CaptchaReply captcha = CaptchaReply::fromJson(reply);
        // An empty id leaves the earlier id and picture in place, so the pair still matches.
        if (captcha.id.isEmpty()) {
            toHint(QStringLiteral("获取验证码失败"));
            co_return;
        }
        // Identifier and picture always change together, from the same reply.
        captchaId.set(captcha.id);
        captchaImage.set(captcha.picture);
    } catch (const std::exception &) {
        // A screen that is gone has no captcha to fix: a late failure tells nobody.
        if (self)
            toHint(QStringLiteral("网络异常，请重试"));
    }
}

QCoro::Task<> LoginLogic::login()
{
    if (passwordController().isEmpty()) {
        toHint(QStringLiteral("密码不能为空"));
        co_return;
    }
    if (captchaController().isEmpty()) {
        toHint(QStringLiteral("验证码不能为空"));
        co_return;
    }
    QPointer<LoginLogic> self(this);
    json params;
    params["password"] = sstr(passwordController());
    params["captcha"] = sstr(captchaController());
    params["captchaId"] = sstr(captchaId());
    QString failure;
    bool emptyToken = false;
    try {
        const json reply = co_await UserApi::login(std::move(params));
        const LoginReply answer = LoginReply::fromJson(reply);
        if (answer.token.isEmpty()) {
            emptyToken = true;
        } else {
            qint64 previousId = 0;
            std::function<void(LoginData &)> change = [&answer, &previousId](LoginData &record) {
                previousId = record.id;
                answer.applyTo(record);
            };
            co_await LoginData::easySave(std::move(change));
            if (!self)
                co_return;
            // The password is not kept once it has served; a later login screen
            // that finds this controller starts empty.
            passwordController.set(QString());
            captchaController.set(QString());
            loggedIn.set(true);
            StudentSession::instance().loggedIn(previousId, answer.id);
            if (!self)
                co_return;
            emit loginSucceeded();
            if (!self)
                co_return;
            routes::replaceNamed(QStringLiteral("HomePage"));
            co_return;
        }
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    // Every failed attempt uses up the captcha: a new one is fetched.
    captchaController.set(QString());
    fetchCaptcha();
    toHint(emptyToken ? QStringLiteral("登录失败") : QStringLiteral("登录失败：%1").arg(failure));
}

void LoginLogic::logout()
{
    // Not awaited: the fields and session are reset without waiting for the save. The id is not
    // cleared in the record, where the next login reads it as previousId.
    LoginData::easySave([](LoginData &record) {
        record.token.clear();
        record.user.clear();
    });
    passwordController.set(QString());
    captchaController.set(QString());
    loggedIn.set(false);
    StudentSession::instance().loggedOut();
}

QByteArray LoginLogic::base64ToImage(const QString &text)
{
    // Without a comma lastIndexOf() gives -1, so mid(0) keeps the whole text;
    // "data:image/png;base64,QUJD" leaves "QUJD", which decodes to "ABC".
    const QString payload = text.mid(text.lastIndexOf(QLatin1Char(',')) + 1);
    const auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}
