#pragma once
// Faults against the in-process development backend, with a check that what the
// client keeps between runs (the login record and its token, the K2 cache, the
// document copies) is still what it was after each one.
#include "common/secret_store.h"
#include "support/backend_fixture.h"
#include "support/heartbeat.h"
#include "support/qstring_print.h"
#include "support/test_util.h"
#include "toolkit/timings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <ostream>

// What survives a restart of the client, read from the stores themselves (the
// keyring behind the secret store, the preference store, the documents folder).
struct KeptState
{
    std::optional<QString> loginRecord; // preference "student_data"
    std::optional<QString> token;       // keyring entry of the login token
    std::optional<QString> cachedK2;    // keyring entry "cachedK2"
    std::optional<QString> legacyK2;    // preference "cachedK2" of older clients
    std::optional<qint64> k2Expiry;     // preference "k2CacheExpirationTimestamp"
    QMap<QString, QByteArray> copies;   // document copies: relative path → SHA-256

    bool operator==(const KeptState &) const = default;
};
void PrintTo(const KeptState &state, std::ostream *os);

class HardeningTest : public BackendFixture
{
public:
    // Table-driven cases reach the fixture from their own functions.
    using BackendFixture::loginDirectly;
    using BackendFixture::openApp;
    using BackendFixture::server;
    using BackendFixture::toasts;
    using BackendFixture::topRoute;

    // Short enough that a request the backend holds back ends the test quickly,
    // long enough that a loaded machine does not time out a normal one.
    static constexpr int kShortTimeoutMs = 800;
    static constexpr int kHeldBackMs = 3000;
    static constexpr int kExpiredLoginMs = 60;

    void SetUp() override;
    void TearDown() override;

    KeptState kept() const;
    // Logs in by HTTP, caches K2 as a first decryption would, and opens the program,
    // which goes to the home frame. Returns the token.
    QString startLoggedIn();
    // Makes the cached K2 stale (its expiry one second ago), as after a week away.
    void makeK2Stale();
    // The documents folder the viewer keeps its copies in (a scratch folder).
    static QString documentsFolder();
    // For tests that joined an interview: the dialogue channel and the countdown
    // go back to a fresh start (after TearDown).
    static void resetInterview();

    TimingsOverride timing;           // short delays for the test; the real ones come back after it
    MemoryBackend *keyring = nullptr; // owned by the secret store

private:
    QTemporaryDir m_documents;
};
