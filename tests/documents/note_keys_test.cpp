// The question-book list from the keyboard: the focus starts on the first row, the
// arrow keys move it, Right and Left unfold and fold, Enter and Space select a book
// as a tap does, and each row reads its book to a screen reader.
#include "../support/keyboard_access.h"
#include "note_fixture.h"

namespace {

using namespace documents_test;

struct NoteKeysTest : NoteScreenTest
{
    // The book id of the row with the focus ("" for none, ">" before a sub-book).
    QString focusedRow() const
    {
        for (BookRow *r : view()->rows())
            if (r->hasFocus())
                return (r->kind() == BookRow::Kind::SubBook ? QStringLiteral(">") : QString()) + r->id();
        return QString();
    }
    ::testing::AssertionResult focusOnRow(const QString &id)
    {
        // Rows made again (after a fold) are shown on a later turn.
        const WaitResult shown = waitUntil([&] { return row(id) && row(id)->isVisible(); }, "the row on screen");
        if (!shown)
            return shown;
        return focusOn(row(id));
    }
};

TEST_F(NoteKeysTest, TheFocusStartsOnTheFirstRow)
{
    open();
    ASSERT_TRUE(activate(page.get()));
    ASSERT_TRUE(waitUntil([this] { return focusedRow() == QStringLiteral("1"); }, "the focus on the first row"));
}

TEST_F(NoteKeysTest, ArrowsMoveAndUnfoldEnterAndSpaceSelect)
{
    struct Case
    {
        const char *name;
        const char *from;
        QList<int> keys;
        const char *focusAfter;
        QSet<QString> unfolded;
        QSet<QString> selected;
    };
    const Case cases[] = {
        {"down twice", "1", {Qt::Key_Down, Qt::Key_Down}, "3", {}, {}},
        {"up stops at the first row", "2", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, "1", {}, {}},
        {"end and home", "3", {Qt::Key_End}, "14", {}, {}},
        {"home", "9", {Qt::Key_Home}, "1", {}, {}},
        {"right unfolds, down enters the sub-books", "1", {Qt::Key_Right, Qt::Key_Down}, ">101", {"1"}, {}},
        {"right twice unfolds once", "1", {Qt::Key_Right, Qt::Key_Right}, "1", {"1"}, {}},
        {"left folds again", "1", {Qt::Key_Right, Qt::Key_Left}, "1", {}, {}},
        {"right on a book without sub-books", "3", {Qt::Key_Right}, "3", {}, {}},
        {"enter selects", "2", {Qt::Key_Return}, "2", {}, {"2"}},
        {"space selects", "4", {Qt::Key_Space}, "4", {}, {"4"}},
        {"a sub-book from the keyboard",
         "1",
         {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         ">102",
         {"1"},
         {"102"}},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logic->expandedIds.clear();
        logic->selectedIds.clear();
        ASSERT_TRUE(waitUntil([this] { return row(QStringLiteral("101")) == nullptr; }, "the list folded"));
        ASSERT_TRUE(focusOnRow(QString::fromUtf8(c.from)));
        for (int key : c.keys) {
            press(key);
            // A fold or unfold makes the rows again: the focus comes back to its row.
            ASSERT_TRUE(waitUntil([this] { return !focusedRow().isEmpty(); }, "the focus on a row"));
        }
        EXPECT_EQ(focusedRow(), QString::fromUtf8(c.focusAfter));
        EXPECT_EQ(logic->expandedIds.get(), c.unfolded);
        EXPECT_EQ(logic->selectedIds.get(), c.selected);
    }
}

TEST_F(NoteKeysTest, TheUnfoldBoxKeepsTheFocusThroughItsPress)
{
    open();
    QPushButton *box = row(QStringLiteral("1"))->unfoldBox();
    ASSERT_TRUE(focusOn(box));
    // Each fold or unfold moves the focus once, to the new box: never along the rows
    // that are made again (a screen reader would announce each of them).
    int moves = 0;
    const QMetaObject::Connection counting =
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [&moves] { ++moves; });
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return row(QStringLiteral("101")) != nullptr; }, "the sub-books"));
    ASSERT_TRUE(waitUntil([this] { return focused() == row(QStringLiteral("1"))->unfoldBox(); },
                          "the focus back on the new unfold box"));
    EXPECT_EQ(accessibleName(focused()), QStringLiteral("收起子题本"));
    EXPECT_EQ(moves, 1);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return row(QStringLiteral("101")) == nullptr; }, "the sub-books folded"));
    ASSERT_TRUE(waitUntil([this] { return focused() == row(QStringLiteral("1"))->unfoldBox(); },
                          "the focus on the folded book's new unfold box"));
    EXPECT_EQ(accessibleName(focused()), QStringLiteral("展开子题本"));
    EXPECT_EQ(moves, 2);
    QObject::disconnect(counting);
}

TEST_F(NoteKeysTest, RowsReadTheirBookAndColumns)
{
    open();
    struct Case
    {
        const char *id;
        QString name;
        QString description;
        QString unfoldName; // "" for a row without sub-books
    };
    const Case cases[] = {
        {"1", QString(), QString(), QStringLiteral("展开子题本")},
        {"4", QStringLiteral("银行面试题本"), QStringLiteral("专业：金融学，题目数量：60"), QString()},
        {"11", QStringLiteral("时政热点题本"), QStringLiteral("专业：，题目数量：0"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        BookRow *r = row(QString::fromUtf8(c.id));
        ASSERT_NE(r, nullptr);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(r);
        ASSERT_NE(face, nullptr);
        if (!c.name.isEmpty()) {
            EXPECT_EQ(face->text(QAccessible::Name), c.name);
            EXPECT_EQ(face->text(QAccessible::Description), c.description);
        } else {
            EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
        }
        EXPECT_EQ(r->unfoldBox() ? accessibleName(r->unfoldBox()) : QString(), c.unfoldName);
    }
}

} // namespace
