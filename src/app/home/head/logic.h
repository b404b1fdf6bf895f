#pragma once
// The head menu's controller: the greeting from the login record and the log-out.
#include "common/app_data.h"
#include "toolkit/registry.h"

#include <QPointer>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class LoginLogic;

class HeadLogic : public Controller
{
    Q_OBJECT
public:
    HeadLogic();
    // The registry's login controller. When the route that registered it goes (the
    // login screen after a login), the one registered next takes its place.
    QPointer<LoginLogic> loginLogic;
    std::optional<LoginData> loginData; // absent until read, and after a failed read

    void onInit() override;
    void onClose() override;
    QCoro::Task<> refreshUserData();
    // Opens the head menu over the current screen: a dialog with a clear barrier,
    // the menu 55 from the top and 10 from the right of the window.
    void clickHeadImage();
    void logout();

    static inline const QString kMenuRoute = QStringLiteral("HeadMenu");
    // Opens the menu's route; set by the app at start-up (a controller builds no widgets).
    static inline std::function<void(HeadLogic *)> openMenu;

signals:
    void userDataChanged();

private:
    QCoro::Task<> _loadUserData();
    void _watchLoginLogic();
    bool m_closed = false;
};
