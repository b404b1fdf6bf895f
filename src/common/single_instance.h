#pragma once
// One copy of the program per user at a time. A second copy would sweep the first
// one's working files at its start (the plain copies it is reading) and write the
// same caches. The first copy holds a lock on a file and listens on a local socket;
// a later start finds the lock held, asks the running copy to come to the front,
// and ends before it touches anything. The lock is the system's own on an open file
// (flock), so it ends with its process however that ends: a crash leaves nothing
// that blocks the next start.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

class QLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The lock and the socket live in `folder` (the user's own data folder).
    explicit SingleInstance(QString folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The program's data folder for this user (where the lock lives).
    static QString defaultFolder();

    // True when this is the only running copy (the lock is held from now on). False
    // when another copy runs: it has been asked to come to the front.
    bool claim();
    // Once claimed: listens for later starts' requests. The program does this after
    // its first frame; a start before that ends without bringing this copy forward.
    void listen();

    static inline const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

signals:
    // Another start of the program asked this copy to show itself.
    void raiseRequested();

private:
    QString socketName() const;
    void askRunningCopy() const;
    // 1: held, 0: another holds it, -1: no lock could be made.
    int takeLock();

    QString m_folder;
    int m_lockFd = -1;
    bool m_claimed = false;                // the lock is held
    std::unique_ptr<QLockFile> m_lockFile; // where no flock exists
    QLocalServer m_server;
};
