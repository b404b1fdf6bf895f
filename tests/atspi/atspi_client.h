#pragma once
// Runs the AT-SPI client (screen_tree.py, python3-pyatspi) against this program
// while the event loop answers its questions over D-Bus.
#include "support/backend_fixture.h"
#include "support/test_util.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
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

// The backend fixture of the AT-SPI checks: skipped without pyatspi, failed when the
// program's bridge is not on the bus.
class AtspiFixture : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (!pyatspiInstalled())
            GTEST_SKIP()
                << "python3-pyatspi is not installed (scripts/setup installs it): the AT-SPI check did not run";
        ASSERT_TRUE(readyForAtspi());
    }
};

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

// A screen reader's view of the events the program sends (screen_tree.py's
// "events"): started before the actions, finished after them. Its lines read
// "event-type<TAB>role<TAB>name<TAB>detail1".
class BusEventListener
{
public:
    explicit BusEventListener(QWidget *window) : m_window(window)
    {
        m_client.start(python(),
                       {QStringLiteral(TESSARY_ATSPI_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                        QStringLiteral("60"), QStringLiteral("events"), QLatin1String(kSentinel)});
    }
    ~BusEventListener()
    {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(5000);
        }
    }
    BusEventListener(const BusEventListener &) = delete;
    BusEventListener &operator=(const BusEventListener &) = delete;

    // True once the listener listens.
    bool started()
    {
        return waitUntil(
                   [&] {
                       m_out += QString::fromUtf8(m_client.readAllStandardOutput());
                       return m_out.contains(QStringLiteral("listening\n")) || m_client.state() == QProcess::NotRunning;
                   },
                   "the AT-SPI listener", 20000)
            && m_out.contains(QStringLiteral("listening\n"));
    }
    // Waits until the listener has printed a line containing `text` (what came
    // so far); for an object that must still be there when it is asked about.
    bool heard(const QString &text)
    {
        return waitUntil(
            [&] {
                m_out += QString::fromUtf8(m_client.readAllStandardOutput());
                return m_out.contains(text);
            },
            "the listener to hear it", 20000);
    }
    // Ends the listening with an object renamed to the sentinel (it comes after
    // everything sent before it, on the same connection) and returns the events.
    QStringList finish()
    {
        auto *sentinel = new QWidget(m_window);
        sentinel->setGeometry(0, 0, 1, 1);
        sentinel->show();
        sentinel->setAccessibleName(QLatin1String(kSentinel));
        const bool ended =
            waitUntil([&] { return m_client.state() == QProcess::NotRunning; }, "the listener to end", 30000);
        delete sentinel;
        m_out += QString::fromUtf8(m_client.readAllStandardOutput());
        QStringList lines = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(QStringLiteral("listening"));
        if (!ended)
            lines << QStringLiteral("(the listener did not end: %1)")
                         .arg(QString::fromUtf8(m_client.readAllStandardError()));
        return lines;
    }

private:
    static constexpr char kSentinel[] = "tessary-events-end";
    QWidget *m_window;
    QProcess m_client;
    QString m_out;
};

// The lines of `lines` of event `type` whose source has `role` (any role when
// empty), as "name:detail1".
inline QStringList eventsOf(const QStringList &lines, const QString &type, const QString &role)
{
    QStringList found;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 4 && parts.at(0) == type && (role.isEmpty() || parts.at(1) == role))
            found << parts.at(2) + QLatin1Char(':') + parts.at(3);
    }
    return found;
}

} // namespace atspi_test
