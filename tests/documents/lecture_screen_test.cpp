// The lecture screen against the development backend: the load chain driven by the
// pager, the table and its highlight, search from the button only, and the chapter
// tree that a click on a lecture builds, with its first document opened at once.
#include "app/home/pages/lecture/directory_model.h"
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/lecture_view.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "app/home/pages/lecture/view.h"
#include "common/config_util.h"
#include "component/error_view/error_view.h"
#include "component/pagination/view.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_load.h"
#include "component/table/data_table.h"
#include "lecture_fixture.h"
#include "toolkit/registry.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

using namespace documents_test;

// Cases that also run under the label "students".
struct LectureScreenStudentsTest : LectureScreenTest
{ };

TEST_F(LectureScreenTest, FirstLoadComesTheDelayAfterTheTableIsBuiltAndANewTotalLoadsOnceMore)
{
    QElapsedTimer clock;
    clock.start();
    open(false);
    ASSERT_TRUE(waitUntil([&] { return !lectureListRequests().isEmpty(); }, "the first list request"));
    // How soon after the delay it comes is the machine's business; that it waited for
    // the delay, and that the chain below is the pager's, is the screen's.
    EXPECT_GE(clock.elapsed(), 115) << "not before the pager's delay";
    ASSERT_TRUE(waitUntil([&] { return lectureListRequests().size() == 2; }, "the reload for the new total"));
    const auto requests = lectureListRequests();
    EXPECT_GE(requests.at(1).atMs - requests.at(0).atMs, 115) << "the new total rebuilt the pager, which waits again";
    EXPECT_TRUE(expectQuiet(
        "a third list request", [&] { return lectureListRequests().size() > 2; }, 128 + 2 * kQuietMs));
    EXPECT_EQ(lectureListRequests().size(), 2) << "an unchanged total ends the chain";
    for (const auto &r : lectureListRequests())
        EXPECT_EQ(r.query.value(QStringLiteral("page")), QStringLiteral("1"));
    ASSERT_NE(pager(), nullptr);
    EXPECT_EQ(pager()->logic()->pageCount(), 4);
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(table()->model()->rowCount(), 15);
}

TEST_F(LectureScreenTest, TableShowsNameAndMajorOnlyWithNullForAMissingValue)
{
    timing->lectures.pageReloadDelayMs = 10;
    json odd = {
        {"id", 77}, {"name", "面试礼仪与形象管理"}, {"major_name", nullptr}, {"pagecount", 12}, {"size", "1.5MB"}};
    server->injectFault(QStringLiteral("/student/lecture/lecture"),
                        dataFault({{"list", json::array({odd})}, {"total", 1}}, -1));
    open();
    DataTable *t = table();
    ASSERT_EQ(t->source()->rowCount(), 1);
    ASSERT_EQ(t->source()->columnCount(), 11);
    // The view has only the columns with room: the others are never read out.
    ASSERT_EQ(t->model()->rowCount(), 1);
    QStringList shown;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        shown << t->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("讲义名称"), QStringLiteral("专业")}));
    EXPECT_EQ(t->model()->index(0, 0).data().toString(), QStringLiteral("面试礼仪与形象管理"));
    EXPECT_EQ(t->contentWidth(), 270);
    struct Case
    {
        int column;
        const char *text;
    };
    const Case cells[] = {{0, "77"}, {1, "面试礼仪与形象管理"}, {2, "—"}, {3, "—"}, {7, "1.5MB"}, {8, "12"}};
    for (const Case &c : cells)
        EXPECT_EQ(t->source()->index(0, c.column).data().toString(), QString::fromUtf8(c.text)) << c.column;
    EXPECT_EQ(pager()->height(), 0) << "one record, no pager";
}

