#include "app/app_window.h"
#include "startup.h"
#include "toolkit/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    registerAppFonts();

    AppWindow window;
    startApplication(window);
    return app.exec();
}
