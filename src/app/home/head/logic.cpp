#include "logic.h"

#include "app/login/logic.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/navigator.h"

#include <QPointer>

HeadLogic::HeadLogic() : loginLogic(Registry::instance().put<LoginLogic>()) {}

void HeadLogic::onInit()
{
    _loadUserData();
    onChange(loginLogic->loggedIn, this, [this] { refreshUserData(); });
}

QCoro::Task<> HeadLogic::_loadUserData()
{
    QPointer<HeadLogic> self(this);
    try {
        const LoginData record = co_await LoginData::read();
        if (self)
            loginData = record;
    } catch (const std::exception &e) {
        console(QStringLiteral("Failed to load user data: %1").arg(errorText(e)));
        if (self)
            loginData.reset();
    }
}

QCoro::Task<> HeadLogic::refreshUserData()
{
    QPointer<HeadLogic> self(this);
    co_await _loadUserData();
    if (self)
        emit userDataChanged();
}

void HeadLogic::clickHeadImage()
{
    // The menu itself arrives with the home frame's header.
}

void HeadLogic::logout()
{
    loginLogic->logout();
    Navigator::instance().replaceNamed(QStringLiteral("LoginPage"));
}
