// The named screens that lower layers open by name (the HTTP client pushes the
// login screen on an expired login, the launch screen replaces itself).
#include "app/my_app.h"

#include "app/home/view.h"
#include "app/launch/view.h"
#include "app/login/view.h"
#include "gui/navigator.h"

void registerAppRoutes()
{
    auto &nav = Navigator::instance();
    nav.registerNamed(QStringLiteral("LaunchPage"), [] { return new LaunchPage; });
    nav.registerNamed(QStringLiteral("HomePage"), [] { return new HomePage; });
    nav.registerNamed(QStringLiteral("LoginPage"), [] { return new LoginPage; });
}
