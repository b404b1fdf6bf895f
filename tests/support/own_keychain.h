#pragma once
// The real keyring under a service name of this test process's own: the test
// programs run in parallel in one keyring session and must not share entries.
#include "common/secret_store.h"

#include <QCoreApplication>
#include <memory>

inline std::unique_ptr<KeychainBackend> ownKeychain(int jobTimeoutMs)
{
    return std::make_unique<KeychainBackend>(jobTimeoutMs,
                                             QStringLiteral("tessary-test-%1").arg(QCoreApplication::applicationPid()));
}
