#pragma once
// The update offer: download the new installer, verify and run it, then end the
// program; where the program comes as a system package, only the word that the new
// version is installed through the package source, and exit. Every way out of it
// ends the process; it cannot be dismissed.
#include "installer.h"
#include "models/version_info.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class InstallerDownload;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
struct RouteOptions;

class UpdateDialog : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateDialog(VersionInfo info, UpdateEnvironment environment = UpdateEnvironment::current(),
                          QWidget *parent = nullptr);
    ~UpdateDialog() override;

    // A modal route that neither the barrier nor escape closes.
    static RouteOptions routeOptions();
    // Opens the dialog over the current screen and waits until it is closed.
    static QCoro::Task<> open(VersionInfo info);

    bool isDownloading() const { return m_isDownloading; }
    double progress() const { return m_progress; }
    bool hasError() const { return m_hasError; }
    // Where the running or last download writes ("" before one has chosen a path).
    QString targetPath() const { return m_targetPath; }

    QCoro::Task<> _downloadAndInstall();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void build();
    void redraw();
    void cancelDownload();
    void onProgress(qint64 received, qint64 total);

    VersionInfo m_info;
    UpdateEnvironment m_env;
    InstallerDownload *m_download;
    bool m_isDownloading = false;
    double m_progress = 0;
    bool m_hasError = false;
    bool m_disposed = false;
    QString m_targetPath;

    QWidget *m_progressBox = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_error = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_start = nullptr;
};
