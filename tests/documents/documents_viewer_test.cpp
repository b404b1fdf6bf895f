// The two document panes with the real viewer against the development backend: a
// clicked lecture opens its first document, the end of a document opens the next
// file of the tree and going back to its first pages the previous one; a question
// book's document never moves on.
#include "../support/viewer_page.h"
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "app/home/pages/lecture/view.h"
#include "app/home/pages/note/book_row.h"
#include "app/home/pages/note/note_view.h"
#include "app/home/pages/note/pdf_pre_view.h"
#include "app/home/pages/note/view.h"
#include "component/pagination/logic.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/pdf_view_controller.h"
#include "component/table/data_table.h"
#include "documents_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace {

using namespace documents_test;

// Plays a student's clicks and page turns on the lecture and question book screens and checks
// which document ends up on show. A case first opens its screen, then clicks rows or entries at
// their laid-out positions and turns pages through the viewer's controller. The page number is
// what drives a move: it changes the selected entry, the entry changes the URL in the logic, and
// the viewer follows that URL. So each step waits for the document to be ready before it reads
// page counts or turns a page. The lecture helpers work on the fixture's page, so openLectures
// must run before them.
struct DocumentsViewerTest : DocumentsTest
{
    std::unique_ptr<LecturePage> page;
    // Points into the object that page owns, so it is valid only between openLectures and the
    // reset in TearDown.
    LectureLogic *logic = nullptr;

    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Set before a page is opened, so the whole load runs with these short waits. The quiet
        // windows of 20 below are twice settleMs.
        timing->lectures.pageReloadDelayMs = 10;
        timing->lectures.settleMs = 10;
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, because it was opened against the
        // server that the fixture holds.
        page.reset();
        DocumentsTest::TearDown();
    }
    void openLectures()
    {
        page = openLecturePage();
        logic = page->logic();
        ASSERT_NE(logic, nullptr);
        auto *table = page->findChild<DataTable *>(QStringLiteral("lecture_table"));
        // A row has a valid rectangle only once it is laid out, and clickLecture aims at the
        // centre of that rectangle.
        ASSERT_TRUE(waitUntil([&] { return table->visualRect(table->model()->index(0, 1)).isValid(); },
                              "the first lecture row laid out"));
    }
    CommonPdfViewer *viewer() const { return page->preview()->viewer(); }
    QString urlOf(const char *path) const { return server->ossUrl() + QString::fromUtf8(path); }
    void clickLecture(int row)
    {
        auto *table = page->findChild<DataTable *>(QStringLiteral("lecture_table"));
        ASSERT_NE(table, nullptr);
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Finds the entry by id at any depth and clicks the middle of its row. The row must be
    // visible: an entry inside a folded folder has no valid rectangle. A failed check ends only
    // this helper, so the loop below checks the selection again after the call.
    void tapEntry(qint64 id)
    {
        for (const DirectoryNodePtr &n : LectureLogic::getAllNodes(logic->directoryTree.get())) {
            if (n->id != id)
                continue;
            const QRect rect = page->fileView()->rowRect(n.get());
            ASSERT_TRUE(rect.isValid()) << id;
            QTest::mouseClick(page->fileView()->tree()->viewport(), Qt::LeftButton, {}, rect.center());
            return;
        }
        FAIL() << "no entry " << id;
    }
};

