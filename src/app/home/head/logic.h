#pragma once
// The head menu's controller: the greeting from the login record and the log-out.
#include "common/app_data.h"
#include "toolkit/registry.h"

#include <optional>

#include <qcoro/qcorotask.h>

class LoginLogic;

class HeadLogic : public Controller
{
    Q_OBJECT
public:
    HeadLogic();
    LoginLogic *loginLogic = nullptr;
    std::optional<LoginData> loginData; // absent until read, and after a failed read

    void onInit() override;
    QCoro::Task<> refreshUserData();
    // Opens the head menu over the current screen.
    void clickHeadImage();
    void logout();

signals:
    void userDataChanged();

private:
    QCoro::Task<> _loadUserData();
};
