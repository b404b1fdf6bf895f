// The lecture screen from the keyboard: the focus starts on the table's first row,
// the arrow keys move through the lectures and the chapter entries, Enter and Space
// open what a click opens, and both read as a table and a tree to a screen reader.
#include "../support/keyboard_access.h"
#include "app/home/pages/lecture/directory_model.h"
#include "lecture_fixture.h"

#include <QLineEdit>

namespace {

using namespace documents_test;

// Adds the keyboard's position in the tree, which is separate from the open document in
// `logic->selectedNodeId()`: arrows move the first and leave the second alone.
struct LectureKeysTest : LectureScreenTest
{
    // The chapter entry that the keyboard is on.
    qint64 currentEntry() const
    {
        // The view's current index is turned into a node by the model; with no current entry the
        // result is 0.
        const DirectoryNodePtr n = files()->model()->nodeAt(files()->tree()->currentIndex());
        return n ? n->id : 0;
    }
};

TEST_F(LectureKeysTest, TheFocusStartsOnTheFirstLecture)
{
    open();
    // A widget gets keyboard focus only in an active window, so the page is activated before the
    // focus is checked.
    ASSERT_TRUE(activate(page.get()));
    ASSERT_TRUE(waitUntil([this] { return table()->hasFocus(); }, "the focus in the lecture table"))
        << "the focus is on " << describe(focused()).toStdString();
    EXPECT_EQ(table()->currentIndex().row(), 0);
    EXPECT_EQ(accessibleRole(table()), QAccessible::Table);
}

TEST_F(LectureKeysTest, FocusMovedBeforeTheListCameStaysWhereItIs)
{
    // Returns without waiting for the list, because the focus has to move while the table is still
    // empty.
    open(false);
    auto *box =
        page->findChild<QWidget *>(QStringLiteral("keywords"))->findChild<QLineEdit *>(QStringLiteral("search_box"));
    ASSERT_NE(box, nullptr);
    // The student tabs on and back into the box while the list loads.
    ASSERT_FALSE(table()->source() && table()->source()->rowCount() > 0) << "the rows came too early for this case";
    ASSERT_TRUE(focusOn(box));
    // Tab and Backtab end where they began, so the final focus alone doesn't tell that the student
    // has moved; the arriving rows must still leave it in the box.
    press(Qt::Key_Tab);
    ASSERT_NE(focused(), box);
    press(Qt::Key_Backtab);
    ASSERT_EQ(focused(), box);
    settleList(1);
    ASSERT_TRUE(waitUntil([this] { return table()->source() && table()->source()->rowCount() > 0; }, "the rows"));
    // The rows are already there, so this watches for a focus change that comes late, after the
    // list was filled.
    EXPECT_TRUE(expectQuiet("the focus taken from the search box", [this] { return table()->hasFocus(); }));
    EXPECT_EQ(focused(), box);
}

TEST_F(LectureKeysTest, ArrowsMoveThroughTheLecturesAndEnterOrSpaceOpensOne)
{
    timing->lectures.pageReloadDelayMs = 10;
    struct Case
    {
        const char *name;
        QList<int> keys;
        int openedRow; // -1: none
    };
    // Counting starts at row 0. In the fourth case four Downs reach row 4, Up returns to row 3,
    // and the keypad's Enter, a key code of its own, opens that row.
    const Case cases[] = {
        {"enter on the first", {Qt::Key_Return}, 0},
        {"down twice, enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2},
        {"down, space", {Qt::Key_Down, Qt::Key_Space}, 1},
        {"down past and back up, keypad enter",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter},
         3},
        {"arrows alone open nothing", {Qt::Key_Down, Qt::Key_Down}, -1},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case comes to the table afresh: the focus starts on the first row again.
        table()->clearFocus();
        // Without clearing the current index, the table would keep the row of the previous case
        // and the arrows would count from there.
        table()->selectionModel()->clearCurrentIndex();
        ASSERT_TRUE(focusOn(table()));
        // The log grows over the cases, so a new request shows as a count above this one.
        const qsizetype before = directoryRequests().size();
        for (int key : c.keys)
            press(key);
        if (c.openedRow < 0) {
            EXPECT_TRUE(expectQuiet("a directory request", [&] { return directoryRequests().size() > before; }));
            // Row 2 belongs to the one case without an opening, two Downs from row 0. Another such
            // case with other keys would need its own expected row.
            EXPECT_EQ(table()->currentIndex().row(), 2);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return directoryRequests().size() > before; }, "the lecture's directory request"));
        // Rows count from 0 and the lecture ids here from 1, so opening row 2 asks for directory
        // 3.
        EXPECT_EQ(directoryRequests().last().path, QStringLiteral("/admin/lecture/directory/%1").arg(c.openedRow + 1));
        EXPECT_EQ(table()->source()->selectedIndex(), c.openedRow);
        EXPECT_TRUE(accessibleState(table()).focused);
        EXPECT_TRUE(table()->selectionModel()->isRowSelected(c.openedRow)) << "read as the selected row";
    }
}

