// The outline beside the pages: shown by its toggle only for a document that has
// one, its entries go to their pages, and the entry of the page on show is marked.
#include "../viewer/viewer_fixture.h"
#include "component/pdf_viewer/document_find.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/find_bar.h"
#include "component/pdf_viewer/outline_entries.h"
#include "component/pdf_viewer/outline_view.h"
#include "devserver/seed_data.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace viewer_test;

namespace {

// A document as a file of its own in `dir`; empty when it could not be written.
QString writeDocument(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

TEST_F(ViewerTest, TheOutlineGoesToItsPagesAndMarksThePageOnShow)
{
    CommonPdfViewer *viewer = pushViewerPage(url);
    url = urlOf(lectureDocument(5).path); // a short lecture: no outline
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    auto *toggle = viewer->findChild<QToolButton *>(QStringLiteral("pdf_outline"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isVisible()) << "no toggle without an outline";

    url = urlOf(devserver::seed::kLongDocumentPath);
    ASSERT_TRUE(waitDocumentReady(viewer, url));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // The outline is read a moment after page 1 is drawn.
    ASSERT_TRUE(waitUntil([&] { return toggle->isVisible(); }, "the outline's toggle, once the outline is read"));
    toggle->click();
    OutlineView *tree = viewer->pane()->outline();
    ASSERT_TRUE(tree->isVisible());
    EXPECT_TRUE(tree->hasFocus()) << "the keys go to the outline shown";
    EXPECT_EQ(tree->accessibleName(), QStringLiteral("目录"));
    EXPECT_LE(tree->geometry().right(), viewer->pane()->findChild<QWidget *>(QStringLiteral("pdf_pages"))->x())
        << "beside the pages, not over them";
    const QAbstractItemModel *model = tree->model();
    ASSERT_GT(model->rowCount(), 3);
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("第1讲　真题精讲"));
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 2) << "its pages under it";

    // Down to the third lecture, Enter: its first page, with the keys on the pages.
    tree->setCurrentIndex(model->index(3, 0));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return viewer->controller()->pageNumber() == 22; }, "the third lecture's page"));
    EXPECT_TRUE(viewer->pdfView()->hasFocus());
    // Reading on marks the entry of the page on show.
    viewer->controller()->jumpToPage(28);
    ASSERT_TRUE(waitUntil([&] { return tree->currentIndex() == model->index(1, 0, model->index(3, 0)); },
                          "the entry of page 28 marked"));
    toggle->click();
    EXPECT_FALSE(tree->isVisible());
}

// The PDF library walks every page to find the entries' pages (half a second for a
// lecture of 3000 pages): the window's thread goes on turning while it does.
TEST_F(ViewerTest, TheOutlineIsReadWhileTheWindowGoesOn)
{
    QTemporaryDir dir;
    const QString path = writeDocument(dir, served(devserver::seed::kLongDocumentPath));
    ASSERT_FALSE(path.isEmpty());

    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(0);
    QCoro::Task<std::shared_ptr<QStandardItemModel>> reading = readOutlineEntries(path);
    EXPECT_FALSE(reading.isReady()) << "read on the window's thread, before the call came back";
    const std::shared_ptr<QStandardItemModel> entries = run(std::move(reading), "the outline read");
    ticker.stop();
    EXPECT_GT(turns, 0) << "the event loop turned while the outline was read";
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->thread(), QThread::currentThread()) << "handed over to the window's thread";
    ASSERT_GT(entries->rowCount(), 3);
    EXPECT_EQ(entries->index(1, 0).data().toString(), QStringLiteral("第1讲　真题精讲"));
    EXPECT_EQ(entries->rowCount(entries->index(1, 0)), 2);

    // A file that is no PDF has no outline, and the answer still comes.
    QFile broken(dir.filePath(QStringLiteral("broken.pdf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 not really");
    broken.close();
    const std::shared_ptr<QStandardItemModel> none = run(readOutlineEntries(broken.fileName()), "a broken file");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->rowCount(), 0);
}

#ifdef Q_OS_LINUX
// The PDF library keeps every page its outline walk loads (some 20 MB for this
// lecture each time): read in the outline reader's process, none of it stays here.
TEST_F(ViewerTest, ReadingTheOutlineLeavesNothingBehindInTheProgram)
{
    QTemporaryDir dir;
    const QString path = writeDocument(dir, served(devserver::seed::kLongDocumentPath));
    ASSERT_FALSE(path.isEmpty());
    const auto residentKib = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        return statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(1).toLongLong() * 4 : -1;
    };
    ASSERT_GT(run(readOutlineEntries(path), "a first outline read")->rowCount(), 3);
    const qint64 before = residentKib();
    for (int i = 0; i < 5; ++i)
        ASSERT_GT(run(readOutlineEntries(path), "another outline read")->rowCount(), 3);
    EXPECT_LT(residentKib() - before, 25 * 1024) << "five reads of a 300-page outline grew the program";
}
#endif

// A search started while the outline is read goes on (the outline reader is a
// process of its own), and the outline of a document waits for a search under way.
TEST_F(ViewerTest, TheOutlineWaitsForASearchAndASearchDoesNotWaitForIt)
{
    timing->viewer.outlineReadMs = 0; // as soon as page 1 is drawn
    CommonPdfViewer *viewer = pushViewerPage(url);
    DocumentPane *pane = viewer->pane();
    DocumentFind *find = viewer->session()->find();
    auto *toggle = viewer->findChild<QToolButton *>(QStringLiteral("pdf_outline"));
    bool clash = false, searchedDuringRead = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (pane->isReadingOutline() && !searchedDuringRead && pane->findBar()->term().isEmpty()) {
            searchedDuringRead = true;
            pane->openFind();
            pane->findBar()->field()->insert(QStringLiteral("组织管理"));
        }
    });
    sampler.start(0);
    url = urlOf(devserver::seed::kLongDocumentPath);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    ASSERT_TRUE(waitUntil([&] { return toggle->isVisible(); }, "the outline read"));
    ASSERT_TRUE(searchedDuringRead) << "the window's thread turned while the outline was read";
    ASSERT_TRUE(waitUntil([&] { return !find->isRunning(); }, "the search to end", 60000));
    EXPECT_GT(find->count(), 0);

    // Another document and back, searched before its outline is read: the outline
    // waits for the search's end.
    sampler.stop();
    timing->viewer.outlineReadMs = 200;
    url = urlOf(lectureDocument(8).path);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    url = urlOf(devserver::seed::kLongDocumentPath);
    ASSERT_TRUE(waitDocumentShown(viewer, url));
    pane->findBar()->field()->clear();
    pane->findBar()->field()->insert(QStringLiteral("组织管理"));
    ASSERT_TRUE(find->isRunning());
    if (toggle->isVisible() || pane->isReadingOutline())
        GTEST_SKIP() << "the outline was read before the search could start";
    while (find->isRunning() && !clash) {
        clash = pane->isReadingOutline();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_FALSE(clash) << "the outline was read while a search ran";
    EXPECT_TRUE(waitUntil([&] { return toggle->isVisible(); }, "the outline read after the search"));
}
