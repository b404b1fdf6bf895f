// The anchor of the start-up figure: an empty Qt Widgets window.
//   empty_window [WIDTHxHEIGHT] [--label]
// --label adds one line of Chinese text, as the launch screen shows: what the font
// system alone costs before a first frame with text.
#include <QApplication>
#include <QLabel>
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
    if (app.arguments().contains(QStringLiteral("--label"))) {
        auto *text = new QLabel(QStringLiteral("正在启动..."), &window);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(16);
        text->setFont(font);
        text->setGeometry(0, size.height() / 2, size.width(), 40);
        text->setAlignment(Qt::AlignCenter);
    }
    window.show();
    return app.exec();
}
