// The lecture screen with a chapter tree and a drawn document page, the same
// document full screen, its page field being typed into, its find bar with hits,
// a long lecture's outline beside its pages, the lecture screen while a large
// document downloads, and
// the question-book screen with an unfolded book and a sub-book open, and the same
// list as the keyboard leaves it, its focus ring on a row.
#include "app/home/pages/lecture/logic.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "component/pdf_viewer/document_find.h"
#include "component/pdf_viewer/document_pane.h"
#include "component/pdf_viewer/find_bar.h"
#include "component/pdf_viewer/pdf_full_screen_page.h"
#include "component/pdf_viewer/pdf_pane_states.h"
#include "devserver/seed_data.h"
#include "gui/navigator.h"
#include "toolkit/registry.h"
#include "tour.h"

#include "component/pdf_viewer/pdf_pages_view.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// The document pane has a document on show: a PDF control with a ready document.
bool documentShown(Tour &t)
{
    QWidget *pane = t.find(QStringLiteral("pdf_review"));
    if (!pane)
        return false;
    for (PdfPagesView *view : pane->findChildren<PdfPagesView *>())
        if (view->isVisible() && view->document() && view->document()->status() == QPdfDocument::Status::Ready)
            return true;
    return false;
}

QAbstractItemView *lectureTable(Tour &t)
{
    return qobject_cast<QAbstractItemView *>(t.find(QStringLiteral("lecture_table")));
}

void clickLecture(Tour &t, int row)
{
    if (QAbstractItemView *table = lectureTable(t)) {
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

CommonPdfViewer *lectureViewer(Tour &t)
{
    QWidget *pane = t.find(QStringLiteral("pdf_review"));
    return pane ? pane->findChild<CommonPdfViewer *>() : nullptr;
}

} // namespace

QList<TourScreen> documentTourScreens()
{
    return {
        {QStringLiteral("lecture"),
         [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("讲义学习"));
             t.waitFor([&t] { return lectureTable(t) && lectureTable(t)->model()->rowCount() > 0; });
             t.settle(300);      // the pager's recount
             clickLecture(t, 3); // the fourth lecture: a nested tree with several chapters
             t.waitFor([&t] { return documentShown(t); });
             t.settle(800); // pages render in the background
             t.shoot(QStringLiteral("lecture"));
         }},
        {QStringLiteral("lecture_full_screen"),
         [](Tour &t) {
             t.click(t.find(QStringLiteral("pdf_fullscreen")));
             t.waitFor([] { return qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent()) != nullptr; });
             t.settle(800);
             t.shoot(QStringLiteral("lecture_full_screen"));
             QTest::keyClick(Navigator::instance().topContent(), Qt::Key_Escape);
             t.waitFor([] { return qobject_cast<PdfFullScreenPage *>(Navigator::instance().topContent()) == nullptr; });
             t.settle(200);
         }},
        {QStringLiteral("lecture_page_field"),
         [](Tour &t) {
             // Ctrl+G from the pages: the counter becomes a field, its number selected.
             CommonPdfViewer *viewer = lectureViewer(t);
             viewer->window()->activateWindow();
             t.waitFor([viewer] { return viewer->isActiveWindow(); }, 2000);
             viewer->pdfView()->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(viewer->pdfView(), Qt::Key_G, Qt::ControlModifier);
             QWidget *field = viewer->pane()->findChild<QWidget *>(QStringLiteral("pdf_page_field"));
             QTest::keyClicks(field, QStringLiteral("3"));
             t.settle(300);
             t.shoot(QStringLiteral("lecture_page_field"));
             QTest::keyClick(field, Qt::Key_Escape);
             t.settle(100);
         }},
        {QStringLiteral("lecture_find"),
         [](Tour &t) {
             CommonPdfViewer *viewer = lectureViewer(t);
             viewer->pdfView()->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(viewer->pdfView(), Qt::Key_F, Qt::ControlModifier);
             viewer->pane()->findBar()->field()->insert(QStringLiteral("综合分析"));
             t.waitFor([viewer] { return !viewer->session()->find()->isRunning(); });
             QTest::keyClick(viewer->pane()->findBar()->field(), Qt::Key_Return);
             t.settle(800);
             t.shoot(QStringLiteral("lecture_find"));
             QTest::keyClick(viewer->pane()->findBar()->field(), Qt::Key_Escape);
             t.settle(100);
         }},
        {QStringLiteral("lecture_outline"),
         [](Tour &t) {
             // The first lecture's long document carries an outline.
             clickLecture(t, 0);
             auto *logic = Registry::instance().find<LectureLogic>();
             const QString wanted = devserver::seed::kLongDocumentPath;
             const auto longDocument = [logic, wanted]() -> DirectoryNodePtr {
                 for (const DirectoryNodePtr &node : LectureLogic::getAllNodes(logic->directoryTree.get()))
                     if (node->filePath && *node->filePath == wanted)
                         return node;
                 return nullptr;
             };
             if (!logic || !t.waitFor([&] { return longDocument() != nullptr; }))
                 return;
             logic->updateSelectedFile(longDocument());
             t.waitFor(
                 [&t, wanted] {
                     CommonPdfViewer *viewer = lectureViewer(t);
                     return viewer && viewer->currentUrl().endsWith(wanted) && documentShown(t);
                 },
                 30000);
             t.settle(300);
             t.click(t.find(QStringLiteral("pdf_outline")));
             t.settle(800);
             t.shoot(QStringLiteral("lecture_outline"));
             t.click(t.find(QStringLiteral("pdf_outline")));
         }},
        {QStringLiteral("lecture_loading"),
         [](Tour &t) {
             // The second lecture opens with a large scanned document, not cached yet:
             // shot part-way through its download.
             clickLecture(t, 1);
             t.waitFor(
                 [&t] {
                     CommonPdfViewer *viewer = lectureViewer(t);
                     auto *loading = viewer ? viewer->findChild<PdfLoadingState *>() : nullptr;
                     static const QRegularExpression percent(QStringLiteral("\\((\\d+)%\\)"));
                     const QRegularExpressionMatch m = percent.match(loading ? loading->text() : QString());
                     return loading && loading->isVisible() && m.hasMatch() && m.captured(1).toInt() >= 20;
                 },
                 60000);
             t.shoot(QStringLiteral("lecture_loading"));
             t.waitFor([&t] { return documentShown(t); }, 60000);
             t.settle(300);
         }},
        {QStringLiteral("question_book"),
         [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("题本学习"));
             t.waitFor([&t] { return t.find(QStringLiteral("unfold_1")) != nullptr; });
             t.click(t.find(QStringLiteral("unfold_1")));
             t.settle(200);
             t.click(t.find(QStringLiteral("book_row_102")));
             t.waitFor([&t] { return documentShown(t); });
             t.settle(800);
             t.shoot(QStringLiteral("question_book"));
         }},
        {QStringLiteral("question_book_keyboard"),
         [](Tour &t) {
             // From the keyboard: the ring in the theme's colour round the row that
             // the arrow key moved to, under the sub-book the mouse opened.
             QWidget *row = t.find(QStringLiteral("book_row_102"));
             if (row)
                 row->setFocus(Qt::OtherFocusReason);
             if (QWidget *focus = QApplication::focusWidget())
                 QTest::keyClick(focus, Qt::Key_Down);
             t.settle(200);
             t.shoot(QStringLiteral("question_book_keyboard"));
         }},
    };
}
