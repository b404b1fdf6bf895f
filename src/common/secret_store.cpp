/*
 * Reads, writes and removes secrets through a replaceable backend, with a mirror in memory in
 * front of it. A read is answered from the mirror when the key is known there; otherwise it goes
 * to the backend, and an answer is mirrored. Writes and removals change the mirror first, then the
 * backend. The first unanswered job marks the store unavailable, which runs the waiting callbacks
 * and keeps later calls on the mirror alone until setBackend() is called.
 */
#include "secret_store.h"

#include "toolkit/console.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

// Runs one keychain job under a time limit. A job that does not finish in time is
// left to finish (and delete itself) on its own.
QCoro::Task<SecretResult> runJob(QKeychain::Job *job, int timeoutMs)
{
    // The job must outlive its finished signal, because error() and textData() are read after the
    // wait; it is deleted by hand below.
    job->setAutoDelete(false);
    // No plain-text fallback: a missing keyring has to show up as an error.
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard(job);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    SecretResult result;
    // Also taken when the job was destroyed during the wait; its pointer must not be used then.
    if (!finished.has_value() || !guard) {
        if (guard) {
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        }
        result.error = QStringLiteral("the secret service did not answer within %1 ms").arg(timeoutMs);
        co_return result;
    }
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) {
        result.answered = true;
        if (error == QKeychain::NoError)
            if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
                result.value = read->textData();
    } else {
        result.error = job->errorString();
    }
    job->deleteLater();
    co_return result;
}

} // namespace

QCoro::Task<SecretResult> KeychainBackend::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_return co_await runJob(job, m_timeoutMs);
}

QCoro::Task<SecretResult> KeychainBackend::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_return co_await runJob(job, m_timeoutMs);
}

QCoro::Task<SecretResult> KeychainBackend::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_return co_await runJob(job, m_timeoutMs);
}

QCoro::Task<SecretResult> MemoryBackend::read(QString key)
{
    SecretResult r{true, std::nullopt, {}};
    if (entries.contains(key))
        r.value = entries.value(key);
    co_return r;
}

QCoro::Task<SecretResult> MemoryBackend::write(QString key, QString value)
{
    entries.insert(key, value);
    co_return SecretResult{true, std::nullopt, {}};
}

QCoro::Task<SecretResult> MemoryBackend::remove(QString key)
{
    entries.remove(key);
    co_return SecretResult{true, std::nullopt, {}};
}

SecretStore &SecretStore::instance()
{
    static SecretStore store;
    return store;
}

SecretStore::SecretStore() : m_backend(std::make_unique<KeychainBackend>()) { }

void SecretStore::setBackend(std::unique_ptr<SecretBackend> backend)
{
    m_backend = std::move(backend);
    m_mirror.clear();
    m_available = true;
    m_noticeTaken = false;
}

void SecretStore::markUnavailable(const QString &reason)
{
    // Several jobs can fail in one run; only the first gets past here, so the console line and the
    // callbacks come once.
    if (!m_available)
        return;
    m_available = false;
    console(
        QStringLiteral("Secret service unavailable (%1); secrets are kept in memory for this run only.").arg(reason));
    // The list is emptied before the callbacks run, so a callback cannot change the list being
    // walked.
    const auto waiting = std::exchange(m_whenUnavailable, {});
    for (const auto &[context, then] : waiting)
        if (context && then)
            then();
}

bool SecretStore::takeUnavailableNotice()
{
    if (m_available || m_noticeTaken)
        return false;
    m_noticeTaken = true;
    return true;
}

void SecretStore::whenUnavailable(QObject *context, std::function<void()> then)
{
    if (!m_available) {
        then();
        return;
    }
    m_whenUnavailable.append({QPointer<QObject>(context), std::move(then)});
}

std::optional<std::optional<QString>> SecretStore::cached(const QString &key) const
{
    // The outer nullopt means not known yet, an inner one means known to be absent.
    if (!m_mirror.contains(key))
        return std::nullopt;
    return m_mirror.value(key);
}

QCoro::Task<std::optional<QString>> SecretStore::read(QString key)
{
    if (m_mirror.contains(key))
        co_return m_mirror.value(key);
    if (!m_available)
        co_return std::nullopt;
    const SecretResult result = co_await m_backend->read(key);
    // A write or removal made while the read was under way is newer than its answer.
    if (m_mirror.contains(key))
        co_return m_mirror.value(key);
    if (!result.answered) {
        markUnavailable(result.error);
        co_return std::nullopt;
    }
    m_mirror.insert(key, result.value);
    co_return result.value;
}

QCoro::Task<> SecretStore::write(QString key, QString value)
{
    // Mirrored before the wait: a read sees the new value at once, and it stays for this run if
    // the service fails.
    m_mirror.insert(key, value);
    if (!m_available)
        co_return;
    const SecretResult result = co_await m_backend->write(key, value);
    if (!result.answered)
        markUnavailable(result.error);
}

QCoro::Task<> SecretStore::remove(QString key)
{
    // An empty entry instead of an erased one: it tells read() that the key is gone, so an older
    // value still on its way from the service is not mirrored.
    m_mirror.insert(key, std::nullopt);
    if (!m_available)
        co_return;
    const SecretResult result = co_await m_backend->remove(key);
    if (!result.answered)
        markUnavailable(result.error);
}

void SecretStore::preload(const QStringList &keys)
{
    // Each coroutine starts at the call and keeps its own copy of the key, so the list may go away
    // before the answers come.
    for (const QString &key : keys)
        read(key); // fire and forget: the answer lands in the mirror
}
