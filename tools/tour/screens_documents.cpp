// The lecture screen with a chapter tree and a drawn document page, and the
// question-book screen with an unfolded book and a sub-book open.
#include "tour.h"

#include <QAbstractItemView>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>

namespace {

// The document pane has a document on show: a PDF control with a ready document.
bool documentShown(Tour &t)
{
    QWidget *pane = t.find(QStringLiteral("pdf_review"));
    if (!pane)
        return false;
    for (QPdfView *view : pane->findChildren<QPdfView *>())
        if (view->isVisible() && view->document() && view->document()->status() == QPdfDocument::Status::Ready)
            return true;
    return false;
}

} // namespace

QList<TourScreen> documentTourScreens()
{
    return {
        {QStringLiteral("lecture"), [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("讲义学习"));
             auto *table = qobject_cast<QAbstractItemView *>(t.find(QStringLiteral("lecture_table")));
             t.waitFor([&] {
                 table = qobject_cast<QAbstractItemView *>(t.find(QStringLiteral("lecture_table")));
                 return table && table->model()->rowCount() > 0;
             });
             t.settle(300); // the pager's recount
             if (table) {
                 // The fourth lecture: a nested tree with several chapters.
                 const QRect cell = table->visualRect(table->model()->index(3, 1));
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
             }
             t.waitFor([&t] { return documentShown(t); });
             t.settle(800); // pages render in the background
             t.shoot(QStringLiteral("lecture"));
         }},
        {QStringLiteral("question_book"), [](Tour &t) {
             t.openSidebarEntry(QStringLiteral("题本学习"));
             t.waitFor([&t] { return t.find(QStringLiteral("unfold_1")) != nullptr; });
             t.click(t.find(QStringLiteral("unfold_1")));
             t.settle(200);
             t.click(t.find(QStringLiteral("book_row_102")));
             t.waitFor([&t] { return documentShown(t); });
             t.settle(800);
             t.shoot(QStringLiteral("question_book"));
         }},
    };
}
