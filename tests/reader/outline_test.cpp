// The outline beside the pages: shown by its toggle only for a document that has
// one, its entries go to their pages, and the entry of the page on show is marked.
#include "../viewer/viewer_fixture.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/outline_view.h"
#include "devserver/seed_data.h"

#include <QApplication>
#include <QPdfBookmarkModel>
#include <QTest>
#include <QToolButton>

using namespace viewer_test;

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
    ASSERT_TRUE(toggle->isVisible());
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
