#pragma once
// One copy of the program per user at a time. A second copy would sweep the first
// one's working files at its start (the plain copies it is reading) and write the
// same caches. The first copy holds a lock file and listens on a local socket; a
// later start finds the lock held, asks the running copy to come to the front, and
// ends before it touches anything. A lock left by a crash (its process is gone) is
// taken over.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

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

    // A lock file older than this with no owner in it was left half made.
    static constexpr qint64 kUnwrittenLockAgeMs = 5000;
    static inline const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

signals:
    // Another start of the program asked this copy to show itself.
    void raiseRequested();

private:
    QString socketName() const;
    void askRunningCopy() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
