// The login screen read by a real AT-SPI client: the program's window on an X
// screen, its accessible tree listed by python3-pyatspi (screen_tree.py), which
// finds the password and captcha fields, the captcha picture and "登入" with their
// roles and Chinese names.
#include "atspi_client.h"
#include "support/backend_fixture.h"
#include "support/test_util.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace atspi_test;

namespace {

class AtspiLoginTest : public BackendFixture
{ };

} // namespace

TEST_F(AtspiLoginTest, AScreenReaderFindsTheLoginControlsWithTheirRolesAndNames)
{
    if (!pyatspiInstalled())
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it): the AT-SPI check did not run";
    ASSERT_TRUE(readyForAtspi());

    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const ClientRun client = readScreen(QStringLiteral("login"));
    ASSERT_TRUE(client.ended) << client.err.toStdString();
    EXPECT_EQ(client.status, QProcess::NormalExit);
    EXPECT_EQ(client.code, 0) << "tree:\n" << client.out.toStdString() << "\n" << client.err.toStdString();
    // The tree really came from this window: its title is on it.
    EXPECT_TRUE(client.out.contains(QStringLiteral("\"澄枫教育学生端\""))) << client.out.toStdString();
}
