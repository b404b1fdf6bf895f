#pragma once
// Downloads the installer into a folder with a client of its own: progress,
// cancel with a reason, and the failure texts that the update dialog turns into
// toasts. The file name comes from the address and may not leave the folder. The
// file is always a new one in a folder of its own, written as the body arrives.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

class InstallerDownload : public QObject
{
    Q_OBJECT
public:
    // A body that announces or reaches `maxBytes` ends the download.
    InstallerDownload(int receiveTimeoutMs, qint64 maxBytes, QObject *parent = nullptr);
    ~InstallerDownload() override;

    // The address as an absolute URL; throws "无效的下载链接" otherwise.
    static QUrl parseAddress(const QString &address);
    // The last segment of the URL's path, percent-decoded. Throws when the name is
    // empty or could reach outside the folder ("/", "\", ":", "..", control characters,
    // a Windows device name such as "NUL.exe", a trailing dot or space).
    static QString fileNameOf(const QUrl &url);
    // Where the installer is saved: `folder` joined with a name from fileNameOf().
    static QString targetPath(const QString &folder, const QString &name);

    // A new folder that only this user may enter, under `parent` (the temporary
    // folder), for one download. Throws "Cannot create file ..." when it cannot be made.
    static QString makePrivateFolder(const QString &parent);

    // Writes the body into `path`, which must not exist yet (nor as a link): it is
    // created here, never truncated. Piece by piece as it arrives; the first failed
    // write or a body beyond the size limit ends the transfer. Completes when the
    // reply ends with status 200; throws AppError otherwise (the file may remain:
    // the caller removes it).
    QCoro::Task<> download(QUrl url, QString path);
    // Aborts the running download; it then fails with `reason` as its text.
    void cancel(const QString &reason);
    bool isRunning() const { return m_reply; }

signals:
    // Received and total bytes, only when the total is known.
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager m_client;
    QPointer<QNetworkReply> m_reply;
    QString m_cancelReason;
    bool m_disposed = false;
    int m_receiveTimeoutMs;
    qint64 m_maxBytes;
};

// The toast for a failed download, by the first matching rule on the error's text.
QString downloadFailureToast(const QString &error);
