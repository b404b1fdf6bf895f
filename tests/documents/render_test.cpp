// The two documents screens filled with backend data at the three design sizes:
// the lecture screen with a chapter tree and a document selected, the question-book
// screen with a book unfolded and a sub-book selected. Set TESSARY_SHOTS_DIR to keep
// the pictures.
#include "app/home/pages/lecture/file_view.h"
#include "app/home/pages/lecture/pdf_pre_view.h"
#include "app/home/pages/lecture/view.h"
#include "app/home/pages/note/book_row.h"
#include "app/home/pages/note/note_view.h"
#include "app/home/pages/note/pdf_pre_view.h"
#include "app/home/pages/note/view.h"
#include "common/app_providers.h"
#include "component/pagination/logic.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/table/data_table.h"
#include "documents_fixture.h"
#include "support/screenshot.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

using namespace documents_test;

// Fills each screen with backend data at one design size after another, selects a document by real
// clicks and waits until the viewer has finished loading it. Only then does it check that the
// named widgets lie inside the page and keep the picture, since an earlier look could catch a
// half-filled screen. The registry is emptied and the size set before a page is built, so each
// pass starts with new controllers. The lecture test then shrinks the page to see how the table
// shares its width with a scroll bar.
struct DocumentsRenderTest : DocumentsTest
{
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Set after the base setup, so nothing done there can replace these short delays.
        timing->lectures.pageReloadDelayMs = 10;
        timing->lectures.settleMs = 10;
    }
    void TearDown() override
    {
        // The adapter is shared rather than owned by the fixture, so the last size of the loop
        // must not remain for later tests.
        adapter().currentSize.set(ScreenSize::medium());
        DocumentsTest::TearDown();
    }
    // The tab area's size at a design size: the content box under the home frame.
    static QSize tabArea(const ScreenSize &size) { return {adapter().w(1440), qRound(size.height)}; }

    // `inner` lies wholly inside `outer`.
    static void expectInside(QWidget *inner, QWidget *outer)
    {
        // A missing widget ends only this helper; the test records the failure and goes on with
        // the next name.
        ASSERT_NE(inner, nullptr);
        // `mapTo` needs `outer` to be an ancestor of `inner`. Sharing an edge still counts as
        // inside.
        const QRect box(inner->mapTo(outer, QPoint(0, 0)), inner->size());
        EXPECT_TRUE(outer->rect().contains(box)) << inner->objectName().toStdString();
    }
};

TEST_F(DocumentsRenderTest, LectureScreenWithATreeAndADocument)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        Registry::instance().clear();
        server->clearRequests();
        adapter().currentSize.set(size);
        const std::unique_ptr<LecturePage> opened = openLecturePage(tabArea(size));
        LecturePage &page = *opened;
        auto *table = page.findChild<DataTable *>(QStringLiteral("lecture_table"));
        // The cell has no valid rectangle until the model has a row and the table has laid it out,
        // and the click below needs its centre.
        ASSERT_TRUE(waitUntil([&] { return table->visualRect(table->model()->index(0, 1)).isValid(); },
                              "the first lecture row laid out"));
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        // Sent to the viewport, because `visualRect` gives its rectangle in viewport coordinates.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(waitUntil([&] { return !page.logic()->pdfUrl().isEmpty(); }, "the first lecture's document"));
        CommonPdfViewer *viewer = page.preview()->viewer();
        // Both conditions are needed: a document must be present, and no load may still be
        // running.
        ASSERT_TRUE(
            waitUntil([&] { return viewer->isDocumentLoaded() && !viewer->isLoading(); }, "the document shown", 10000));

        for (const char *name : {"lectureT_table", "file_table", "pdf_review", "keywords", "search", "next_page"})
            expectInside(page.findChild<QWidget *>(QString::fromLatin1(name)), &page);
        EXPECT_EQ(table->contentWidth(), table->viewport()->width()) << "the two columns fill the table";
        keepShot(&page, QStringLiteral("lecture_%1").arg(size.label));

        // A shorter screen: the rows overflow and the vertical bar takes its width
        // from the columns, not from a horizontal bar.
        page.resize(page.width(), page.height() * 2 / 3);
        EXPECT_TRUE(waitUntil([&] { return table->verticalScrollBar()->isVisible(); }, "the shorter table's bar"));
        ASSERT_TRUE(table->verticalScrollBar()->isVisible());
        // Read once the bar is visible, when the viewport has already lost its width. Equal widths
        // mean that the columns gave way.
        EXPECT_EQ(table->contentWidth(), table->viewport()->width());
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    }
}

TEST_F(DocumentsRenderTest, QuestionBookScreenWithAnUnfoldedBook)
{
    for (const ScreenSize &size : ScreenSize::options()) {
        SCOPED_TRACE(size.label.toStdString());
        Registry::instance().clear();
        adapter().currentSize.set(size);
        // Local to the pass, so the page is destroyed before the next one clears the registry.
        NotePage page;
        page.resize(tabArea(size));
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_TRUE(waitUntil([&] { return page.listView()->row(QStringLiteral("1")); }, "the first book"));
        click(page.listView()->row(QStringLiteral("1"))->unfoldBox());
        // The sub-book's row appears only after the unfolding, so it is looked up again once the
        // wait has ended.
        ASSERT_TRUE(waitUntil([&] { return page.listView()->row(QStringLiteral("102")); }, "its sub-books"));
        BookRow *sub = page.listView()->row(QStringLiteral("102"));
        ASSERT_NE(sub, nullptr);
        // Aimed at the middle of the row, which selects the sub-book.
        click(sub, QPoint(sub->width() / 2, sub->height() / 2));
        CommonPdfViewer *viewer = page.preview()->viewer();
        // The address is checked too, so the wait cannot end before the tap has chosen a document.
        ASSERT_TRUE(waitUntil(
            [&] { return !page.logic()->pdfUrl().isEmpty() && viewer->isDocumentLoaded() && !viewer->isLoading(); },
            "the sub-book's document shown", 10000));

        for (const char *name : {"note_view", "pdf_review", "keywords", "search", "book_row_102"})
            expectInside(page.findChild<QWidget *>(QString::fromLatin1(name)), &page);
        keepShot(&page, QStringLiteral("note_%1").arg(size.label));
    }
}

} // namespace
