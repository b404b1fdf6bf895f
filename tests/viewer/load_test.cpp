// Where a document comes from: the plain copy, the encrypted copy or the object store,
// and what a failed load leaves behind.
#include "common/encr_util.h"
#include "component/pdf_viewer/pdf_file_cache.h"
#include "component/pdf_viewer/pdf_pane_states.h"
#include "gui/navigator.h"
#include "viewer_fixture.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace viewer_test;

namespace {

// Follows a document from a change of the watched url to what the pane shows and which files
// remain. Most tests push a viewer, set its url, wait for the load to end, and then compare the
// requests the server saw, the cached copies and the visible state. The copies outlive a single
// load, and closing a viewer deletes its plain one. Tests that load the same address repeatedly
// therefore control which copies exist before each round, and clear the request log when they
// count again.
QString shownState(CommonPdfViewer *viewer)
{
    for (const char *name : {"pdf_empty", "pdf_loading", "pdf_load_failed", "pdf_document_area"}) {
        auto *w = viewer->findChild<QWidget *>(QString::fromLatin1(name));
        if (w && w->isVisible())
            return QString::fromLatin1(name);
    }
    return {};
}

// A 404 and a 500 read the same to the student; the status appears only on the console line.
const QString kServerCause = QStringLiteral("服务器暂时无法提供该文件，请稍后重试");

// Looks at all widgets of that name, because findChild would return just one of them, possibly a
// hidden one.
bool isShown(CommonPdfViewer *viewer, const char *name)
{
    for (auto *w : viewer->findChildren<QWidget *>(QString::fromLatin1(name)))
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

TEST_F(ViewerTest, FirstLoadDownloadsAndWritesBothCopies)
{
    const SeedDocument doc = lectureDocument();
    const QByteArray bytes = served(doc.path);
    CommonPdfViewer *viewer = pushViewerPage(url);
    // No url has been set yet, so nothing is loading and the empty state shows.
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_empty"));

    url = urlOf(doc.path);
    // Loading has to begin within the assignment itself. Other tests rely on this when they wait
    // for isLoading to turn false: the wait cannot end before the load has started.
    EXPECT_TRUE(viewer->isLoading.get());
    ASSERT_TRUE(waitDocumentShown(viewer, urlOf(doc.path)));

    EXPECT_EQ(requestsFor(doc.path), 1);
    const auto request = server.requests(serverPath(doc.path)).first();
    // The request to the object store carries neither the login nor the app version.
    EXPECT_FALSE(request.headers.contains(QStringLiteral("authorization")));
    EXPECT_FALSE(request.headers.contains(QStringLiteral("x-app-version")));
    EXPECT_EQ(PdfFileCache::readAll(plainCopy(url)), bytes);
    EXPECT_EQ(EncryptionUtil::decryptBytes(PdfFileCache::readAll(encryptedCopy(url))), bytes);
    EXPECT_EQ(viewer->pdfPath(), plainCopy(url));
    // Exactly the two copies: a temporary file left over from the download would make it three.
    EXPECT_EQ(cacheFiles().size(), 2) << cacheFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_document_area"));
    EXPECT_EQ(viewer->controller()->pageCount(), doc.pages);
    EXPECT_EQ(viewer->currentPage(), 1);
}

TEST_F(ViewerTest, SecondViewerOfTheSameUrlUsesThePlainCopyWithoutARequest)
{
    const SeedDocument doc = lectureDocument();
    CommonPdfViewer *first = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(first, url));

    // The first viewer stays open on purpose, since closing it would delete the plain copy that
    // the second one is to use.
    Observable<QString> other;
    CommonPdfViewer *second = pushViewerPage(other);
    other = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(second, other));
    // The count still includes the first viewer's download, so 1 means that the second viewer made
    // no request.
    EXPECT_EQ(requestsFor(doc.path), 1);
    EXPECT_EQ(second->pdfPath(), first->pdfPath());
}

