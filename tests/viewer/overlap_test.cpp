// Loads that overlap: quick URL changes end on the latest URL, and loads of one URL
// never write its files twice at once.
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_load.h"
#include "gui/navigator.h"
#include "viewer_fixture.h"
#include <QDir>

#include <QCoreApplication>
#include <QFile>
#include <optional>

using namespace viewer_test;

TEST_F(ViewerTest, QuickUrlChangesEndOnTheLatestUrl)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1), c = lectureDocument(1, 2);
    // Earlier answers come later, so every older load ends after the newer ones.
    const struct
    {
        const char *what;
        QList<int> delays;    // of a, b, c
        QStringList sequence; // paths set one after the other, without waiting
    } cases[] = {
        {"a, b, c with the later answering first", {300, 150, 0}, {a.path, b.path, c.path}},
        {"a, b, then a again", {0, 250, 0}, {a.path, b.path, a.path}},
        {"b, then empty", {0, 200, 0}, {b.path, QStringLiteral("")}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        const QStringList paths{a.path, b.path, c.path};
        for (int i = 0; i < 3; ++i)
            server.injectFault(serverPath(paths[i]), {.delayMs = test.delays[i]});
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        int documentsLoaded = 0;
        QObject::connect(viewer, &CommonPdfViewer::documentLoaded, viewer, [&] { ++documentsLoaded; });
        for (const QString &path : test.sequence)
            source = path.isEmpty() ? path : urlOf(path);
        ASSERT_TRUE(waitIdle(viewer));
        const int shownNow = test.sequence.last().isEmpty() ? 0 : 1;
        EXPECT_TRUE(expectQuiet(
            "an overtaken load's document or a dialog",
            [&] { return documentsLoaded > shownNow || !dialogText().isEmpty(); }, 50));

        const QString last = test.sequence.last();
        if (last.isEmpty()) {
            EXPECT_TRUE(viewer->currentUrl().isNull());
            EXPECT_EQ(documentsLoaded, 0);
        } else {
            EXPECT_EQ(viewer->currentUrl(), urlOf(last));
            EXPECT_EQ(viewer->pdfPath(), plainCopy(urlOf(last)));
            EXPECT_TRUE(viewer->isDocumentLoaded());
            EXPECT_EQ(documentsLoaded, 1) << "an overtaken load put its document on show";
        }
        EXPECT_FALSE(viewer->isLoading.get());
        EXPECT_TRUE(dialogText().isEmpty());
        popRoute();
        ASSERT_TRUE(waitLoadsEnded());
        for (const QString &path : paths)
            PdfFileCache::removeCopies(urlOf(path));
        server.clearFaults();
    }
}

// A document left while it downloads is no longer wanted: its transfer stops, its
// half-written files go, and nobody is told (no dialog for what the reader left).
TEST_F(ViewerTest, AnOvertakenDownloadIsCancelledQuietlyAndLeavesNoFiles)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1);
    devserver::Fault stall;
    stall.stallAt = 4096; // part of the body is written to the temporary files
    server.injectFault(serverPath(a.path), stall);
    ConsoleCapture console;
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(a.path);
    ASSERT_TRUE(waitUntil([&] { return viewer->downloadProgress.get() > 0; }, "the first body's bytes"));
    url = urlOf(b.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    ASSERT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }, "the left download to stop"));
    EXPECT_EQ(viewer->currentUrl(), urlOf(b.path));
    EXPECT_TRUE(dialogText().isEmpty());
    EXPECT_EQ(console.matching(QStringLiteral("下载已取消")).size(), 1);
    const QDir folder(documents.path());
    QStringList kept{folder.relativeFilePath(encryptedCopy(urlOf(b.path))),
                     folder.relativeFilePath(plainCopy(urlOf(b.path)))};
    kept.sort();
    EXPECT_EQ(cacheFiles(), kept) << "nothing of the left document stays, not even a partial file";
    EXPECT_EQ(requestsFor(a.path), 1);
}

