#pragma once
// The login controller: password and captcha fields, the current captcha, the
// login itself and the log-out.
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

class LoginLogic : public Controller
{
    Q_OBJECT
public:
    Observable<QString> passwordController; // text of the password field
    Observable<QString> captchaController;  // text of the captcha field
    Observable<QString> captchaImage;       // data URL or address of the captcha picture
    Observable<QString> captchaId;
    Observable<bool> loggedIn{false};
    // A line under the login button: "" for none. Set once in a run when this computer
    // has no secret service, so the student knows why the login is asked for every time.
    Observable<QString> notice{QString()};
    static inline const QString kNotRemembered =
        QStringLiteral("本机没有可用的系统密钥服务，无法记住登录，每次启动都需要重新登录");

    void onInit() override;
    // The login screen calls this when it is built: sets `notice` the first time in
    // this run that the secret service is known to be missing.
    void checkRemembering();
    QCoro::Task<> fetchCaptcha();
    QCoro::Task<> login();
    void logout();

    // Base64 decoding of the text after the last ",".
    static QByteArray base64ToImage(const QString &text);

signals:
    // After every successful login, also one that leaves `loggedIn` true (a login
    // screen pushed over the home frame by an expired login), possibly as another student.
    void loginSucceeded();
};
