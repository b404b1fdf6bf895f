#pragma once
// The real keyring under a service name of this test process's own: the test
// programs run in parallel in one keyring session and must not share entries.
#include "common/secret_store.h"
#include "test_util.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

inline std::unique_ptr<KeychainBackend> ownKeychain(int jobTimeoutMs)
{
    return std::make_unique<KeychainBackend>(jobTimeoutMs,
                                             QStringLiteral("tessary-test-%1").arg(QCoreApplication::applicationPid()));
}

// Waits until the keyring itself holds `value` under `key` (no value: no entry), read
// through `keyring` past any store's mirror: the store changes its mirror at once and
// writes the keyring in the background.
inline WaitResult waitKeyringHolds(KeychainBackend &keyring, const QString &key, const std::optional<QString> &value,
                                   std::string_view what, std::source_location where = std::source_location::current())
{
    return waitUntil(
        [&] {
            const SecretResult stored = run(keyring.read(key));
            return stored.answered && stored.value == value;
        },
        what, kWaitMs, where);
}
