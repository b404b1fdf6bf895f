// The login screen read by a real AT-SPI client: the program's window on an X
// screen, its accessible tree listed by python3-pyatspi (login_tree.py), which
// finds the password and captcha fields, the captcha picture and "登入" with their
// roles and Chinese names.
#include "support/backend_fixture.h"
#include "support/test_util.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

// Debian's interpreter, where python3-pyatspi installs; another on PATH lacks it.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

bool pyatspiInstalled()
{
    QProcess probe;
    probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

class AtspiLoginTest : public BackendFixture
{ };

} // namespace

TEST_F(AtspiLoginTest, AScreenReaderFindsTheLoginControlsWithTheirRolesAndNames)
{
    if (!pyatspiInstalled())
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it): the AT-SPI check did not run";
    // What the check needs besides the package, each a fault of the set-up, not a skip.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "AT-SPI is spoken by the xcb platform only: run this program through tests/atspi/run-with-atspi";
    ASSERT_FALSE(qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) << "no D-Bus session for the accessibility bus";

    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The client asks over D-Bus while this loop answers: run it beside the loop.
    QProcess client;
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(python(),
                 {QStringLiteral(TESSARY_ATSPI_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                  QStringLiteral("40")});
    ASSERT_TRUE(client.waitForStarted(10000)) << client.errorString().toStdString();
    const bool ended =
        waitUntil([&] { return client.state() == QProcess::NotRunning; }, "the AT-SPI client's check", 60000);
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    const QString err = QString::fromUtf8(client.readAllStandardError());
    if (!ended)
        client.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0) << "tree:\n" << out.toStdString() << "\n" << err.toStdString();
    // The tree really came from this window: its title is on it.
    EXPECT_TRUE(out.contains(QStringLiteral("\"澄枫教育学生端\""))) << out.toStdString();
}
