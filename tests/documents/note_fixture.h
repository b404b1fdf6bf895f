#pragma once
// The question-book screen on its own, against the development backend: opening
// it, its rows by id, what is highlighted, taps and searches as a person makes them.
#include "app/home/pages/note/book_row.h"
#include "app/home/pages/note/note_view.h"
#include "app/home/pages/note/view.h"
#include "documents_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace documents_test {

struct NoteScreenTest : DocumentsTest
{
    std::unique_ptr<NotePage> page;
    NoteLogic *logic = nullptr;

    void TearDown() override
    {
        page.reset();
        DocumentsTest::TearDown();
    }
    void open()
    {
        page = std::make_unique<NotePage>();
        page->resize(1440, 820);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        logic = page->logic();
        ASSERT_NE(logic, nullptr);
        // New rows are shown after the current event.
        ASSERT_TRUE(
            waitUntil([this] { return !logic->books.isEmpty() && view()->rows().size() >= logic->books.size(); },
                      "the book rows on screen"));
    }
    NoteView *view() const { return page->listView(); }
    BookRow *row(const QString &id) const { return view()->row(id); }
    // Row ids top to bottom; sub-books marked with a leading ">".
    QStringList shownRows() const
    {
        QStringList out;
        for (BookRow *r : view()->rows())
            out << (r->kind() == BookRow::Kind::SubBook ? QStringLiteral(">") : QString()) + r->id();
        return out;
    }
    QStringList highlighted() const
    {
        QStringList out;
        for (BookRow *r : view()->rows())
            if (r->isSelected())
                out << r->id();
        return out;
    }
    void tapRow(const QString &id)
    {
        BookRow *r = row(id);
        ASSERT_NE(r, nullptr) << id.toStdString();
        click(r, QPoint(r->width() * 3 / 4, r->height() / 2));
    }
    void tapUnfold(const QString &id)
    {
        BookRow *r = row(id);
        ASSERT_NE(r, nullptr) << id.toStdString();
        ASSERT_NE(r->unfoldBox(), nullptr) << id.toStdString();
        click(r->unfoldBox());
        pump(20);
    }
    void search(const QString &keyword)
    {
        auto *field = view()
                          ->findChild<QWidget *>(QStringLiteral("keywords"))
                          ->findChild<QLineEdit *>(QStringLiteral("search_box"));
        field->setFocus();
        field->selectAll();
        typeText(field, keyword);
        QTest::keyClick(field, Qt::Key_Return);
        const qsizetype before = bookListRequests().size();
        click(view()->findChild<QWidget *>(QStringLiteral("search")));
        ASSERT_TRUE(waitUntil([&] { return bookListRequests().size() > before; }));
        pump(50);
    }
};

} // namespace documents_test
