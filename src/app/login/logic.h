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

    void onInit() override;
    QCoro::Task<> fetchCaptcha();
    QCoro::Task<> login();
    void logout();

    // Base64 decoding of the text after the last ",".
    static QByteArray base64ToImage(const QString &text);
};
