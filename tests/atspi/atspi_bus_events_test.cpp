// What a screen reader hears when something folds or a dialog opens, read by a real
// AT-SPI client: Qt 6.4's bridge passes neither on, so the program sends them on
// the bridge's own connection (gui/atspi_bus). Each event must arrive from the
// program, for the control that changed.
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "atspi_client.h"
#include "component/dialogs/update_dialog.h"
#include "gui/navigator.h"
#include "support/backend_fixture.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>
#include <QTreeView>

using namespace atspi_test;

namespace {

class AtspiBusEventsTest : public AtspiFixture
{
protected:
    void SetUp() override
    {
        AtspiFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the home screen is opened.
        if (!IsSkipped() && !HasFatalFailure())
            openHome();
    }
};

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Return toggles the sidebar twice. The handle's accessible name tells when each toggle has taken
// effect, and the recorded events are compared only after both.
TEST_F(AtspiBusEventsTest, FoldingTheSidebarIsHeardAsCollapsedThenExpanded)
{
    QWidget *handle = shown(QStringLiteral("sidebar_toggle"));
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(focusOn(handle));
    // Started once the handle has focus, so the recording begins right before the keys.
    BusEventListener listener(window.get());
    ASSERT_TRUE(listener.started());
    press(Qt::Key_Return);
    // The second Return waits for this, so that the fold and the unfold stay two separate changes
    // in a known order.
    ASSERT_TRUE(waitUntil([&] { return handle->accessibleName() == QStringLiteral("展开侧边栏"); }, "the fold"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return handle->accessibleName() == QStringLiteral("收起侧边栏"); }, "the unfold"));
    const QStringList events = listener.finish();
    // The name is read when the reader asks, after both changes: the unfolded one.
    EXPECT_EQ(eventsOf(events, QStringLiteral("object:state-changed:expanded"), QStringLiteral("push button")),
              (QStringList{QStringLiteral("收起侧边栏:0"), QStringLiteral("收起侧边栏:1")}))
        << joined(events);
    // The number after the name is the state's new value, and collapsed mirrors expanded: the fold
    // gives expanded 0 and collapsed 1, the unfold expanded 1 and collapsed 0.
    EXPECT_EQ(eventsOf(events, QStringLiteral("object:state-changed:collapsed"), QStringLiteral("push button")),
              (QStringList{QStringLiteral("收起侧边栏:1"), QStringLiteral("收起侧边栏:0")}))
        << joined(events);
}

