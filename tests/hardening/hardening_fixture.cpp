/*
 * Sets up and takes down the state a fault test runs against, and photographs what the client
 * keeps so two moments can be compared. SetUp gives each test a scratch documents folder, an
 * in-memory keyring and short delays; TearDown runs the base clean-up first, then waits for
 * document loads before it lets go of the folder. A test normally calls startLoggedIn, takes one
 * snapshot with kept, causes its fault and compares a second snapshot with the first. The
 * snapshots read process-wide singletons, so whatever one test leaves in them is visible to the
 * next.
 */
#include "hardening_fixture.h"

#include "../support/steady.h"
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/settings/view.h"
#include "common/app_data.h"
#include "common/encr_util.h"
#include "common/preference_store.h"
#include "common/websocket_service.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "gui/toast.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace {

// The quotes keep a stored empty text apart from an absent one: `token=""` against `token=none`.
void printOptional(std::ostream *os, const char *name, const std::optional<QString> &value)
{
    *os << name << '=' << (value ? '"' + value->toStdString() + '"' : std::string("none")) << ' ';
}

} // namespace

void PrintTo(const KeptState &state, std::ostream *os)
{
    *os << "{ ";
    printOptional(os, "record", state.loginRecord);
    printOptional(os, "token", state.token);
    printOptional(os, "cachedK2", state.cachedK2);
    printOptional(os, "legacyK2", state.legacyK2);
    *os << "k2Expiry=" << (state.k2Expiry ? std::to_string(*state.k2Expiry) : std::string("none")) << ' ';
    *os << "copies=[";
    // Eight hex digits are enough to tell copies apart in a failure message; equality still
    // compares the whole digest.
    for (auto it = state.copies.begin(); it != state.copies.end(); ++it)
        *os << it.key().toStdString() << ':' << it.value().left(8).toStdString() << ' ';
    *os << "] }";
}

void HardeningTest::SetUp()
{
    ASSERT_TRUE(m_documents.isValid());
    PdfFileCache::setDocumentsFolder(m_documents.path());
    BackendFixture::SetUp();
    auto backend = std::make_unique<MemoryBackend>();
    // Taken before the move, which leaves `backend` null. The pointer is good only while this
    // backend stays installed, so kept() must not be called after a test installs another one.
    keyring = backend.get();
    SecretStore::instance().setBackend(std::move(backend));
    PreferenceStore::instance().remove(EncryptionUtil::kCachedK2Key);
    PreferenceStore::instance().remove(EncryptionUtil::kExpiryKey);

    timing->http.expiredLoginMs = kExpiredLoginMs;
    timing->aiBank.retryDelayMs = 20;
}

void HardeningTest::TearDown()
{
    BackendFixture::TearDown();
    // Objects released with deleteLater are destroyed here instead of at some later turn of the
    // event loop, possibly inside the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No document load may outlive its test (it would write into the next one's folder).
    EXPECT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }, 10000));
    PdfFileCache::setDocumentsFolder({});
    Toast::instance().closeAll();
}

void HardeningTest::resetInterview()
{
    // Widgets and logic already queued for deletion go first, while the two singletons they may
    // still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WebSocketService::resetInstance();
    Countdown::resetInstance();
}

QString HardeningTest::documentsFolder()
{
    return PdfFileCache::documentsFolder();
}

KeptState HardeningTest::kept() const
{
    KeptState state;
    const PreferenceStore &prefs = PreferenceStore::instance();
    state.loginRecord = prefs.getString(LoginData::kPreferenceKey);
    // Asking contains() first keeps a missing entry (nullopt) apart from an entry that holds an
    // empty text.
    if (keyring->entries.contains(LoginData::kSecretKey))
        state.token = keyring->entries.value(LoginData::kSecretKey);
    if (keyring->entries.contains(EncryptionUtil::kCachedK2Key))
        state.cachedK2 = keyring->entries.value(EncryptionUtil::kCachedK2Key);
    state.legacyK2 = prefs.getString(EncryptionUtil::kCachedK2Key);
    state.k2Expiry = prefs.getInt(EncryptionUtil::kExpiryKey);
    const QString cache = documentsFolder() + QStringLiteral("/pdf_cache");
    // A folder that does not exist yet yields no files, so `copies` is simply empty before the
    // first document is stored.
    QDirIterator files(cache, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.copies.insert(QDir(cache).relativeFilePath(path),
                                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return state;
}

QString HardeningTest::startLoggedIn()
{
    const QString token = loginDirectly();
    run(EncryptionUtil::instance().getK2());
    openApp();
    EXPECT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 10000));
    // The settings page, when the frame has shown it, stores the work content it
    // fetches, which renews the record: let that happen before anything is compared.
    const auto settingsLoading = [] {
        // With no settings page, or one that has no state yet, this answers false and the wait
        // ends at once.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *page = qobject_cast<SettingsPage *>(widget); page && page->hasState() && page->isLoading())
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return !settingsLoading(); }, "the settings page's work content"));
    // Waits on the whole snapshot, since a late write to any of the stores would otherwise look
    // like damage done by the fault under test.
    EXPECT_TRUE(waitSteadyValue<KeptState>([this] { return kept(); }, 150, "what the client keeps to settle", 10000));
    toasts.clear();
    return token;
}

void HardeningTest::makeK2Stale()
{
    // Only the expiry moves; the K2 entry itself stays in the keyring, so it is stale and not
    // missing.
    PreferenceStore::instance().setInt(EncryptionUtil::kExpiryKey, QDateTime::currentMSecsSinceEpoch() - 1000);
}
