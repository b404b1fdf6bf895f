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
        // A row a layout took while the list showed is shown on a later turn.
        ASSERT_TRUE(waitUntil([r] { return r->isVisible(); }, "the row on screen")) << id.toStdString();
        click(r, QPoint(r->width() * 3 / 4, r->height() / 2));
    }
    void tapUnfold(const QString &id)
    {
        BookRow *r = row(id);
        ASSERT_NE(r, nullptr) << id.toStdString();
        ASSERT_NE(r->unfoldBox(), nullptr) << id.toStdString();
        const QSet<QString> before = logic->expandedIds.get();
        click(r->unfoldBox());
        ASSERT_TRUE(waitUntil([&] { return logic->expandedIds.get() != before; }, "the book to fold or unfold"));
        flushLayouts(); // its rows laid out before they are tapped
    }
    // What the answer to a search leaves to await.
    enum class Answer {
        NewRows,     // its list replaces the rows
        FailureLine, // it fails with its console line
        NoTrace,     // it has no list: nothing changes, so nothing may change for a while
    };
    void search(const QString &keyword, Answer answer = Answer::NewRows)
    {
        auto *field = view()
                          ->findChild<QWidget *>(QStringLiteral("keywords"))
                          ->findChild<QLineEdit *>(QStringLiteral("search_box"));
        field->setFocus();
        field->selectAll();
        typeText(field, keyword);
        QTest::keyClick(field, Qt::Key_Return);
        const qsizetype before = bookListRequests().size();
        ConsoleCapture console;
        const qsizetype failuresBefore = console.matching(QStringLiteral("获取题本错误: ")).size();
        const QList<BookRow *> rowsBefore = view()->rows();
        QList<QPointer<BookRow>> kept;
        for (BookRow *r : rowsBefore)
            kept << r;
        // New rows are new objects: the old ones are gone or no longer listed.
        const auto rowsReplaced = [&] {
            const QList<BookRow *> now = view()->rows();
            for (const QPointer<BookRow> &r : kept)
                if (r && now.contains(r.data()))
                    return false;
            return now != rowsBefore || rowsBefore.isEmpty();
        };
        click(view()->findChild<QWidget *>(QStringLiteral("search")));
        ASSERT_TRUE(waitUntil([&] { return bookListRequests().size() > before; }, "the search request"));
        switch (answer) {
        case Answer::NewRows:
            ASSERT_TRUE(waitUntil(rowsReplaced, "the answer's rows"));
            break;
        case Answer::FailureLine:
            ASSERT_TRUE(
                waitUntil([&] { return console.matching(QStringLiteral("获取题本错误: ")).size() > failuresBefore; },
                          "the failure's console line"));
            break;
        case Answer::NoTrace:
            EXPECT_TRUE(expectQuiet("the rows to change after an answer without a list", rowsReplaced, 50));
            break;
        }
    }
};

} // namespace documents_test
