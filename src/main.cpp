#include "app/app_window.h"
#include "deploy_settings.h"
#include "gui/fonts.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationVersion(QString::fromUtf8(deploy::kClientVersion));
    setUpFontFamilies(); // the bundled faces follow the first frame

    AppWindow window;
    startApplication(window);
    return app.exec();
}
