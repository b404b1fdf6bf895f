/*
 * Supplies the update dialog's platform services: a signature verifier, a runner for the installer
 * and the process exit, gathered in `UpdateEnvironment`. Outside Windows the verifier refuses
 * every file and the runner is a plain QProcess.
 */
#include "installer.h"

#include "deploy_settings.h"
#include "toolkit/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <qcoro/qcoroprocess.h>

QCoro::Task<> ProcessInstallerRunner::run(QString path)
{
    QProcess process;
    QStringList arguments = m_launcher;
    arguments << path;
    // The first entry becomes the program: a launcher of {"/bin/sh"} with "/tmp/a" runs /bin/sh
    // with the argument "/tmp/a", while an empty launcher runs "/tmp/a" itself.
    const QString program = arguments.takeFirst();
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const bool started = co_await qCoro(process).start();
    if (!started)
        throw AppError(QStringLiteral("无法启动安装程序：%1").arg(process.errorString()));
    // An installer may take as long as the student needs: no time limit.
    co_await qCoro(process).waitForFinished(-1);
}

#ifndef Q_OS_WIN
namespace {

class UnsupportedVerifier : public InstallerVerifier
{
public:
    void verify(const QString &) override
    {
        throw AppError(QStringLiteral("无法验证安装程序的签名：此系统不支持安装程序签名验证，已停止安装"));
    }
};

} // namespace

std::unique_ptr<InstallerVerifier> platformInstallerVerifier(const QString &)
{
    return std::make_unique<UnsupportedVerifier>();
}

std::unique_ptr<InstallerRunner> platformInstallerRunner()
{
    return std::make_unique<ProcessInstallerRunner>();
}
#endif

UpdateEnvironment UpdateEnvironment::platform()
{
    UpdateEnvironment env;
    env.verifier = platformInstallerVerifier(QString::fromUtf8(deploy::kInstallerPublisher));
    env.runner = platformInstallerRunner();
    // `exit` only asks the event loop to end and then returns, so the caller's remaining code
    // still runs.
    env.exitProcess = [](int code) { QCoreApplication::exit(code); };
    env.downloadFolder = QDir::tempPath();
#ifndef Q_OS_WIN
    env.systemPackages = true;
#endif
    return env;
}

UpdateEnvironment &UpdateEnvironment::current()
{
    // Built on first use and returned by reference, so a replaced member stays in force for the
    // rest of the process.
    static UpdateEnvironment env = platform();
    return env;
}
