// Windows: Authenticode verification with the signer's name, and a runner that
// starts the installer through the shell so that it may ask for elevation.
#include <QtGlobal>

#ifdef Q_OS_WIN
#include "installer.h"
#include "toolkit/app_error.h"
#include "toolkit/delay.h"

#include <QDir>
#include <QPointer>

// clang-format off
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
#include <shellapi.h>
// clang-format on

namespace {

// How often the runner looks whether the installer has exited.
constexpr int kExitPollMs = 250;

// Accepts a file in two stages: Windows must find its Authenticode signature valid, and the
// signing certificate's display name must then equal the expected publisher. A good signature from
// another publisher is therefore refused as well.
class AuthenticodeVerifier : public InstallerVerifier
{
public:
    explicit AuthenticodeVerifier(QString publisher) : m_publisher(std::move(publisher)) { }

    void verify(const QString &path) override
    {
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        WINTRUST_FILE_INFO fileInfo{};
        fileInfo.cbStruct = sizeof(fileInfo);
        fileInfo.pcwszFilePath = file.c_str();

        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        WINTRUST_DATA data{};
        data.cbStruct = sizeof(data);
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &fileInfo;
        // VERIFY leaves state data allocated behind hWVTStateData. The signer is read from it
        // below, and the CLOSE call then releases it.
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        data.dwProvFlags = WTD_SAFER_FLAG | WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;

        // INVALID_HANDLE_VALUE in place of a window tells WinVerifyTrust that no user is there to
        // interact with.
        const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        QString signer;
        if (status == ERROR_SUCCESS) {
            CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(data.hWVTStateData);
            CRYPT_PROVIDER_SGNR *sgnr = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
            // Element 0 of the chain is the signer's own certificate; later ones lead up to the
            // root. If any link here is missing, signer stays empty and does not match a non-empty
            // publisher.
            if (sgnr && sgnr->csCertChain > 0 && sgnr->pasCertChain && sgnr->pasCertChain[0].pCert) {
                wchar_t name[512] = {};
                CertGetNameStringW(sgnr->pasCertChain[0].pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
                signer = QString::fromWCharArray(name);
            }
        }
        // Runs after a failed check too, and before either throw, so no path leaves the state data
        // open. The pointers read above die here; signer is already a copy.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

        // The cast to quint32 keeps a negative status readable: -2146762496 is shown as
        // 0x800b0100.
        if (status != ERROR_SUCCESS)
            throw AppError(QStringLiteral("安装程序没有有效的数字签名（0x%1），已停止安装")
                               .arg(quint32(status), 8, 16, QLatin1Char('0')));
        if (signer != m_publisher)
            throw AppError(QStringLiteral("安装程序的签名者“%1”不是预期的发布者，已停止安装").arg(signer));
    }

private:
    QString m_publisher;
};

class ShellInstallerRunner : public InstallerRunner
{
public:
    QCoro::Task<> run(QString path) override
    {
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // NOCLOSEPROCESS asks for the process handle that the wait below needs.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteExW(&info))
            throw AppError(QStringLiteral("无法启动安装程序（错误 %1）").arg(quint32(GetLastError())));
        // The shell can succeed without starting a new process; there is then nothing to wait for,
        // and the task completes at once.
        if (!info.hProcess)
            co_return;
        // Poll on the event loop: the window stays responsive while the installer runs.
        while (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            co_await sleep(kExitPollMs);
        // The handle is ours because of NOCLOSEPROCESS. The exit code is not read: completion
        // means that the wait ended, not that the installation succeeded.
        CloseHandle(info.hProcess);
    }
};

} // namespace

std::unique_ptr<InstallerVerifier> platformInstallerVerifier(const QString &publisher)
{
    return std::make_unique<AuthenticodeVerifier>(publisher);
}

std::unique_ptr<InstallerRunner> platformInstallerRunner()
{
    return std::make_unique<ShellInstallerRunner>();
}
#endif