// A download that fails after a later document overtook it shows no dialog.
TEST_F(ViewerTest, AnOvertakenLoadThatFailsShowsNoDialog)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1);
    // A second viewer still wants the first document, so its download runs on and fails.
    Observable<QString> other;
    pushViewerPage(other);
    server.injectFault(serverPath(a.path), {.delayMs = 150, .httpStatus = 404});
    ConsoleCapture console;
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(a.path);
    other = urlOf(a.path);
    url = urlOf(b.path);
    ASSERT_TRUE(waitUntil([&] { return console.matching(QStringLiteral("HTTP 404")).size() == 2; },
                          "both viewers' lines for the failed first document"));
    ASSERT_TRUE(waitIdle(viewer));
    EXPECT_EQ(viewer->currentUrl(), urlOf(b.path));
    int dialogs = 0;
    for (; Navigator::instance().topName() == QStringLiteral("PdfErrorDialog"); ++dialogs)
        Navigator::instance().pop();
    EXPECT_EQ(dialogs, 1) << "only the viewer that still wanted the document tells of its failure";
}

TEST_F(ViewerTest, TwoViewersOfOneUrlShareOneDownload)
{
    const SeedDocument doc = lectureDocument();
    server.injectFault(serverPath(doc.path), {.delayMs = 100});
    Observable<QString> other;
    CommonPdfViewer *first = pushViewerPage(url);
    CommonPdfViewer *second = pushViewerPage(other);
    url = urlOf(doc.path);
    other = urlOf(doc.path);
    EXPECT_EQ(PdfLoad::runningCount(), 1);
    ASSERT_TRUE(waitDocumentShown(first, url));
    ASSERT_TRUE(waitDocumentShown(second, other));
    EXPECT_EQ(requestsFor(doc.path), 1);
    EXPECT_EQ(cacheFiles().size(), 2);
}

TEST_F(ViewerTest, ASharedLoadThatFailsReachesEveryViewer)
{
    const SeedDocument doc = lectureDocument();
    server.injectFault(serverPath(doc.path), {.delayMs = 80, .httpStatus = 500});
    Observable<QString> other;
    CommonPdfViewer *first = pushViewerPage(url);
    CommonPdfViewer *second = pushViewerPage(other);
    url = urlOf(doc.path);
    other = urlOf(doc.path);
    ASSERT_TRUE(waitIdle(first));
    ASSERT_TRUE(waitIdle(second));
    EXPECT_EQ(requestsFor(doc.path), 1);
    int dialogs = 0;
    for (const QString &name : Navigator::instance().routeNames())
        dialogs += name == QStringLiteral("PdfErrorDialog");
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(first->currentUrl().isNull());
    EXPECT_TRUE(second->currentUrl().isNull());
}

TEST_F(ViewerTest, AViewerClosedDuringItsLoadLeavesTheOtherViewerServed)
{
    const SeedDocument doc = lectureDocument();
    server.injectFault(serverPath(doc.path), {.delayMs = 100});
    Observable<QString> other;
    CommonPdfViewer *first = pushViewerPage(url);
    QPointer<CommonPdfViewer> second = pushViewerPage(other);
    other = urlOf(doc.path);
    url = urlOf(doc.path);
    popRoute(); // the second one goes while the download runs
    ASSERT_TRUE(second.isNull());
    ASSERT_TRUE(waitDocumentShown(first, url));
    EXPECT_TRUE(QFile::exists(first->pdfPath()));
}

TEST_F(ViewerTest, AWaiterResumesWhenDeletionsAreFlushedAsTheLoadEnds)
{
    // The end of a load posts the resumptions of those awaiting it. A flush of
    // deferred deletions right then (as a test's teardown does) must not drop them.
    const SeedDocument doc = lectureDocument();
    server.injectFault(serverPath(doc.path), {.delayMs = 50});
    PdfLoad *load = PdfLoad::start(urlOf(doc.path));
    int flushes = 0;
    // Connected before the waiter: of the calls the end posts, this one runs first.
    QObject::connect(
        load, &PdfLoad::finished, load,
        [&] {
            ++flushes;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        Qt::QueuedConnection);
    std::optional<QString> path;
    auto waiter = [&]() -> QCoro::Task<> { path = co_await load->result(); };
    waiter();
    ASSERT_TRUE(waitUntil([&] { return flushes == 1; }));
    ASSERT_TRUE(waitUntil([&] { return path.has_value(); }, 2000)) << "the waiter was left suspended";
    EXPECT_EQ(*path, plainCopy(urlOf(doc.path)));
}