// Opens a lecture whose directory has nested entries, then folds and unfolds one of them with the
// arrow keys while the listener records.
TEST_F(AtspiBusEventsTest, FoldingAChapterIsHeardForItsEntry)
{
    openEntry(QStringLiteral("讲义学习"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("lecture_table")) != nullptr; }, "the lecture table"));
    auto *table = qobject_cast<QAbstractItemView *>(shown(QStringLiteral("lecture_table")));
    // Three Down presses from the first row end on row index 3, so at least four rows must be
    // there before the keys are sent.
    ASSERT_TRUE(waitUntil([&] { return table->model()->rowCount() > 3; }, "the lectures"));
    // The fourth lecture's chapters nest.
    ASSERT_TRUE(focusOn(table));
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    auto *tree = qobject_cast<QTreeView *>(shown(QStringLiteral("directory_tree")));
    // A plain QModelIndex holds only while the model keeps its rows. Folding changes the view and
    // not the model, so the index stays usable through the test.
    QModelIndex chapter;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Looked up afresh on each poll, because the tree may not be there yet when Return has
            // just been pressed. A null tree skips the loop and the wait goes on.
            tree = qobject_cast<QTreeView *>(shown(QStringLiteral("directory_tree")));
            // Stops at the first top-level row with children, since only such a row can fold.
            for (int row = 0; tree && row < tree->model()->rowCount() && !chapter.isValid(); ++row)
                if (tree->model()->hasChildren(tree->model()->index(row, 0)))
                    chapter = tree->model()->index(row, 0);
            return chapter.isValid();
        },
        "a chapter with entries"));
    const QString name = chapter.data().toString();
    ASSERT_TRUE(tree->isExpanded(chapter)) << "every entry starts unfolded";
    ASSERT_TRUE(focusOn(tree));
    // Left and Right act on the current item, so the chapter must be current before the keys are
    // sent. Left folds an open entry, Right unfolds a closed one.
    tree->setCurrentIndex(chapter);

    BusEventListener listener(window.get());
    ASSERT_TRUE(listener.started());
    press(Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return !tree->isExpanded(chapter); }, "the chapter folded"));
    press(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return tree->isExpanded(chapter); }, "the chapter unfolded"));
    const QStringList events = listener.finish();
    // Gathered by event type and then by role, not by time of arrival. Both roles are asked for,
    // so the entry may be announced as either one.
    QStringList folds;
    for (const QString &type :
         {QStringLiteral("object:state-changed:expanded"), QStringLiteral("object:state-changed:collapsed")})
        for (const QString &role : {QStringLiteral("tree item"), QStringLiteral("table cell")})
            folds << eventsOf(events, type, role);
    // The first pair is expanded (0 on the fold, 1 on the unfold), the second is collapsed (1,
    // then 0). An event sent twice would lengthen the list and fail the comparison.
    EXPECT_EQ(folds,
              (QStringList{name + QStringLiteral(":0"), name + QStringLiteral(":1"), name + QStringLiteral(":1"),
                           name + QStringLiteral(":0")}))
        << joined(events);
}

// Opens and closes the head menu, then opens the update dialog and leaves it open, all within one
// recording. The two overlays are told apart by role: the menu is heard as a dialog, the update
// dialog as an alert.
TEST_F(AtspiBusEventsTest, AnOverlayThatOpensIsHeardAsADialogWindowThatOpensAndCloses)
{
    openEntry(QStringLiteral("用户手册"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("head_image")) != nullptr; }, "the head image"));
    ASSERT_TRUE(focusOn(shown(QStringLiteral("head_image"))));
    BusEventListener listener(window.get());
    ASSERT_TRUE(listener.started());
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("logout_button")) != nullptr; }, "the head menu"));
    // Open until the reader has asked what opened.
    ASSERT_TRUE(listener.heard(QStringLiteral("window:activate\tdialog\t个人菜单")));
    press(Qt::Key_Escape);
    // The menu must be gone before the next overlay opens, or the window would not get its own
    // activation in between.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("logout_button")) == nullptr; }, "the menu closed"));
    (void)UpdateDialog::open(VersionInfo{QStringLiteral("9.9.9"), QStringLiteral("https://example.invalid/setup.exe")});
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("UpdateDialog"); }, "the update dialog"));
    // The update dialog is still open here, so the menu's is the only deactivation expected below.
    const QStringList events = listener.finish();

    const QString menu = QStringLiteral("个人菜单:0");
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:create"), QStringLiteral("dialog")), QStringList{menu})
        << joined(events);
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:activate"), QStringLiteral("dialog")), QStringList{menu})
        << joined(events);
    // Closed: gone by the time the reader could ask its role.
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:deactivate"), QString()), QStringList{menu}) << joined(events);
    // The window has the keys again between the two.
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:activate"), QStringLiteral("filler")),
              QStringList{QStringLiteral("澄枫教育学生端:0")})
        << joined(events);
    // The version passed to open() is part of the dialog's accessible name, so a match also shows
    // that the event came from this dialog.
    const QString update = QStringLiteral("发现新版本 9.9.9:0");
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:create"), QStringLiteral("alert")), QStringList{update})
        << joined(events);
    EXPECT_EQ(eventsOf(events, QStringLiteral("window:activate"), QStringLiteral("alert")), QStringList{update})
        << joined(events);
}