TEST_F(LectureScreenTest, ClickingALectureBuildsItsTreeAndOpensItsFirstDocument)
{
    timing->lectures.pageReloadDelayMs = 10;
    open();
    struct Case
    {
        int row;
        const char *shape;
        qint64 first;
        const char *path;
    };
    const Case cases[] = {
        {0, "flat, a file first", 101, "lectures/L1/intro.pdf"},
        {2, "flat, the file inside the first folder", 302, "lectures/L3/c1-1.pdf"},
        {3, "nested", 401, "lectures/L4/intro.pdf"},
        {4, "mixed", 502, "lectures/L5/c1-1.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        openLecture(c.row);
        EXPECT_EQ(directoryRequests().last().path, QStringLiteral("/admin/lecture/directory/%1").arg(c.row + 1));
        EXPECT_EQ(logic->currentLectureId(), QString::number(c.row + 1));
        EXPECT_EQ(table()->source()->selectedIndex(), c.row);
        EXPECT_EQ(table()->source()->index(c.row, 1).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(0xE3, 0xF2, 0xFD));
        EXPECT_EQ(logic->selectedNodeId(), c.first);
        EXPECT_EQ(logic->pdfUrl(), server->ossUrl() + QString::fromUtf8(c.path));
        EXPECT_TRUE(files()->tree()->isVisible());
        EXPECT_FALSE(files()->emptyLabel()->isVisible());
        for (const DirectoryNodePtr &n : LectureLogic::getAllNodes(logic->directoryTree.get()))
            if (!n->children.isEmpty()) {
                EXPECT_TRUE(files()->isExpanded(n.get())) << "every entry starts unfolded: " << n->id;
            }
    }
    EXPECT_EQ(page->preview()->viewer()->config().pdfUrl, &logic->pdfUrl) << "the viewer watches the controller's URL";

    // The same lecture again: no request, the tree and the highlight stay.
    const qsizetype requests = directoryRequests().size();
    const auto tree = logic->directoryTree.get();
    clickRow(4);
    EXPECT_TRUE(expectQuiet("a second directory request", [&] { return directoryRequests().size() > requests; }));
    EXPECT_EQ(directoryRequests().size(), requests);
    EXPECT_EQ(logic->directoryTree.get(), tree);
    EXPECT_EQ(table()->source()->selectedIndex(), 4);
}

TEST_F(LectureScreenTest, AFailedFetchShowsTheErrorViewAndIsRetriedByAClickOrRetry)
{
    timing->lectures.pageReloadDelayMs = 10;
    open();
    openLecture(0);
    const QList<qint64> lectureOne = topIds();
    const QString document = logic->pdfUrl();

    devserver::Fault status;
    status.httpStatus = 500;
    devserver::Fault envelope;
    envelope.code = 7;
    envelope.msg = QStringLiteral("讲义不存在");
    struct Case
    {
        const char *what;
        int row;
        devserver::Fault fault;
    };
    const Case cases[] = {
        {"HTTP 500", 2, status},
        {"server error", 3, envelope},
        {"an id of the wrong type", 4, dataFault(json::array({{{"id", "x"}, {"level", 1}, {"name", "章"}}}))},
        {"not an array", 5, dataFault({{"id", 1}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/admin/lecture/directory/%1").arg(c.row + 1);
        devserver::Fault twice = c.fault; // the first click and the click again fail
        twice.times = 2;
        server->injectFault(path, twice);
        ConsoleCapture console;
        openLecture(c.row);
        EXPECT_EQ(console.matching(QStringLiteral("Failed to load directory tree: ")).size(), 1);
        EXPECT_EQ(topIds(), lectureOne);
        EXPECT_EQ(logic->pdfUrl(), document);
        EXPECT_EQ(logic->currentLectureId(), QString::number(c.row + 1));
        // Not "请点击讲义进行学习" as if nothing had been asked: the error, with "重试".
        ASSERT_TRUE(files()->errorView()->isVisible());
        EXPECT_FALSE(files()->emptyLabel()->isVisible());
        EXPECT_EQ(files()->errorView()->message(), QStringLiteral("加载章节目录失败"));
        EXPECT_TRUE(files()->errorView()->retryButton()->isVisible());

        clickRow(c.row);
        ASSERT_TRUE(waitUntil([&] { return server->requests(path).size() == 2; }, "a click on the failed lecture"));
        ASSERT_TRUE(
            waitUntil([&] { return console.matching(QStringLiteral("Failed to load directory tree: ")).size() == 2; },
                      "the second failure"));
        EXPECT_TRUE(files()->errorView()->isVisible());
        files()->errorView()->retryButton()->click();
        ASSERT_TRUE(waitUntil([&] { return files()->tree()->isVisible(); }, "the tree after 重试"));
        EXPECT_EQ(server->requests(path).size(), 3);
        EXPECT_NE(topIds(), lectureOne);
        EXPECT_FALSE(files()->errorView()->isVisible());
        // Back to the first lecture's tree for the next case.
        run(logic->loadDirectoryTree(QStringLiteral("1")));
        ASSERT_TRUE(waitUntil([&] { return topIds() == lectureOne; }, "the first lecture's tree again"));
    }
}

TEST_F(LectureScreenTest, TreesWithoutFilesKeepTheDocumentAndAnEmptyTreeShowsTheHint)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    EXPECT_TRUE(files()->emptyLabel()->isVisible());
    EXPECT_EQ(files()->emptyLabel()->text(), QStringLiteral("请点击讲义进行学习"));
    // The ids are passed to the loader directly, because row clicks on the first page reach only
    // lectures 1 to 15 and this test needs 42 and 43.
    run(logic->loadDirectoryTree(QStringLiteral("0")));
    EXPECT_TRUE(directoryRequests().isEmpty()) << "lecture 0 is where the controller starts: never fetched";
    run(logic->loadDirectoryTree(QStringLiteral("1")));
    const QString document = logic->pdfUrl();
    ASSERT_FALSE(document.isEmpty());

    // This tree does replace the old one, but with no file to open the selection step has nothing
    // to choose, and the previous URL stands.
    run(logic->loadDirectoryTree(QStringLiteral("42"))); // folders only
    EXPECT_EQ(topIds(), (QList<qint64>{4201, 4203}));
    EXPECT_EQ(logic->pdfUrl(), document);
    EXPECT_TRUE(files()->tree()->isVisible());

    // An empty answer is a valid one: unlike a failed fetch it clears the tree, and only the
    // document survives.
    run(logic->loadDirectoryTree(QStringLiteral("43"))); // nothing at all
    EXPECT_TRUE(logic->directoryTree.isEmpty());
    EXPECT_TRUE(files()->emptyLabel()->isVisible());
    EXPECT_EQ(logic->pdfUrl(), document);
}

TEST_F(LectureScreenTest, TappingFoldersFoldsThemAndTappingFilesOpensThem)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    run(logic->loadDirectoryTree(QStringLiteral("1")));
    const DirectoryNodePtr part = node(104); // "第二部分 专项训练"
    ASSERT_TRUE(files()->isExpanded(part.get()));
    tapEntry(104);
    EXPECT_FALSE(files()->isExpanded(part.get()));
    // A row under a folded parent has no place in the view, which shows as an invalid rectangle.
    EXPECT_FALSE(files()->rowRect(node(105).get()).isValid()) << "its files are hidden";
    tapEntry(104);
    EXPECT_TRUE(files()->isExpanded(part.get()));

    // Capture starts after the lecture's first document was chosen, so the single line counted
    // below can only come from the first tap on 105.
    ConsoleCapture console;
    tapEntry(105);
    EXPECT_EQ(logic->selectedNodeId(), 105);
    EXPECT_EQ(logic->pdfUrl(), server->ossUrl() + QStringLiteral("lectures/L1/c2-1.pdf"));
    tapEntry(105);
    EXPECT_EQ(console.matching(QStringLiteral("Selected PDF URL updated")).size(), 1)
        << "the same file again changes nothing";

    // A tree drawn again starts unfolded once more.
    tapEntry(104);
    // Lecture 3 goes in between because asking for lecture 1 while it is current would be ignored.
    // The entry is then looked up afresh by id, since the earlier pointer belongs to the tree that
    // was replaced.
    run(logic->loadDirectoryTree(QStringLiteral("3")));
    run(logic->loadDirectoryTree(QStringLiteral("1")));
    EXPECT_TRUE(files()->isExpanded(node(104).get()));
    EXPECT_EQ(logic->selectedNodeId(), 101) << "a new tree opens its first file";
}

TEST_F(LectureScreenTest, EveryLoadClearsTheHighlightButKeepsTheTreeAndDocument)
{
    timing->lectures.pageReloadDelayMs = 10;
    open();
    openLecture(1);
    ASSERT_EQ(table()->source()->selectedIndex(), 1);
    const QString document = logic->pdfUrl();
    const QList<qint64> tree = topIds();

    click(pager()->findChild<QPushButton *>(QStringLiteral("next_page")));
    settleList(3);
    EXPECT_EQ(lectureListRequests().last().query.value(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_FALSE(table()->source()->selectedIndex().has_value());
    EXPECT_EQ(table()->source()->index(0, 0).data().toString(), QStringLiteral("16"));
    EXPECT_EQ(topIds(), tree);
    EXPECT_EQ(logic->pdfUrl(), document);
}

// A search from a later page asks for page 1 of the matches: asking for the page the
// student was on showed an empty table when the matches filled fewer pages.
TEST_F(LectureScreenStudentsTest, SearchRunsOnlyFromTheButtonAndStartsAtPageOne)
{
    timing->lectures.pageReloadDelayMs = 10;
    open();
    // Page 3 is chosen on purpose: the 28 matches fill only two pages, so a search that kept the
    // page number would come back empty.
    click(pager()->findChild<QPushButton *>(QStringLiteral("next_page")));
    settleList(3);
    click(pager()->findChild<QPushButton *>(QStringLiteral("next_page")));
    settleList(4);
    ASSERT_EQ(logic->page(), 3);

    auto *field =
        page->findChild<QWidget *>(QStringLiteral("keywords"))->findChild<QLineEdit *>(QStringLiteral("search_box"));
    field->setFocus();
    typeText(field, QStringLiteral("面试"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(expectQuiet("a search from Enter", [&] { return lectureListRequests().size() > 4; }));
    EXPECT_EQ(logic->keyword(), QStringLiteral("面试"));
    EXPECT_EQ(lectureListRequests().size(), 4) << "Enter only stores the keyword";

    click(page->findChild<QWidget *>(QStringLiteral("search")));
    // The search asks for page 1 of the matches; the new total rebuilds the pager,
    // which asks for page 1 again.
    settleList(6);
    const auto requests = lectureListRequests();
    // Indexes 4 and 5 are the fifth and sixth requests; the four before them came from opening the
    // screen and turning two pages.
    for (int i : {4, 5}) {
        EXPECT_EQ(requests.at(i).query.value(QStringLiteral("page")), QStringLiteral("1"));
        EXPECT_EQ(requests.at(i).query.value(QStringLiteral("keyword")), QStringLiteral("面试"));
    }
    // 28 matches at 15 a page make two pages. The first is therefore full, with a next page but no
    // previous one.
    EXPECT_EQ(logic->total(), 28);
    EXPECT_EQ(logic->page(), 1);
    EXPECT_EQ(table()->model()->rowCount(), 15);
    EXPECT_EQ(pager()->logic()->page(), 1);
    EXPECT_FALSE(pager()->findChild<QPushButton *>(QStringLiteral("prev_page"))->isEnabled());
    EXPECT_TRUE(pager()->findChild<QPushButton *>(QStringLiteral("next_page"))->isEnabled());
}

// A document whose load failed is tried again when its entry is clicked once more;
// meanwhile the tree's highlight is back on the document still on show, so tree and
// pane agree.
TEST_F(LectureScreenStudentsTest, ASecondClickOnAFailedDocumentTriesItAgain)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    run(logic->loadDirectoryTree(QStringLiteral("1")));
    CommonPdfViewer *viewer = page->preview()->viewer();
    ASSERT_TRUE(waitUntil([&] { return viewer->isDocumentLoaded() && !viewer->isLoading(); }))
        << "the first document on show";
    const QString shown = viewer->currentUrl();
    const QString failing = server->ossUrl() + QStringLiteral("lectures/L1/c2-1.pdf");
    ASSERT_NE(shown, failing);
    devserver::Fault serverError;
    serverError.httpStatus = 500;
    server->injectFault(QStringLiteral("/oss/lectures/L1/c2-1.pdf"), serverError);

    ConsoleCapture console;
    tapEntry(105);
    ASSERT_TRUE(waitUntil([&] { return !console.matching(QStringLiteral("加载 PDF 失败: ")).isEmpty(); }))
        << "the failed load's line";
    ASSERT_TRUE(waitUntil([&] { return !viewer->isLoading(); }));
    EXPECT_EQ(viewer->currentUrl(), shown) << "the earlier document stays";
    EXPECT_EQ(logic->pdfUrl(), shown);
    EXPECT_EQ(logic->selectedNodeId(), 101) << "the highlight on the entry still shown";

    tapEntry(105);
    EXPECT_TRUE(waitUntil([&] { return viewer->currentUrl() == failing && viewer->isDocumentLoaded(); }))
        << "the failed document on show after the second click";
    EXPECT_EQ(requestsTo(QStringLiteral("/oss/lectures/L1/c2-1.pdf")).size(), 2);
}

// Nobody wants the document once the screen is gone: its download is cancelled and
// must end cleanly, and never start again. The test command also
// runs this repeatedly with freed memory scribbled over, where a network object
// deleted while Qt still uses it crashes instead of passing unseen.
TEST_F(LectureScreenTest, ClosingTheScreenWhileItsFirstDocumentDownloadsEndsCleanly)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    const json data = json::array(
        {{{"id", 1}, {"parent_id", nullptr}, {"level", 1}, {"name", "第一章"}, {"file_path", "closing/a.pdf"}}});
    server->injectFault(QStringLiteral("/admin/lecture/directory/9"), dataFault(data));
    run(logic->loadDirectoryTree(QStringLiteral("9")));
    // The list's own first lecture may have a download on its way too.
    ASSERT_GE(PdfLoad::runningCount(), 1) << "the document is still on its way";
    // From here on only the server's record and the static download count are read, as neither
    // needs the destroyed screen.
    page.reset();
    EXPECT_TRUE(waitUntil([] { return PdfLoad::runningCount() == 0; }, "the abandoned download to stop"));
    EXPECT_TRUE(
        expectQuiet("a second download", [&] { return requestsTo(QStringLiteral("/oss/closing/a.pdf")).size() > 1; }));
    // Cancelled at once, the request may not even have reached the server.
    EXPECT_LE(requestsTo(QStringLiteral("/oss/closing/a.pdf")).size(), 1);
}

TEST_F(LectureScreenTest, ParentLinksLoopingThroughNestedEntriesStillOpenTheFirstFile)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    // Entry 2 arrives nested under 1 but names 3 as its parent; 3 names 2. Unfolding
    // the first file's ancestors by their links must end.
    const json data = json::array(
        {{{"id", 1},
          {"parent_id", nullptr},
          {"level", 1},
          {"name", "第一章"},
          {"file_path", nullptr},
          {"children",
           json::array({{{"id", 2}, {"parent_id", 3}, {"level", 2}, {"name", "1.1"}, {"file_path", "loop/a.pdf"}}})}},
         {{"id", 3},
          {"parent_id", 2},
          {"level", 1},
          {"name", "第二章"},
          {"file_path", nullptr},
          {"children",
           json::array({{{"id", 4}, {"parent_id", 3}, {"level", 2}, {"name", "2.1"}, {"file_path", "loop/b.pdf"}}})}}});
    server->injectFault(QStringLiteral("/admin/lecture/directory/9"), dataFault(data));
    // Getting past this line is part of the test, since following parent links from entry 2 to 3
    // and back to 2 without a stop would hang here.
    run(logic->loadDirectoryTree(QStringLiteral("9")));
    // Nesting decides the top level, not the parent links: 3 stays on top although it names 2 as
    // its parent.
    EXPECT_EQ(topIds(), (QList<qint64>{1, 3}));
    // Entry 1 has no file of its own, so the search goes down into its children and finds 2 before
    // it reaches 3 or 4.
    EXPECT_EQ(logic->selectedNodeId(), 2);
    EXPECT_EQ(logic->pdfUrl(), server->ossUrl() + QStringLiteral("loop/a.pdf"));
}

} // namespace