TEST_F(ViewerTest, ExpiredCopiesAreReplacedFromTheNextSource)
{
    const SeedDocument doc = lectureDocument();
    const struct
    {
        const char *what;
        // False does not leave the plain copy alone: the loop then removes it. In every case the
        // plain copy is unusable, and ageEncrypted decides whether decrypting is enough or a
        // download is needed.
        bool agePlain;
        bool ageEncrypted;
        int requests; // to the object store for the second load
    } cases[] = {
        {"expired plain copy, valid encrypted copy: decrypted", true, false, 0},
        {"missing plain copy, valid encrypted copy: decrypted", false, false, 0},
        {"both expired: downloaded", true, true, 1},
    };
    Observable<QString> first;
    pushViewerPage(first);
    first = urlOf(doc.path);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(plainCopy(first)); }));
    const QByteArray bytes = PdfFileCache::readAll(plainCopy(first));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.agePlain)
            ageFile(plainCopy(first), 8);
        else
            QFile::remove(plainCopy(first));
        if (c.ageEncrypted)
            ageFile(encryptedCopy(first), 8);
        // The first load was a download, so the log is emptied to count only the requests of this
        // round.
        server.clearRequests();

        Observable<QString> again;
        // The viewers of earlier rounds are left open, because closing one would delete the plain
        // copy.
        CommonPdfViewer *viewer = pushViewerPage(again);
        again = urlOf(doc.path);
        ASSERT_TRUE(waitDocumentShown(viewer, again));
        EXPECT_EQ(requestsFor(doc.path), c.requests);
        EXPECT_EQ(PdfFileCache::readAll(plainCopy(again)), bytes);
        // Both copies must be valid again after each source. The next round relies on it, as it
        // ages or removes them anew.
        EXPECT_TRUE(PdfFileCache::_isFileValid(plainCopy(again)));
        EXPECT_TRUE(PdfFileCache::_isFileValid(encryptedCopy(again)));
    }
}

TEST_F(ViewerTest, FailedDownloadsShowTheErrorAndLeaveNothingBehind)
{
    const SeedDocument doc = lectureDocument();
    const qint64 length = served(doc.path).size();
    const struct
    {
        const char *what;
        // Fields not named in an initialiser keep their defaults, so each case breaks one thing
        // about the answer.
        devserver::Fault fault;
        QString error; // the start of the failure's text
        QString shown; // the cause the student reads
    } cases[] = {
        {"404", {.httpStatus = 404}, QStringLiteral("下载失败: HTTP 404"), kServerCause},
        {"500", {.httpStatus = 500}, QStringLiteral("下载失败: HTTP 500"), kServerCause},
        {"empty body",
         {.rawBody = QByteArray()},
         QStringLiteral("下载的文件为空"),
         QStringLiteral("服务器返回的文件为空，请稍后重试")},
        {"cut-short body",
         {.truncateAt = length / 2},
         QStringLiteral("下载不完整"),
         QStringLiteral("文件下载不完整，请重试")},
        {"dropped connection",
         {.dropConnection = true, .times = -1},
         QString(),
         QStringLiteral("网络连接失败，请检查网络后重试")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearFaults();
        server.injectFault(serverPath(doc.path), c.fault);
        ConsoleCapture console;
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        source = urlOf(doc.path);
        ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));

        // Exactly one line: a failure reported from two places would show up here as two.
        const QStringList lines = console.matching(QStringLiteral("加载 PDF 失败: "));
        ASSERT_EQ(lines.size(), 1) << console.all().toStdString();
        const QString error = lines.first().mid(QStringLiteral("加载 PDF 失败: ").size());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_EQ(dialogText(), QStringLiteral("PDF 加载失败：") + c.shown);
        // Covers partial and temporary files as well as the two copies; a partial file left behind
        // could be taken for a good copy later.
        EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(QLatin1Char(' ')).toStdString();
        // No document was shown before in this viewer, so there is no address to fall back to.
        EXPECT_TRUE(viewer->currentUrl().isNull());
        EXPECT_FALSE(viewer->isDocumentLoaded());
        EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_load_failed"));
        // The dialog is a route of its own above the viewer, so it has to go before popRoute can
        // close the viewer page.
        closeDialogs();
        popRoute();
    }

    // Nothing left over is taken for a copy: the next load downloads the whole document.
    server.clearFaults();
    server.clearRequests();
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    EXPECT_EQ(requestsFor(doc.path), 1);
    // The full length shows that none of the failed attempts left a shorter file that was then
    // reused.
    EXPECT_EQ(QFileInfo(plainCopy(url)).size(), length);
}

