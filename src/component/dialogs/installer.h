#pragma once
// What the update dialog needs from the platform once an installer is on disk:
// a check of its code signature, a way to run it and wait, and the process exit.
// Each is replaceable, so tests run a harmless program and never end the process.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class InstallerVerifier
{
public:
    virtual ~InstallerVerifier() = default;
    // Throws AppError (with a message for the student) unless the file carries a
    // valid signature of the expected publisher.
    virtual void verify(const QString &path) = 0;
};

class InstallerRunner
{
public:
    virtual ~InstallerRunner() = default;
    // Runs the program without arguments and completes when it has exited.
    // Throws AppError when it cannot be started.
    virtual QCoro::Task<> run(QString path) = 0;
};

// Runs the file through QProcess. `launcher` (empty by default) is put in front of
// the file, e.g. {"/bin/sh"} to run a script.
class ProcessInstallerRunner : public InstallerRunner
{
public:
    explicit ProcessInstallerRunner(QStringList launcher = {}) : m_launcher(std::move(launcher)) { }
    QCoro::Task<> run(QString path) override;

private:
    QStringList m_launcher;
};

// The platform's verifier: Authenticode and the publisher name on Windows; where no
// such check exists, one that refuses every file.
std::unique_ptr<InstallerVerifier> platformInstallerVerifier(const QString &publisher);
// The platform's runner: on Windows through the shell (the installer may ask for
// elevation, which a plain process start cannot grant); elsewhere a QProcess.
std::unique_ptr<InstallerRunner> platformInstallerRunner();

// No installer is this large: a body that announces or reaches it is refused.
constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;

struct UpdateEnvironment
{
    std::shared_ptr<InstallerVerifier> verifier;
    std::shared_ptr<InstallerRunner> runner;
    std::function<void(int)> exitProcess;
    QString downloadFolder;             // the temporary folder
    int receiveTimeoutMs = 1800 * 1000; // the download's receive limit
    qint64 maxInstallerBytes = kMaxInstallerBytes;
    int finishDelayMs = 2000; // toast shown before the process ends
    // The program comes as a system package (Linux): a new version is installed through
    // the system's package source, so the dialog only says so and offers exit. The
    // Windows installer is never downloaded there (no signature check could pass it).
    bool systemPackages = false;

    // The real environment: the platform verifier for the deployment's publisher, a
    // QProcess runner, QCoreApplication::exit and the system's temporary folder.
    static UpdateEnvironment platform();
    // What new update dialogs use (the platform one unless a test set another).
    static UpdateEnvironment &current();
};
