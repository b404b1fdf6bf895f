#include "single_instance.h"

#include "toolkit/console.h"
#include "toolkit/timings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QString kLockName = QStringLiteral("running.lock");
} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one request is understood; anything else is dropped.
                if (socket->bytesAvailable() > kRaiseRequest.size() || !socket->canReadLine())
                    return;
                if (socket->readLine() == kRaiseRequest)
                    emit raiseRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString SingleInstance::socketName() const
{
#ifdef Q_OS_WIN
    // A pipe name, per folder (and so per user).
    return QStringLiteral("tessary-")
        + QString::fromLatin1(
               QCryptographicHash::hash(QDir(m_folder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
                   .toHex()
                   .left(16));
#else
    // A path inside the user's own folder: no one else can take the name first.
    return QDir(m_folder).filePath(QStringLiteral("running.socket"));
#endif
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(kLockName));
    // Stale only when its process is gone, however old: a copy may run for days.
    m_lock->setStaleLockTime(0);
    bool locked = m_lock->tryLock(0);
    qint64 pid = 0;
    QString host, app;
    if (!locked && m_lock->error() == QLockFile::LockFailedError && !m_lock->getLockInfo(&pid, &host, &app)) {
        // A lock without its owner written in: a copy that died between making the
        // file and writing it (or not yet written, if it is young).
        const QFileInfo info(QDir(m_folder).filePath(kLockName));
        if (info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnwrittenLockAgeMs) {
            m_lock->removeStaleLockFile();
            locked = m_lock->tryLock(0);
        }
    }
    if (!locked) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            console(QStringLiteral("Another copy of the program is running; it is brought to the front"));
            askRunningCopy();
            return false;
        }
        // No lock can be made (a read-only folder): the program still runs.
        console(QStringLiteral("The single-copy lock could not be made in %1").arg(QDir::toNativeSeparators(m_folder)));
        return true;
    }
    // A socket left by a crashed copy is ours to replace now that the lock is held.
    QLocalServer::removeServer(socketName());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketName()))
        console(QStringLiteral("Another start cannot bring this window forward: %1").arg(m_server.errorString()));
    return true;
}

void SingleInstance::askRunningCopy() const
{
    // Before the window exists, so it may block; the running copy reads the request
    // from its event loop, after this copy has gone.
    const int limit = timings().start.askRunningCopyMs;
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(limit))
        return;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(limit);
    socket.disconnectFromServer();
}