// The disk fills up part-way through a document that arrives in several pieces: the
// transfer ends with the failure shown, and neither copy is left, whole or in part.
TEST_F(ViewerTest, AWriteThatFailsMidDownloadEndsItAndLeavesNothingBehind)
{
    const QString path = devserver::DevServer::longDocumentPath();
    const qint64 length = served(path).size();
    // The document must be well above the 256 KiB limit set below, so that writing fails after
    // part of it has been stored and not at the first byte or never.
    ASSERT_GT(length, 600 * 1024);
    {
        // The limit holds until the end of this block; the second half of the test then writes
        // without it.
        const FileSizeLimit diskFull(256 * 1024);
        ConsoleCapture console;
        CommonPdfViewer *viewer = pushViewerPage(url);
        url = urlOf(path);
        ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));

        const QStringList lines = console.matching(QStringLiteral("加载 PDF 失败: 写入文件失败"));
        EXPECT_EQ(lines.size(), 1) << console.all().toStdString();
        EXPECT_EQ(dialogText(), QStringLiteral("PDF 加载失败：无法保存文件，请检查磁盘空间"));
        EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_load_failed"));
        // The part written before the limit was reached must be gone too.
        EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(QLatin1Char(' ')).toStdString();
        closeDialogs();
        popRoute();
    }

    // With room again, the next load writes both copies whole.
    url = QString();
    // The url was emptied first, so the new viewer starts without a document and setting the path
    // again counts as a change.
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    EXPECT_EQ(QFileInfo(plainCopy(url)).size(), length);
    EXPECT_EQ(EncryptionUtil::decryptBytes(PdfFileCache::readAll(encryptedCopy(url))), served(path));
}

TEST_F(ViewerTest, AFailedLoadKeepsTheDocumentShownBefore)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1);
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(a.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    // The fault serves one request. Nothing clears it later, and the second attempt at this
    // document is expected to succeed.
    server.injectFault(serverPath(b.path), {.httpStatus = 404});
    url = urlOf(b.path);
    ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));
    EXPECT_EQ(dialogText(), QStringLiteral("PDF 加载失败：") + kServerCause);
    // The current url stays with the document on show; it does not move to the one that failed.
    EXPECT_EQ(viewer->currentUrl(), urlOf(a.path));
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_document_area"));
    // The earlier document is on show again.
    EXPECT_TRUE(waitUntil([&] { return viewer->isDocumentLoaded(); }));
    closeDialogs();

    // Back to the failed one (after another value): it is tried again.
    url = urlOf(a.path);
    url = urlOf(b.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
}

TEST_F(ViewerTest, TheErrorDialogShowsTheFailureInRedAndClosesWithItsButton)
{
    const SeedDocument doc = lectureDocument();
    server.injectFault(serverPath(doc.path), {.httpStatus = 500});
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));
    // Asserted because the lookups below search the top route's content and would otherwise look
    // in the wrong widget.
    ASSERT_EQ(Navigator::instance().topName(), QStringLiteral("PdfErrorDialog"));

    QWidget *dialog = Navigator::instance().topContent();
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("pdf_error_title"));
    auto *text = dialog->findChild<QLabel *>(QStringLiteral("pdf_error_text"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("pdf_error_ok"));
    ASSERT_TRUE(title && text && ok);
    EXPECT_EQ(title->text(), QStringLiteral("错误"));
    EXPECT_EQ(text->text(), QStringLiteral("PDF 加载失败：") + kServerCause);
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Colours from a style sheet reach the palette only when the widget is polished. Without this
    // call the palette could still hold the default text colour.
    text->ensurePolished();
    const QColor ink = text->palette().color(QPalette::WindowText);
    // A range and not an exact shade: a red such as 244, 67, 54 passes, while black or white text
    // does not.
    EXPECT_GT(ink.red(), 200);
    EXPECT_LT(ink.green(), 100);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return Navigator::instance().topName() != QStringLiteral("PdfErrorDialog"); },
                          "OK to close the dialog"));
    // Closing the dialog does not clear the failure; the pane goes on showing it.
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_load_failed"));
}

