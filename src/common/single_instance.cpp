#include "single_instance.h"

#include "toolkit/console.h"
#include "toolkit/timings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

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
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
#endif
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

int SingleInstance::takeLock()
{
    const QString path = QDir(m_folder).filePath(kLockName);
#ifdef Q_OS_UNIX
    m_lockFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return -1;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        return 1;
    const bool held = errno == EWOULDBLOCK;
    ::close(m_lockFd);
    m_lockFd = -1;
    return held ? 0 : -1;
#else
    m_lockFile = std::make_unique<QLockFile>(path);
    // Stale only when its process is gone, however old: a copy may run for days.
    m_lockFile->setStaleLockTime(0);
    if (m_lockFile->tryLock(0))
        return 1;
    return m_lockFile->error() == QLockFile::LockFailedError ? 0 : -1;
#endif
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    const int lock = takeLock();
    if (lock == 0) {
        console(QStringLiteral("Another copy of the program is running; it is brought to the front"));
        askRunningCopy();
        return false;
    }
    if (lock < 0) {
        // No lock can be made (a read-only folder): the program still runs.
        console(QStringLiteral("The single-copy lock could not be made in %1").arg(QDir::toNativeSeparators(m_folder)));
        return true;
    }
    m_claimed = true;
    return true;
}

void SingleInstance::listen()
{
    if (!m_claimed || m_server.isListening())
        return;
    // A socket left by a crashed copy is ours to replace now that the lock is held.
    QLocalServer::removeServer(socketName());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketName()))
        console(QStringLiteral("Another start cannot bring this window forward: %1").arg(m_server.errorString()));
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
