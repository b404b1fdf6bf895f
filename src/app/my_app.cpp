#include "my_app.h"

#include "gui/navigator.h"

void MyApp::registerRoutes()
{
    registerAppRoutes();
}

void MyApp::run()
{
    registerRoutes();
    Navigator::instance().replaceNamed(QStringLiteral("LaunchPage"));
}
