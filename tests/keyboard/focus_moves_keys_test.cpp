// Where the keyboard focus goes when the control that holds it disables itself or
// is replaced, on the real screens against the development backend: one table of
// (screen, control, key, what ends the action, every place the focus moved to).
// The trail records each focus change, so a case fails as soon as the focus passes
// through any other control (the first sidebar entry, where Qt would hand it) or
// moves twice where once is enough.
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/pages/psyc/logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "common/websocket_service.h"
#include "gui/focus_rule.h"
#include "support/backend_fixture.h"
#include "support/keyboard_access.h"
#include "support/qstring_print.h"
#include "support/test_util.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// The object names of the widgets the focus moved to, in order.
class FocusTrail
{
public:
    FocusTrail()
    {
        m_connection = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget *, QWidget *now) {
            m_moves << (now ? (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                                           : now->objectName())
                            : QStringLiteral("(none)"));
        });
    }
    ~FocusTrail() { QObject::disconnect(m_connection); }
    FocusTrail(const FocusTrail &) = delete;
    FocusTrail &operator=(const FocusTrail &) = delete;
    const QStringList &moves() const { return m_moves; }

private:
    QMetaObject::Connection m_connection;
    QStringList m_moves;
};

class FocusMovesKeysTest : public BackendFixture
{
public:
    using BackendFixture::shown;
    using BackendFixture::studentJoined;
    void SetUp() override
    {
        BackendFixture::SetUp();
        timing->interview.drawMs = 60;
        loginDirectly();
        openApp();
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, "the home frame", 10000));
        ASSERT_TRUE(activate(window.get()));
    }
    void TearDown() override
    {
        BackendFixture::TearDown();
        // The dialogue service and the answer timer are one per run: a closed
        // interview page ends them for good.
        WebSocketService::resetInstance();
        Countdown::resetInstance();
    }

    // Opens the study page of the sidebar entry `label` and waits for `ready` there.
    ::testing::AssertionResult open(const QString &label, const QString &ready)
    {
        SidebarRow *entry = nullptr;
        for (SidebarRow *r : HomePage::sidebarPage()->rows())
            if (r->label()->text() == label)
                entry = r;
        if (!entry)
            return ::testing::AssertionFailure() << "no sidebar entry " << label.toStdString();
        entry->activate();
        if (!waitUntil([&] { return shown(ready) != nullptr; }, "the page's first control", 10000))
            return ::testing::AssertionFailure() << ready.toStdString() << " never showed";
        return ::testing::AssertionSuccess();
    }

    TimingsOverride timing;
};

struct FocusCase
{
    const char *name;
    QString page;                                                             // sidebar entry
    QString control;                                                          // where the focus is
    QString ready;                                                            // shown once the page is there
    std::function<void(FocusMovesKeysTest &, devserver::DevServer &)> before; // set-up on the page
    int key;
    std::function<bool()> busy;                     // checked right after the key
    std::function<bool(FocusMovesKeysTest &)> done; // the action's end
    QStringList trail;                              // every focus move, in order
    QString last;                                   // where the focus is at the end
};

QLineEdit *codeField()
{
    return Navigator::instance().topContent()->findChild<QLineEdit *>(QStringLiteral("code_field"));
}

} // namespace