TEST_F(LectureKeysTest, ArrowsMoveThroughTheChaptersEnterOpensOrFolds)
{
    timing->lectures.pageReloadDelayMs = 10;
    // Lecture 1: 101 导读, 102 第一部分 [103], 104 第二部分 [105 106].
    struct Case
    {
        const char *name;
        QList<int> keys;
        qint64 current;
        qint64 opened;
        QList<qint64> folded;
    };
    // Unfolded, the rows run 101, 102, 103, 104, 105, 106, so four Downs from 101 reach 105. With
    // 102 folded, 103 is hidden and Down goes from 102 straight to 104. Enter on a folder changes
    // its folding and leaves 101 open.
    const Case cases[] = {
        {"starts on the open document", {}, 101, 101, {}},
        {"down to a file, enter opens it",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         105,
         105,
         {}},
        {"end, space", {Qt::Key_End, Qt::Key_Space}, 106, 106, {}},
        {"enter on a folder folds it", {Qt::Key_Down, Qt::Key_Return}, 102, 101, {102}},
        {"enter twice unfolds it again", {Qt::Key_Down, Qt::Key_Return, Qt::Key_Return}, 102, 101, {}},
        {"left folds", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left}, 104, 101, {104}},
        {"right unfolds again", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}, 104, 101, {}},
        {"a folded folder is passed over", {Qt::Key_Down, Qt::Key_Left, Qt::Key_Down}, 104, 101, {102}},
    };
    open(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading lecture 3 in between replaces the tree, so the folding and the open document of
        // the previous case don't carry over to the next.
        run(logic->loadDirectoryTree(QStringLiteral("3")));
        run(logic->loadDirectoryTree(QStringLiteral("1"))); // drawn anew: unfolded, 101 open
        ASSERT_EQ(logic->selectedNodeId(), 101);
        QTreeView *tree = files()->tree();
        ASSERT_TRUE(focusOn(tree));
        for (int key : c.keys)
            press(key);
        // The keyboard's entry and the open document are checked apart: after folding 102 they are
        // 102 and 101.
        EXPECT_EQ(currentEntry(), c.current);
        EXPECT_EQ(logic->selectedNodeId(), c.opened);
        QList<qint64> folded;
        // 102 and 104 are the two folders of lecture 1. Their nodes are looked up by id in each
        // case, since reloading builds a new tree.
        for (qint64 id : {102, 104})
            if (!files()->isExpanded(node(id).get()))
                folded << id;
        EXPECT_EQ(folded, c.folded);
    }
}

TEST_F(LectureKeysTest, TheTreeReadsItsEntriesAndTheOpenDocumentAsSelected)
{
    timing->lectures.pageReloadDelayMs = 10;
    open(false);
    run(logic->loadDirectoryTree(QStringLiteral("1")));
    QTreeView *tree = files()->tree();
    // Qt owns the interface and keeps it in its cache, so the test doesn't delete it.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tree);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Tree);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("讲义目录"));

    // The entries as a screen reader lists them: name and state.
    QStringList entries;
    // The children may include parts other than entries, such as header cells, so the role decides
    // what is listed.
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *item = face->child(i);
        if (!item || item->role() != QAccessible::TreeItem)
            continue;
        QString line = item->text(QAccessible::Name);
        if (item->state().selected)
            line += QStringLiteral(" (selected)");
        if (item->state().expanded)
            line += QStringLiteral(" (expanded)");
        // An open folder has both flags and a file has neither, so they differ for a closed
        // folder, which is expandable but not expanded.
        if (item->state().expandable != item->state().expanded)
            line += QStringLiteral(" (folded)");
        entries << line;
    }
    // Compares order, names and states at once: 导读 alone is selected, both folders read as
    // expanded, and the files carry no folding state.
    EXPECT_EQ(entries,
              (QStringList{QStringLiteral("导读 (selected)"), QStringLiteral("第一部分 全本讲义 (expanded)"),
                           QStringLiteral("结构化面试全真题精讲"), QStringLiteral("第二部分 专项训练 (expanded)"),
                           QStringLiteral("综合分析专项"), QStringLiteral("组织管理专项")}));
}

} // namespace
