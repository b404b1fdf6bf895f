#include "app/app_window.h"
#include "common/single_instance.h"
#include "deploy_settings.h"
#include "gui/first_frame.h"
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

    // Before anything is read or swept: a second copy only brings the first forward.
    SingleInstance single(SingleInstance::defaultFolder());
    if (!single.claim())
        return 0;
    setUpFontFamilies(); // the bundled faces follow the first frame

    AppWindow window;
    QObject::connect(&single, &SingleInstance::raiseRequested, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    // Later starts are heard once the window is up: listening is no part of its first frame.
    afterFirstFrame(&window, [&single] { single.listen(); });
    startApplication(window);
    return app.exec();
}
