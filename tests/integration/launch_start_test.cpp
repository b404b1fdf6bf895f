// The start-up sequence against the development backend: what comes before the
// launch screen's first frame.
#include "app/launch/view.h"
#include "common/app_data.h"
#include "common/secret_store.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "startup.h"
#include "support/backend_fixture.h"
#include "support/test_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The in-memory store, noting each read in a shared log.
class LoggingBackend : public MemoryBackend
{
public:
    // The log is borrowed and must outlive this backend, which the secret store owns once it is
    // set.
    explicit LoggingBackend(QStringList *log) : m_log(log) { }
    // Not a coroutine itself, so the note is made at the moment of the call, before the task runs.
    // The key is logged before it is moved away.
    QCoro::Task<SecretResult> read(QString key) override
    {
        *m_log << QStringLiteral("read ") + key;
        return MemoryBackend::read(std::move(key));
    }

private:
    QStringList *m_log;
};

// Notes the launch screen's paint events in the same log.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QStringList *log) : m_log(log) { }

protected:
    // The cast limits the log to the launch page itself, leaving out paint events of its child
    // widgets. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<LaunchPage *>(watched))
            *m_log << QStringLiteral("paint");
        return false;
    }

private:
    QStringList *m_log;
};

class StartupTest : public BackendFixture
{
protected:
    // Outlives the screens, which may still read secrets while they are torn down.
    QStringList log;

    // The order matters: the base tears down first while the log is still there, then the store
    // drops the backend that points into this fixture's log.
    void TearDown() override
    {
        BackendFixture::TearDown();
        SecretStore::instance().setBackend(std::make_unique<MemoryBackend>());
    }
};

} // namespace

TEST_F(StartupTest, TheLaunchScreenIsPaintedBeforeTheKeyringIsAskedAndTheEntriesStillLoad)
{
    SecretStore::instance().setBackend(std::make_unique<LoggingBackend>(&log));
    PaintLog paints(&log);
    // On the application object the filter sees events for all its objects, so it can be in place
    // before the window exists and miss no early paint.
    qApp->installEventFilter(&paints);
    window = std::make_unique<AppWindow>();
    startApplication(*window);
    // Waiting for the login entry shows that the reads do happen; only then does the order in the
    // log mean anything.
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("read ") + LoginData::kSecretKey); }, 10000));
    qApp->removeEventFilter(&paints);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("paint")) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("read cachedK2"))) << log.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, APlainCopyThatACrashedRunLeftIsGoneOnceTheProgramHasStarted)
{
    QTemporaryDir documents;
    PdfFileCache::setDocumentsFolder(documents.path());
    const QString left = QDir(documents.path()).filePath(QStringLiteral("pdf_decrypted/aHR0cDovL3gvYS5wZGY=.pdf"));
    const QString sealed = QDir(documents.path()).filePath(QStringLiteral("pdf_cache/aHR0cDovL3gvYS5wZGY=.encrypted"));
    // Both copies get the same content, so only their folder and name can decide which one is
    // removed.
    for (const QString &path : {left, sealed}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF left by a crash");
    }
    window = std::make_unique<AppWindow>();
    startApplication(*window);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(left); }, 10000)) << "the plain copy was not swept";
    EXPECT_TRUE(QFile::exists(sealed)) << "the encrypted copy is the lasting cache";
    // The setting outlasts this test, while the temporary folder is deleted at its end.
    PdfFileCache::setDocumentsFolder({});
}
