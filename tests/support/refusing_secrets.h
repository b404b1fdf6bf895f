#pragma once
// A secret service that is there but refuses every job, as on a desktop without one.
#include "common/secret_store.h"

#include <QString>
#include <optional>

class RefusingSecrets : public SecretBackend
{
public:
    explicit RefusingSecrets(QString reason = QStringLiteral("no secret service")) : m_reason(std::move(reason)) { }
    QCoro::Task<SecretResult> read(QString) override { co_return refusal(); }
    QCoro::Task<SecretResult> write(QString, QString) override { co_return refusal(); }
    QCoro::Task<SecretResult> remove(QString) override { co_return refusal(); }

private:
    SecretResult refusal() const { return {false, std::nullopt, m_reason}; }
    QString m_reason;
};
