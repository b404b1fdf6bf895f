#pragma once
// The first screen: a start-up indicator while the version check and then the
// token check run; it ends in the update dialog, the home frame or the login screen.
#include "models/version_info.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class LaunchPage : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchPage(QWidget *parent = nullptr);

    QCoro::Task<> _initialize();
    QCoro::Task<> _checkForUpdates();
    QCoro::Task<> _showUpdateDialog(VersionInfo info);
    QCoro::Task<> _validateToken();
    void _navigateToHome();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
};