TEST_F(DocumentsViewerTest, ClickingALectureOpensItsFirstDocumentAndItsEndsMoveThroughTheTree)
{
    openLectures();
    // Lecture 4: "课程导学" (401, a file), then folder 402 with the files 403 and 404.
    clickLecture(3);
    ASSERT_TRUE(waitDocumentReady(viewer(), urlOf("lectures/L4/intro.pdf")));
    EXPECT_EQ(logic->selectedNodeId(), 401);
    EXPECT_GT(viewer()->controller()->pageCount(), 3);
    EXPECT_EQ(viewer()->currentPage(), 1);

    enum class Move { ToLastPage, BackToTwo, BackToOne, BackToThree };
    struct Case
    {
        const char *what;
        qint64 from;   // the entry tapped first
        int startPage; // 0: the last page
        Move move;
        qint64 selected; // the entry selected afterwards
        const char *shown;
    };
    // The rows run in order on one page, so each starts from what the last one left. For example,
    // the first row ends on 404; the second taps 404, goes to page 4, then to page 2, and expects
    // 403 with c1-1.pdf. Where selected equals from, the page turn must move nothing.
    const Case cases[] = {
        {"last page, the next entry is a file", 403, 1, Move::ToLastPage, 404, "lectures/L4/c1-2.pdf"},
        {"back to page 2, the previous entry is a file", 404, 4, Move::BackToTwo, 403, "lectures/L4/c1-1.pdf"},
        {"back to page 1", 404, 3, Move::BackToOne, 403, "lectures/L4/c1-1.pdf"},
        {"back to page 3 is no move", 404, 0, Move::BackToThree, 404, "lectures/L4/c1-2.pdf"},
        {"last page, the next entry is a folder", 401, 1, Move::ToLastPage, 401, "lectures/L4/intro.pdf"},
        {"back to page 1, the previous entry is a folder", 403, 3, Move::BackToOne, 403, "lectures/L4/c1-1.pdf"},
        {"last page of the last file", 412, 1, Move::ToLastPage, 412, "lectures/L4/final.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tapEntry(c.from);
        ASSERT_EQ(logic->selectedNodeId(), c.from);
        ASSERT_TRUE(waitDocumentReady(viewer(), logic->pdfUrl()));
        PdfViewController *pages = viewer()->controller();
        const int last = pages->pageCount();
        // The last page is known only now, after the document is ready, so the table writes it as
        // 0.
        const int start = c.startPage == 0 ? last : c.startPage;
        // A document reopens at its saved page, so an earlier row may have left it anywhere.
        // Getting to the start page must not itself cause a move, or the turn under test would
        // begin from the wrong entry.
        if (pages->pageNumber() != start) {
            pages->jumpToPage(start);
            EXPECT_TRUE(expectQuiet(
                "a move to another entry", [&] { return logic->selectedNodeId() != c.from; }, 20));
        }
        ASSERT_EQ(logic->selectedNodeId(), c.from) << "getting to the starting page moved nothing";

        switch (c.move) {
        case Move::ToLastPage:
            pages->jumpToPage(last);
            break;
        case Move::BackToTwo:
            pages->jumpToPage(2);
            break;
        case Move::BackToOne:
            pages->jumpToPage(1);
            break;
        case Move::BackToThree:
            pages->jumpToPage(3);
            break;
        }
        // Where no move is expected, waiting for the selection to equal c.selected would succeed
        // at once and prove nothing, so these rows watch for a change instead.
        if (c.selected == c.from) {
            EXPECT_TRUE(expectQuiet(
                "a move to another entry", [&] { return logic->selectedNodeId() != c.from; }, 20));
        } else {
            EXPECT_TRUE(waitUntil([&] { return logic->selectedNodeId() == c.selected; }, "the move to the next entry"));
        }
        EXPECT_EQ(logic->selectedNodeId(), c.selected);
        EXPECT_EQ(logic->pdfUrl(), urlOf(c.shown));
        EXPECT_TRUE(waitDocumentReady(viewer(), urlOf(c.shown)));
        EXPECT_FALSE(viewer()->isNavigating());
    }

    // Moving on and back: the first file opens again where it was left, at its end,
    // and does not move on by itself once more.
    tapEntry(403);
    ASSERT_TRUE(waitDocumentReady(viewer(), urlOf("lectures/L4/c1-1.pdf")));
    const int lastOfFirst = viewer()->controller()->pageCount();
    // The entry before 403 is a folder, so page 1 moves nowhere, and the jump to the end that
    // follows is a real page change.
    viewer()->controller()->jumpToPage(1); // it reopened at its saved page
    ASSERT_TRUE(waitUntil([this] { return viewer()->controller()->pageNumber() == 1; }, "the first page"));
    viewer()->controller()->jumpToPage(lastOfFirst);
    ASSERT_TRUE(waitDocumentReady(viewer(), urlOf("lectures/L4/c1-2.pdf")));
    // Page 3 is far enough in to cause no move, so the jump to page 1 after it is what goes back
    // to 403.
    viewer()->controller()->jumpToPage(3);
    ASSERT_TRUE(waitUntil([this] { return viewer()->controller()->pageNumber() == 3; }, "the third page"));
    viewer()->controller()->jumpToPage(1);
    ASSERT_TRUE(waitDocumentReady(viewer(), urlOf("lectures/L4/c1-1.pdf")));
    ASSERT_TRUE(waitUntil([&] { return viewer()->controller()->pageNumber() == lastOfFirst; }, "the saved last page"));
    // Restoring the saved last page is itself an arrival at the end, which must not open 404
    // again. The window is ten times the usual one, to catch a late move.
    EXPECT_TRUE(expectQuiet(
        "a move on from the reopened end", [&] { return logic->selectedNodeId() != 403; }, 200));
    EXPECT_EQ(logic->selectedNodeId(), 403);
    EXPECT_EQ(viewer()->currentUrl(), urlOf("lectures/L4/c1-1.pdf"));

    // Another lecture replaces the tree and opens its own first document.
    clickLecture(0);
    // Row 0 is lecture 1, so both the URL and the selected entry must come from the new tree.
    ASSERT_TRUE(waitDocumentReady(viewer(), urlOf("lectures/L1/intro.pdf")));
    EXPECT_EQ(logic->selectedNodeId(), 101);
}

TEST_F(DocumentsViewerTest, AQuestionBookDocumentIsShownAndItsEndsOpenNothingElse)
{
    // A local page, destroyed when the case returns and so before TearDown; the fixture's own page
    // stays empty here.
    NotePage notes;
    notes.resize(1440, 820);
    notes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notes));
    ASSERT_TRUE(waitUntil([&] { return notes.listView()->row(QStringLiteral("1")) != nullptr; }, "the first book"));
    click(notes.listView()->row(QStringLiteral("1"))->unfoldBox());
    // The row for 102 exists only after book 1 is unfolded, so it is looked up again once it has
    // appeared.
    ASSERT_TRUE(waitUntil([&] { return notes.listView()->row(QStringLiteral("102")) != nullptr; }, "its sub-books"));
    BookRow *sub = notes.listView()->row(QStringLiteral("102"));
    ASSERT_NE(sub, nullptr);
    click(sub);
    // Read straight after the click: the URL is set at once, while the document itself loads
    // later.
    const QString url = notes.logic()->pdfUrl();
    ASSERT_FALSE(url.isEmpty());
    CommonPdfViewer *bookViewer = notes.preview()->viewer();
    ASSERT_TRUE(waitDocumentReady(bookViewer, url));

    PdfViewController *pages = bookViewer->controller();
    // Both ends are tried in turn, the last page and then the first, since in a lecture either one
    // can open a neighbouring file.
    pages->jumpToPage(pages->pageCount());
    EXPECT_TRUE(expectQuiet(
        "another document", [&] { return notes.logic()->pdfUrl() != url; }, 20));
    pages->jumpToPage(1);
    EXPECT_TRUE(expectQuiet(
        "another document", [&] { return notes.logic()->pdfUrl() != url; }, 20));
    EXPECT_EQ(notes.logic()->pdfUrl(), url);
    EXPECT_EQ(bookViewer->currentUrl(), url);
    EXPECT_FALSE(bookViewer->isLoading());
}

} // namespace
