#include "logic.h"

#include "app/login/logic.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/routes.h"

HeadLogic::HeadLogic() : loginLogic(Registry::instance().put<LoginLogic>()) { }

void HeadLogic::onInit()
{
    refreshUserData();
    _watchLoginLogic();
}

void HeadLogic::onClose()
{
    m_closed = true;
}

void HeadLogic::_watchLoginLogic()
{
    if (!loginLogic)
        loginLogic = Registry::instance().put<LoginLogic>();
    onChange(loginLogic->loggedIn, this, [this] { refreshUserData(); });
    // A login that leaves the flag true (after an expired one) may be another student's.
    connect(loginLogic, &LoginLogic::loginSucceeded, this, [this] { refreshUserData(); });
    // The login screen's controller goes with the login screen, right after the home
    // frame has taken it; follow the next one, or the log-out would reach nothing.
    connect(loginLogic, &QObject::destroyed, this, [this] {
        runLater(0, this, [this] {
            if (!m_closed && !loginLogic)
                _watchLoginLogic();
        });
    });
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
    if (openMenu)
        openMenu(this);
}

void HeadLogic::logout()
{
    if (!loginLogic)
        loginLogic = Registry::instance().put<LoginLogic>();
    loginLogic->logout();
    routes::replaceNamed(QStringLiteral("LoginPage"));
}
