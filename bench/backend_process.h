#pragma once
// The development backend in a process of its own, on free loopback ports, for the
// benchmarks that must not share their process with it; and the --runs argument.
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>

namespace bench {

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts `server` (the tessary-devserver beside this program) and returns its REST
// port, or 0 when it has not said it is up within 30 s.
inline quint16 startBackendProcess(QProcess &server)
{
    const quint16 port = freePort(), wsPort = freePort();
    server.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessary-devserver")));
    server.setArguments(
        {QStringLiteral("--port"), QString::number(port), QStringLiteral("--ws-port"), QString::number(wsPort)});
    server.start();
    return server.waitForReadyRead(30000) ? port : 0;
}

// The number after `--runs`, or `fallback`.
inline int runsArgument(const QStringList &args, int fallback)
{
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    return at >= 0 ? args.value(at + 1).toInt() : fallback;
}

} // namespace bench
