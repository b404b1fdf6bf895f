#pragma once
// The update dialog against the path-answering stub: a verifier that says yes or no,
// a harmless installer script, the process exit recorded, a private download folder.
#include "component/dialogs/installer_download.h"
#include "component/dialogs/update_dialog.h"
#include "login_fixture.h"
#include "toolkit/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

// Accepts or refuses every file, remembering what it was asked about.
class FakeVerifier : public InstallerVerifier
{
public:
    explicit FakeVerifier(bool accept) : m_accept(accept) { }
    void verify(const QString &path) override
    {
        checked << path;
        if (!m_accept)
            throw AppError(QStringLiteral("安装程序签名无效"));
    }
    QStringList checked;

private:
    bool m_accept;
};

// A harmless installer: a shell script that leaves a mark beside itself after a pause,
// so the mark proves that the program ran and was waited for.
inline const QByteArray kScript = "#!/bin/sh\nsleep 0.2\necho ran > \"$0.ran\"\n";

struct UpdateDialogTest : LoginFixture
{
    QTemporaryDir folder;
    std::shared_ptr<FakeVerifier> verifier = std::make_shared<FakeVerifier>(true);
    QList<int> exits;
    bool markerAtExit = false;
    QList<QPair<QString, Toast::Kind>> shown;

    void SetUp() override
    {
        LoginFixture::SetUp();
        timing->toast.plainMs = 50;
        QObject::connect(&Toast::instance(), &Toast::shown, &host,
                         [this](const QString &text, Toast::Kind kind) { shown << qMakePair(text, kind); });
    }

    UpdateEnvironment environment()
    {
        UpdateEnvironment env;
        env.verifier = verifier;
        env.runner = std::make_shared<ProcessInstallerRunner>(QStringList{QStringLiteral("/bin/sh")});
        env.exitProcess = [this](int code) {
            exits << code;
            markerAtExit = m_dialog && QFile::exists(m_dialog->targetPath() + QStringLiteral(".ran"));
        };
        env.downloadFolder = folder.path();
        env.finishDelayMs = 10;
        return env;
    }

    std::unique_ptr<UpdateDialog> dialogFor(const QString &address, UpdateEnvironment env)
    {
        auto dialog = std::make_unique<UpdateDialog>(VersionInfo{QStringLiteral("1.4.0"), address}, env);
        m_dialog = dialog.get();
        return dialog;
    }
    std::unique_ptr<UpdateDialog> dialogFor(const QString &address) { return dialogFor(address, environment()); }

    QString url(const QString &path) const { return server.origin() + path; }

    static QPushButton *button(UpdateDialog &d, const char *name)
    {
        return d.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    static QString text(UpdateDialog &d, const char *name)
    {
        return d.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // Everything in the download folder, folders and hidden files too.
    QStringList filesInFolder() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Starts the download with the button and waits until it has ended in the error view.
    void failThrough(UpdateDialog &d)
    {
        button(d, "update_start")->click();
        ASSERT_TRUE(waitUntil([&] { return d.hasError(); })) << "the download never reached the error view";
    }

private:
    QPointer<UpdateDialog> m_dialog;
};
