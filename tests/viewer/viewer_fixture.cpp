/*
 * Gives each viewer test its surroundings and the helpers that wait for loads, look into the cache
 * folders and close routes. SetUp starts the server and points the cache at a scratch folder
 * before a viewer can be pushed, then puts the host under the navigator. TearDown goes from the
 * inside out: routes, loads, host, folder setting. The navigator, the documents folder and the
 * count of running loads belong to the whole process, so what one test leaves in them reaches the
 * next.
 */
#include "viewer_fixture.h"
#include "../support/harness.h"

#include "common/app_data.h"
#include "common/config_util.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/pdf_load.h"
#include "gui/navigator.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <algorithm>
#include <qcoro/qcoronetworkreply.h>

namespace viewer_test {

void ViewerTest::SetUp()
{
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(documents.isValid());
    useBackend(server);
    PdfFileCache::setDocumentsFolder(documents.path());
    timing->viewer.exitRestoreMs = 20;
    timing->viewer.fullScreenJumpMs = 30;
    timing->viewer.outlineReadMs = 20;
    host = std::make_unique<QWidget>();
    host->resize(1280, 720);
    Navigator::instance().attach(host.get());
    Navigator::instance().setFadeDuration(0);
    host->show();
}

void ViewerTest::TearDown()
{
    Navigator::instance().reset();
    // Widgets released with deleteLater go here, while their host still exists; otherwise they
    // would wait for a turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No load may outlive its test (it would write into the next one's folder).
    EXPECT_TRUE(waitLoadsEnded());
    // The navigator was given a bare pointer to the host, so it lets go before the host is
    // destroyed.
    Navigator::instance().attach(nullptr);
    host.reset();
    // The scratch folder is deleted with the fixture; the process-wide setting must not go on
    // naming it.
    PdfFileCache::setDocumentsFolder({});
    pump(5); // what the closed viewers left (replies, deletions) drains away: nothing to await
}

bool ViewerTest::waitLoadsEnded()
{
    return waitUntil([] { return PdfLoad::runningCount() == 0; }, "every document load to end", 10000);
}

bool ViewerTest::waitIdle(CommonPdfViewer *viewer, int timeoutMs)
{
    // The wait turns the event loop, and the viewer may be destroyed meanwhile. The guard then
    // reads null and the condition stays false until the time-out.
    QPointer<CommonPdfViewer> guard(viewer);
    return waitUntil([&] { return guard && !guard->isLoading.get() && PdfLoad::runningCount() == 0; }, timeoutMs);
}

QString ViewerTest::plainCopy(const QString &u) const
{
    return PdfFileCache::_getDecryptedFilePath(u.trimmed());
}

QString ViewerTest::encryptedCopy(const QString &u) const
{
    return PdfFileCache::_getEncryptedFilePath(u.trimmed());
}

QStringList ViewerTest::cacheFiles() const
{
    QStringList files;
    QDirIterator it(documents.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(documents.path()).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting lets two listings be compared directly.
    files.sort();
    return files;
}

QByteArray ViewerTest::served(const QString &path)
{
    QNetworkAccessManager client;
    // The coroutine reads its captures through the lambda object, so fetch is a named local that
    // outlives the task; run returns only once the bytes are in.
    auto fetch = [&]() -> QCoro::Task<QByteArray> {
        std::unique_ptr<QNetworkReply> reply(client.get(QNetworkRequest(QUrl(urlOf(path)))));
        co_await reply.get();
        co_return reply->readAll();
    };
    const QByteArray bytes = run(fetch());
    // This empties the whole record, not just this fetch. Call served before the requests a test
    // means to count.
    server.clearRequests();
    return bytes;
}

QString ViewerTest::dialogText() const
{
    if (Navigator::instance().topName() != QStringLiteral("PdfErrorDialog"))
        return {};
    auto *text = Navigator::instance().topContent()->findChild<QLabel *>(QStringLiteral("pdf_error_text"));
    return text ? text->text() : QString();
}

void ViewerTest::closeDialogs()
{
    QList<QPointer<QWidget>> closed;
    while (Navigator::instance().topName() == QStringLiteral("PdfErrorDialog")) {
        // The pointer is taken before the pop, since afterwards topContent is another route's
        // widget.
        closed << QPointer<QWidget>(Navigator::instance().topContent());
        Navigator::instance().pop();
    }
    // Their routes go now, not on a turn of a loop the test may never run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::none_of(closed.begin(), closed.end(), [](const QPointer<QWidget> &d) { return bool(d); }))
        << "a closed error dialog outlived its route";
}

void ViewerTest::popRoute()
{
    Navigator::instance().pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump(5); // what the route held (replies, deletions) drains away: nothing to await
}

void ViewerTest::ageFile(const QString &path, double days)
{
    // ReadWrite keeps the content but creates a missing file; setFileTime needs the file open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The product is cut to whole milliseconds only after multiplying, so parts of a day count:
    // 1.5 days gives 129,600,000 ms back.
    const QDateTime when = QDateTime::currentDateTime().addMSecs(qint64(-days * 86'400'000));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

void ViewerTest::signIn(qint64 id)
{
    LoginData record;
    record.token = QStringLiteral("tok-%1").arg(id);
    record.user = QStringLiteral("学生%1").arg(id);
    record.id = id;
    record.setExpiryToTomorrow();
    run(record.save(), "the login record stored");
}

} // namespace viewer_test
