// Dialogs from the keyboard: Escape closes those a click beside them may close and
// no other, Tab stays inside an open dialog, and focus goes back where it was when
// the dialog or a full-screen route closes. Route frames are no Tab stops.
#include "gui/navigator.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Picks the onWillPop a table row gets: NotAsked leaves it unset, while Refuses and Agrees install
// a callback that returns false or true.
enum class Asked { NotAsked, Refuses, Agrees };

// The window is new for each test, but the Navigator is one shared instance. So SetUp attaches it
// to this window's host, and TearDown empties and detaches it before the window is destroyed.
struct DialogKeysTest : ::testing::Test
{
    QWidget window;
    QWidget *host = nullptr;

    void SetUp() override
    {
        window.resize(800, 600);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new QWidget(&window);
        layout->addWidget(host);
        Navigator::instance().attach(host);
        // The tests check routes and focus right after a push, pop or key press without waiting,
        // so no fade may delay the result.
        Navigator::instance().setFadeDuration(0);
        RouteOptions page;
        page.name = QStringLiteral("Page");
        Navigator::instance().push([] { return buttons({"first", "second", "third"}); }, page);
        window.show();
        // QApplication::focusWidget() stays null until the window is active, and every test here
        // reads it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        Navigator::instance().reset();
        Navigator::instance().attach(nullptr);
        // Runs pending deleteLater calls now, while the window still exists, instead of leaving
        // them for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each button's object name equals its text, which is how pageButton and the focus checks tell
    // them apart. Creation order gives the Tab order. The box has no parent when it is returned.
    static QWidget *buttons(std::initializer_list<const char *> names)
    {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        for (const char *name : names) {
            auto *b = new QPushButton(QString::fromLatin1(name), box);
            b->setObjectName(QString::fromLatin1(name));
            column->addWidget(b);
        }
        return box;
    }
    // Searches afresh on each call and returns the first match, so names under the window need to
    // be distinct.
    QPushButton *pageButton(const char *name) const
    {
        return window.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    static void escape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
};

} // namespace

TEST_F(DialogKeysTest, RouteFramesAreNoTabStops)
{
    pageButton("first")->setFocus();
    EXPECT_EQ(stopNames(walkTabOrder(&window)), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(DialogKeysTest, EscapeClosesOnlyWhatAClickBesideItMayCloseAndFocusComesBack)
{
    struct Case
    {
        const char *name;
        RouteKind kind;
        bool barrierDismissible;
        Asked asked; // what onWillPop says, if there is one
        bool escapeCloses;
    };
    const Case cases[] = {
        {"dialog closed by a click beside it", RouteKind::Dialog, true, Asked::NotAsked, true},
        {"dialog closed by a click beside it that refuses", RouteKind::Dialog, true, Asked::Refuses, false},
        {"dialog that a click beside it leaves open", RouteKind::Dialog, false, Asked::NotAsked, false},
        {"dialog without a way out (the update)", RouteKind::Dialog, false, Asked::Refuses, false},
        {"dialog that a click leaves open but agrees when asked", RouteKind::Dialog, false, Asked::Agrees, true},
        {"full-screen route", RouteKind::FullScreenDialog, true, Asked::NotAsked, true},
        {"full-screen route that refuses and leaves by itself", RouteKind::FullScreenDialog, true, Asked::Refuses,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second button, not the first, so that a focus merely handed to the page's first
        // control would fail the check at the end of the row.
        pageButton("second")->setFocus(Qt::TabFocusReason);
        RouteOptions options;
        options.name = QStringLiteral("Overlay");
        options.kind = c.kind;
        options.barrierDismissible = c.barrierDismissible;
        if (c.asked != Asked::NotAsked) {
            // A full-screen page refuses and leaves through its own exit; the update stays.
            const bool leaves = c.kind == RouteKind::FullScreenDialog;
            const bool agrees = c.asked == Asked::Agrees;
            // Captures by value because both locals are gone by the time Escape runs the callback.
            // In the last row leaves is true and agrees is false: the callback pops the route
            // itself and then returns false, so the route is gone despite the refusal.
            options.onWillPop = [leaves, agrees] {
                if (leaves)
                    Navigator::instance().pop();
                return agrees;
            };
        }
        const int id = Navigator::instance().push([] { return buttons({"ok"}); }, options);
        ASSERT_TRUE(Navigator::instance().contains(id));
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ok")) << "the dialog's control has focus";
        escape();
        EXPECT_EQ(Navigator::instance().contains(id), !c.escapeCloses);
        if (Navigator::instance().contains(id)) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ok")) << "it kept the focus";
            // Rows that survive Escape are removed by id, so the focus check below covers them too
            // and the next row starts from the bare page.
            Navigator::instance().removeRoute(id);
        }
        EXPECT_EQ(QApplication::focusWidget(), pageButton("second")) << "focus back where it was";
    }
}

TEST_F(DialogKeysTest, TabAndShiftTabStayInsideAnOpenDialog)
{
    pageButton("third")->setFocus();
    RouteOptions options;
    options.name = QStringLiteral("Dialog");
    options.kind = RouteKind::Dialog;
    Navigator::instance().push([] { return buttons({"yes", "no"}); }, options);
    // The page's three buttons still exist under the window, so an exact match on the dialog's two
    // proves that Tab never reaches them.
    EXPECT_EQ(stopNames(walkTabOrder(&window)), (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(stopNames(walkTabOrder(&window, true)), (std::vector<std::string>{"yes", "no"}));
    Navigator::instance().pop();
    EXPECT_EQ(QApplication::focusWidget(), pageButton("third"));
}

TEST_F(DialogKeysTest, FocusGoesToTheNewTopWhenWhatHadItIsGone)
{
    pageButton("first")->setFocus();
    RouteOptions options;
    options.name = QStringLiteral("Dialog");
    options.kind = RouteKind::Dialog;
    const int id = Navigator::instance().push([] { return buttons({"ok"}); }, options);
    // Destroys the widget that had focus before the dialog opened, while the dialog is still up,
    // so closing it finds nothing to give the focus back to.
    delete pageButton("first");
    Navigator::instance().removeRoute(id);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Accepts either a widget within the top route's content or the parent widget holding that
    // content.
    EXPECT_TRUE(Navigator::instance().topContent()->isAncestorOf(focus)
                || focus == Navigator::instance().topContent()->parentWidget())
        << focus->objectName().toStdString();
}
