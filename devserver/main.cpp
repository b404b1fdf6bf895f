// tessary-devserver: the development backend on loopback, for the run command and
// for a person driving a live interview from the teacher console.
#include "dev_server.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

namespace {

// The AI bank takes a moment to "think", so the waiting view shows in the client.
constexpr int kAiThinkingMs = 1200;

quint16 portOption(const QCommandLineParser &parser, const QString &name)
{
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "tessary-devserver: --%s needs a port number from 1 to 65535\n", qPrintable(name));
        std::exit(2);
    }
    return quint16(port);
}

} // namespace

int main(int argc, char **argv)
{
    // Captchas and documents are drawn with QPainter, which needs a GUI application
    // but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tessary-devserver"));
    qSetMessagePattern(QStringLiteral("%{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Development backend of the Tessary student client (loopback only)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("REST and object-store port."), QStringLiteral("port"),
                      QStringLiteral("8790")});
    parser.addOption({QStringLiteral("ws-port"), QStringLiteral("Dialogue channel port."), QStringLiteral("port"),
                      QStringLiteral("8791")});
    parser.addOption({QStringLiteral("log-requests"), QStringLiteral("Print one line per REST request.")});
    parser.process(app);

    devserver::DevServer server;
    server.setAiDelayMs(kAiThinkingMs);
    server.setLogRequests(parser.isSet(QStringLiteral("log-requests")));
    if (!server.start(portOption(parser, QStringLiteral("port")), portOption(parser, QStringLiteral("ws-port")))) {
        std::fprintf(stderr, "tessary-devserver: cannot listen on 127.0.0.1:%s / %s (port in use?)\n",
                     qPrintable(parser.value(QStringLiteral("port"))),
                     qPrintable(parser.value(QStringLiteral("ws-port"))));
        return 1;
    }
    const devserver::SeededStudent student = devserver::DevServer::students().constFirst();
    // One line when ready: where the service is, where the teacher console is, and how to log in.
    std::printf("%s\n",
                qPrintable(QStringLiteral(
                               "开发后端已就绪：%1（对话通道端口 %2）· 教师控制台 %3 · 登录密码 %4（%5，验证码见图片）")
                               .arg(server.origin())
                               .arg(server.wsPort())
                               .arg(server.teacherUrl(), student.password, student.userName)));
    std::fflush(stdout);
    return app.exec();
}
