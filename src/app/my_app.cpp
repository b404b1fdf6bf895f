#include "my_app.h"

#include "gui/navigator.h"

// Screens of the route table; each screen's own module provides its builder.
void registerAppRoutes();

void MyApp::registerRoutes()
{
    registerAppRoutes();
}

void MyApp::run()
{
    registerRoutes();
    Navigator::instance().replaceNamed(QStringLiteral("LaunchPage"));
}
