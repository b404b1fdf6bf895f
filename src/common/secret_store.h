#pragma once
// The protected per-user secret store: the operating system's keyring through
// QtKeychain, with a time limit on each job and an in-memory mirror so that a read
// does not cross D-Bus every time. When no secret service answers, secrets live in
// memory for this run only (one console line says so); they never fall back to
// the preference store.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

struct SecretResult
{
    bool answered = false;        // the service answered (a missing entry is an answer)
    std::optional<QString> value; // for reads
    QString error;                // why the service did not answer
};

class SecretBackend
{
public:
    virtual ~SecretBackend() = default;
    virtual QCoro::Task<SecretResult> read(QString key) = 0;
    virtual QCoro::Task<SecretResult> write(QString key, QString value) = 0;
    virtual QCoro::Task<SecretResult> remove(QString key) = 0;
};

// QtKeychain under the service name "tessary-student" (tests that share one keyring
// give each process its own name).
class KeychainBackend : public SecretBackend
{
public:
    explicit KeychainBackend(int jobTimeoutMs = 3000, QString service = QStringLiteral("tessary-student"))
        : m_timeoutMs(jobTimeoutMs), m_service(std::move(service))
    {
    }
    QCoro::Task<SecretResult> read(QString key) override;
    QCoro::Task<SecretResult> write(QString key, QString value) override;
    QCoro::Task<SecretResult> remove(QString key) override;

private:
    int m_timeoutMs;
    QString m_service;
};

// A backend that never answers: secrets stay in the mirror (tests, or a build
// without any secret service).
class MemoryBackend : public SecretBackend
{
public:
    QCoro::Task<SecretResult> read(QString key) override;
    QCoro::Task<SecretResult> write(QString key, QString value) override;
    QCoro::Task<SecretResult> remove(QString key) override;
    QHash<QString, QString> entries;
};

class SecretStore
{
public:
    static SecretStore &instance();

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<> remove(QString key);
    // Loads the given entries into the mirror without waiting for them.
    void preload(const QStringList &keys);

    // The mirror's answer without touching the service: nullopt when not yet known.
    std::optional<std::optional<QString>> cached(const QString &key) const;

    bool serviceAvailable() const { return m_available; }
    // Calls `then` (once) when the service is found missing, unless `context` is gone
    // by then. The service is probed after the first frame: a screen built before the
    // answer hears it this way.
    void whenUnavailable(QObject *context, std::function<void()> then);
    // True once after the service was found missing (the student is told once), then false.
    bool takeUnavailableNotice();
    // Replaces the backend and forgets the mirror (tests).
    void setBackend(std::unique_ptr<SecretBackend> backend);

private:
    SecretStore();
    void markUnavailable(const QString &reason);

    std::unique_ptr<SecretBackend> m_backend;
    QHash<QString, std::optional<QString>> m_mirror;
    bool m_available = true;
    bool m_noticeTaken = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_whenUnavailable;
};