TEST_F(FocusMovesKeysTest, TheFocusStaysWithTheTaskAndNeverPassesThroughTheSidebar)
{
    const auto connected = [](FocusMovesKeysTest &t) { return t.studentJoined(); };
    const auto typeCode = [](FocusMovesKeysTest &, devserver::DevServer &backend) {
        QTest::keyClicks(codeField(), backend.issueLoginCode());
    };
    const FocusCase cases[] = {
        {"settings: 保存 keeps the focus while it saves",
         QStringLiteral("设置"),
         QStringLiteral("save"),
         QStringLiteral("save"),
         {},
         Qt::Key_Space,
         [] { return !pressable(qobject_cast<QAbstractButton *>(QApplication::focusWidget())); },
         [](FocusMovesKeysTest &) {
             auto *save = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
             return save && pressable(save);
         },
         {},
         QStringLiteral("save")},
        {"interview: 连接 keeps it, then 断开 takes its place",
         QStringLiteral("面试模拟"),
         QStringLiteral("connect_button"),
         QStringLiteral("connect_button"),
         typeCode,
         Qt::Key_Return,
         {},
         connected,
         {QStringLiteral("disconnect_button")},
         QStringLiteral("disconnect_button")},
        {"interview: the random pick keeps it through the draw, the waiting state takes it after",
         QStringLiteral("面试模拟"),
         QStringLiteral("roulette_button"),
         QStringLiteral("disconnect_button"),
         [](FocusMovesKeysTest &t, devserver::DevServer &backend) {
             backend.offerUnits(json::array({{{"id", 1}, {"name", "甲"}}, {{"id", 2}, {"name", "乙"}}}));
             waitUntil([&] { return t.shown(QStringLiteral("roulette_button")) != nullptr; }, "the picker", 10000);
         },
         Qt::Key_Space,
         [] { return QApplication::focusWidget()->objectName() == QStringLiteral("roulette_button"); },
         [](FocusMovesKeysTest &t) { return t.shown(QStringLiteral("waiting_state")) != nullptr; },
         {QStringLiteral("waiting_state")},
         QStringLiteral("waiting_state")},
        {"psychology: an answer hands it to the loading view, then to the next question's first answer",
         QStringLiteral("心理测试"),
         QStringLiteral("answer_B"),
         QStringLiteral("answer_B"),
         {},
         Qt::Key_Return,
         {},
         [](FocusMovesKeysTest &) {
             auto *logic = Registry::instance().find<PsychologyLogic>();
             return logic && !logic->isLoading() && QApplication::focusWidget()
                 && QApplication::focusWidget()->objectName() == QStringLiteral("answer_A");
         },
         {QStringLiteral("psy_loading"), QStringLiteral("answer_A")},
         QStringLiteral("answer_A")},
    };
    for (const FocusCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.page, c.ready));
        if (c.before)
            c.before(*this, server);
        QWidget *control = shown(c.control);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(focusOn(control));
        FocusTrail trail;
        press(c.key);
        if (c.busy) {
            EXPECT_TRUE(c.busy()) << "busy, with the focus kept";
        }
        ASSERT_TRUE(waitUntil([&] { return c.done(*this); }, "the action's end", 10000));
        EXPECT_EQ(trail.moves().join(QLatin1Char(' ')).toStdString(), c.trail.join(QLatin1Char(' ')).toStdString());
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), c.last);
    }
}

TEST_F(FocusMovesKeysTest, TheLastAnswerOfAPassHandsTheFocusToTheCompletionView)
{
    ASSERT_TRUE(open(QStringLiteral("心理测试"), QStringLiteral("answer_A")));
    ASSERT_TRUE(focusOn(shown(QStringLiteral("answer_A"))));
    auto *logic = Registry::instance().find<PsychologyLogic>();
    ASSERT_NE(logic, nullptr);
    FocusTrail trail;
    for (int answered = 0; answered < 100 && !logic->passFinished(); ++answered) {
        ASSERT_NE(focused(), nullptr);
        const QString id = logic->currentId();
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil(
            [&] {
                return (logic->passFinished() || logic->currentId() != id) && !logic->isLoading() && focused()
                    && focused()->objectName() != QStringLiteral("psy_loading");
            },
            "the next question or the end", 10000));
    }
    ASSERT_TRUE(logic->passFinished());
    // Each answer: the loading view, then the next question's first answer; the last
    // one ends on "再测一次" (the loading view before it only when the end was fetched).
    QStringList moves = trail.moves();
    const std::string all = moves.join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.takeLast().toStdString(), "retest") << all;
    if (moves.size() % 2 == 1) {
        EXPECT_EQ(moves.takeLast().toStdString(), "psy_loading") << all;
    }
    ASSERT_FALSE(moves.isEmpty()) << "more than one question answered";
    for (qsizetype i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves.at(i).toStdString(), i % 2 == 0 ? "psy_loading" : "answer_A") << "move " << i << ": " << all;
}

TEST_F(FocusMovesKeysTest, TheHeadMenuKeepsTabAndTheLogOutGoesStraightToThePassword)
{
    ASSERT_TRUE(open(QStringLiteral("用户手册"), QStringLiteral("head_image")));
    ASSERT_TRUE(focusOn(shown(QStringLiteral("head_image"))));
    {
        FocusTrail trail;
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil(
            [&] {
                return shown(QStringLiteral("logout_button")) && focused() == shown(QStringLiteral("logout_button"));
            },
            "the menu with the focus on 退出登录", 10000));
        EXPECT_EQ(trail.moves(), QStringList{QStringLiteral("logout_button")});
    }
    {
        // Its one control: Tab and Shift+Tab stay on it without a move.
        FocusTrail trail;
        press(Qt::Key_Tab);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(trail.moves(), QStringList());
        EXPECT_EQ(focused(), shown(QStringLiteral("logout_button")));
    }
    FocusTrail trail;
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
    ASSERT_TRUE(waitUntil([&] { return !trail.moves().isEmpty(); }, "a focus move", 5000));
    EXPECT_EQ(trail.moves(), QStringList{QStringLiteral("password")});
}