TEST_F(ViewerTest, ACorruptedEncryptedCopyFailsOnceAndIsDownloadedAfter)
{
    const SeedDocument doc = lectureDocument();
    const QByteArray bytes = served(doc.path);
    const QByteArray good = EncryptionUtil::encryptBytes(bytes);
    const struct
    {
        const char *what;
        // One form loses its last five bytes. The other keeps its full length but ends in a
        // different byte, since XOR with a non-zero value always changes it.
        QByteArray content;
    } cases[] = {
        {"cut short", good.left(good.size() - 5)},
        {"bad padding", good.left(good.size() - 1) + char(good.back() ^ 0x5a)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = urlOf(doc.path);
        // Only the encrypted copy is written. Without a plain copy the load has to go to the
        // damaged one.
        PdfFileCache::writeReplacing(encryptedCopy(link), c.content);
        ConsoleCapture console;
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        source = link;
        ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));
        EXPECT_EQ(console.matching(QStringLiteral("加载 PDF 失败: ")).size(), 1);
        EXPECT_EQ(dialogText(), QStringLiteral("PDF 加载失败：本地文件已损坏并已删除，请再次点击重新下载"));
        // The failed load must not quietly turn into a download; that waits until the document is
        // chosen again.
        EXPECT_EQ(requestsFor(doc.path), 0);
        // The damaged copy is deleted with the failure. If it stayed, the next choice would fail
        // on it again instead of downloading.
        EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(QLatin1Char(' ')).toStdString();
        closeDialogs();
        popRoute();

        Observable<QString> again;
        CommonPdfViewer *next = pushViewerPage(again);
        again = link;
        ASSERT_TRUE(waitDocumentShown(next, link));
        EXPECT_EQ(requestsFor(doc.path), 1);
        EXPECT_EQ(PdfFileCache::readAll(plainCopy(link)), bytes);
        popRoute();
        // A load still running could write a copy after the clean-up below, so the files are
        // touched only once all loads have ended.
        ASSERT_TRUE(waitLoadsEnded());
        // A plain copy left here would be used before the damaged encrypted one, and the next
        // round would never read it.
        QFile::remove(plainCopy(link));
        // The next round expects 0 requests, so this round's download must not be counted.
        server.clearRequests();
    }
}

TEST_F(ViewerTest, AFileThatIsNotAPdfIsDroppedAndFetchedWhenChosenAgain)
{
    const SeedDocument doc = lectureDocument(), other = lectureDocument(1, 1);
    server.injectFault(serverPath(doc.path), {.rawBody = QByteArray("<html>not a document</html>")});
    ConsoleCapture console;
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    // The download itself succeeds here, so loading ends normally. The failure comes afterwards,
    // when the file is opened as a PDF, which is why a second wait follows.
    ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading.get(); }));
    ASSERT_TRUE(waitUntil([&] { return !console.matching(QStringLiteral("PDF 加载失败: ")).isEmpty(); },
                          "the failure's console line"));
    // Unlike a failed download, an unreadable file brings up no dialog; the pane alone shows it.
    EXPECT_TRUE(expectQuiet(
        "an error dialog for a file that is not a PDF", [this] { return !dialogText().isEmpty(); }, 10));

    const QStringList lines = console.matching(QStringLiteral("PDF 加载失败: "));
    ASSERT_EQ(lines.size(), 1) << console.all().toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("PDF 加载失败: InvalidFileFormat")))
        << lines.first().toStdString();
    EXPECT_TRUE(dialogText().isEmpty());
    EXPECT_FALSE(viewer->isDocumentLoaded());
    EXPECT_TRUE(isShown(viewer, "pdf_unreadable"));
    EXPECT_FALSE(viewer->findChild<QWidget *>(QStringLiteral("pdf_panel"))->isVisible());
    // Both copies hold the same unusable bytes, so both must go or the next choice would read them
    // again.
    EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(QLatin1Char(' ')).toStdString();

    // Chosen again after another document, it is downloaded afresh (now a real PDF).
    url = urlOf(other.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    // One request for the page that was no PDF and one for the real document; the other document
    // has its own path and is not counted.
    EXPECT_EQ(requestsFor(doc.path), 2);
    EXPECT_FALSE(isShown(viewer, "pdf_unreadable"));
}

