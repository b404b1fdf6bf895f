#pragma once
// Runs the AT-SPI client (screen_tree.py, python3-pyatspi) against this program
// while the event loop answers its questions over D-Bus.
#include "support/test_util.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace atspi_test {

// Debian's interpreter, where python3-pyatspi installs; another on PATH lacks it.
inline QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

inline bool pyatspiInstalled()
{
    QProcess probe;
    probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// What the set-up needs besides the package: each missing part is a fault, not a skip.
inline ::testing::AssertionResult readyForAtspi()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return ::testing::AssertionFailure()
            << "AT-SPI is spoken by the xcb platform only: run this program through tests/atspi/run-with-atspi";
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        return ::testing::AssertionFailure() << "no D-Bus session for the accessibility bus";
    return ::testing::AssertionSuccess();
}

struct ClientRun
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

// Runs the client for `screen` of screen_tree.py until it ends (it gives up
// after 40 seconds by itself).
inline ClientRun readScreen(const QString &screen)
{
    ClientRun result;
    QProcess client;
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(python(),
                 {QStringLiteral(TESSARY_ATSPI_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                  QStringLiteral("40"), screen});
    if (!client.waitForStarted(10000)) {
        result.err = client.errorString();
        return result;
    }
    result.ended =
        waitUntil([&] { return client.state() == QProcess::NotRunning; }, "the AT-SPI client's check", 60000);
    result.out = QString::fromUtf8(client.readAllStandardOutput());
    result.err = QString::fromUtf8(client.readAllStandardError());
    if (!result.ended) {
        client.kill();
        client.waitForFinished(5000);
        return result;
    }
    result.status = client.exitStatus();
    result.code = client.exitCode();
    return result;
}

} // namespace atspi_test
