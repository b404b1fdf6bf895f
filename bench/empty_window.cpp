// The anchor of the start-up and memory figures: an empty Qt Widgets window.
//   empty_window [WIDTHxHEIGHT]
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QSize size(1280, 720);
    if (argc > 1) {
        const QStringList parts = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QWidget window;
    window.setObjectName(QStringLiteral("empty_window"));
    window.resize(size);
    window.show();
    return app.exec();
}