// A download moves the percentage a hundred times; each step must repaint the text
// alone, not lay out the screen around it (the whole lecture screen, with its
// wrapped Chinese labels, took an eighth of the processor time of a download).
TEST(LoadingState, ANewPercentageLaysNothingOutAgain)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *wrapped = new QLabel(QStringLiteral("结构化面试全真题精讲 历年真题扫描（高清）"), &window);
    wrapped->setWordWrap(true);
    column->addWidget(wrapped);
    auto *loading = new PdfLoadingState(&window);
    column->addWidget(loading);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the window leaves layout requests of its own in the queue. They are sent before the
    // filter is installed, so that only those caused by setProgress are recorded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    struct LayoutRequests : QObject
    {
        QWidget *root = nullptr;
        QStringList seen;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *widget = qobject_cast<QWidget *>(watched);
            // Only the window itself and widgets inside it count; the filter sits on the
            // application and sees events for other objects too.
            if (event->type() == QEvent::LayoutRequest && widget && (widget == root || root->isAncestorOf(widget)))
                seen << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName());
            // The event is only noted and still delivered, so the layout behaves as it would
            // without the filter.
            return false;
        }
    } requests;
    requests.root = &window;
    qApp->installEventFilter(&requests);
    auto *text = loading->findChild<QLabel *>(QStringLiteral("pdf_loading_text"));
    ASSERT_NE(text, nullptr);
    for (int percent = 0; percent <= 100; ++percent) {
        // The half keeps the value away from the borders between percentages: 0.415 must read 41
        // %, where rounding would give 42 %. The last step, 1.005, still reads 100 %.
        loading->setProgress((percent + 0.5) / 100.0); // shown truncated
        // Layout requests are posted, not sent at once. Delivering them after each step lets the
        // filter see them before the next percentage.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(loading->text(), QStringLiteral("正在加载 PDF (%1%)").arg(percent));
        // The text is never cut: the label holds the widest percentage.
        EXPECT_GE(text->width(), text->sizeHint().width()) << percent;
    }
    qApp->removeEventFilter(&requests);
    EXPECT_TRUE(requests.seen.isEmpty()) << requests.seen.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ViewerTest, ProgressFollowsTheAnnouncedLengthOrStaysIndeterminate)
{
    const QString path = devserver::DevServer::longDocumentPath();
    const struct
    {
        const char *what;
        bool announced;
    } cases[] = {{"with a length", true}, {"without a length", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.injectFault(serverPath(path), {.noContentLength = !c.announced});
        Observable<QString> source;
        CommonPdfViewer *viewer = pushViewerPage(source);
        auto *loading = viewer->findChild<PdfLoadingState *>();
        QList<double> values;
        QStringList texts;
        QList<bool> spinning;
        // The text and the ring are read inside the signal, so both must already show the new
        // value when this slot runs. Qt calls slots in the order they were connected, and the
        // viewer was built before this connection is made.
        QObject::connect(&viewer->downloadProgress, &ObservableBase::changed, viewer, [&] {
            values << viewer->downloadProgress.get();
            texts << loading->text();
            spinning << loading->ring()->isIndeterminate();
        });
        source = urlOf(path);
        ASSERT_TRUE(waitDocumentShown(viewer, source, 30000));
        // Without a single recorded value the loops below would check nothing, and last() needs at
        // least one.
        ASSERT_FALSE(values.isEmpty());
        if (c.announced) {
            EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
            EXPECT_DOUBLE_EQ(values.last(), 1.0);
            for (int i = 0; i < values.size(); ++i)
                EXPECT_EQ(texts[i], QStringLiteral("正在加载 PDF (%1%)").arg(int(values[i] * 100)));
            EXPECT_FALSE(spinning.last());
        } else {
            // With no length there is nothing to divide by, so the value stays at 0 however much
            // has arrived, and the ring spins to show that something is happening.
            for (int i = 0; i < values.size(); ++i) {
                EXPECT_EQ(values[i], 0.0);
                EXPECT_EQ(texts[i], QStringLiteral("正在加载 PDF (0%)"));
                EXPECT_TRUE(spinning[i]);
            }
        }
        popRoute();
        ASSERT_TRUE(waitLoadsEnded());
        // Without this the second case would open the copy from the first and never download. It
        // comes after the wait, so that no running load can write a copy back.
        PdfFileCache::removeCopies(urlOf(path));
        server.clearFaults();
    }
}

TEST_F(ViewerTest, DisposalDeletesOnlyTheCurrentWorkingCopy)
{
    const SeedDocument a = lectureDocument(1, 0), b = lectureDocument(1, 1);
    // A QPointer turns null when the viewer is destroyed, which shows below that closing the route
    // really disposed of it.
    QPointer<CommonPdfViewer> viewer = pushViewerPage(url);
    url = urlOf(a.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    url = urlOf(b.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));

    popRoute();
    ASSERT_TRUE(viewer.isNull());
    EXPECT_FALSE(QFile::exists(plainCopy(urlOf(b.path))));
    // Only the document open at the end loses its plain copy; the one left earlier keeps its own.
    EXPECT_TRUE(QFile::exists(plainCopy(urlOf(a.path))));
    // The encrypted copy stays, so opening the document again can decrypt it without a download.
    EXPECT_TRUE(QFile::exists(encryptedCopy(urlOf(b.path))));
}

TEST_F(ViewerTest, AWorkingCopyThatCannotBeDeletedIsReported)
{
    const SeedDocument doc = lectureDocument();
    QPointer<CommonPdfViewer> viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    QFile::remove(viewer->pdfPath()); // someone else was first
    // Capturing starts before the route closes, because the line is written while the viewer is
    // being disposed of.
    ConsoleCapture console;
    popRoute();
    ASSERT_TRUE(viewer.isNull());
    // The file is already gone, so deleting it fails. That is reported once and does not keep the
    // viewer from closing.
    EXPECT_EQ(console.matching(QStringLiteral("清理临时文件失败: ")).size(), 1) << console.all().toStdString();
}

TEST_F(ViewerTest, AnEmptyUrlShowsTheEmptyStateAndTheOldDocumentComesBackAtItsPage)
{
    const SeedDocument doc = lectureDocument(5);
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(doc.path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    viewer->controller()->jumpToPage(4);
    ASSERT_EQ(viewer->controller()->pageNumber(), 4);

    url = QStringLiteral("");
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_empty"));
    // The empty state only covers the document: its address and its plain copy are kept, so it can
    // come back without a load.
    EXPECT_EQ(viewer->currentUrl(), urlOf(doc.path));
    EXPECT_FALSE(viewer->pdfPath().isEmpty());
    // The page is saved at the moment the url turns empty, under the address of the document being
    // left.
    EXPECT_EQ(viewer->savedPages().value(urlOf(doc.path)), 4);

    server.clearRequests();
    url = urlOf(doc.path);
    // The address matches the document still held, so it is shown within the assignment, with no
    // loading state and no request.
    EXPECT_EQ(shownState(viewer), QStringLiteral("pdf_document_area"));
    EXPECT_FALSE(viewer->isLoading.get());
    // The return to page 4 may take a few turns of the event loop, so it is waited for, unlike the
    // state checked above.
    EXPECT_TRUE(waitUntil([&] { return viewer->controller()->pageNumber() == 4; }));
    EXPECT_EQ(requestsFor(doc.path), 0);
}

TEST_F(ViewerTest, AUrlSetBeforeThePaneIsMadeIsShown)
{
    const SeedDocument doc = lectureDocument();
    url = urlOf(doc.path);
    // The url has its value before the viewer exists, so no change will be announced. The viewer
    // has to read the present value when it is made.
    CommonPdfViewer *viewer = pushViewerPage(url);
    EXPECT_TRUE(waitDocumentShown(viewer, url));
}
