// The interview page, the update dialog and the categorised bank read by a real
// AT-SPI client (screen_tree.py), with the program's own events logged as they go
// out: how many focus events, for which control, and what is announced; and the
// password typed into the login screen while an AT-SPI client listens to every
// text event (none may carry a typed character).
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "atspi_client.h"
#include "common/websocket_service.h"
#include "component/dialogs/update_dialog.h"
#include "support/backend_fixture.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

using namespace atspi_test;

namespace {

class AtspiScreensTest : public AtspiFixture
{
protected:
    void TearDown() override
    {
        BackendFixture::TearDown();
        // The dialogue service and the answer timer are one per run: a closed
        // interview page ends them for good.
        WebSocketService::resetInstance();
        Countdown::resetInstance();
    }
    static void expectTree(const QString &screen)
    {
        const ClientRun client = readScreen(screen);
        ASSERT_TRUE(client.ended) << client.err.toStdString();
        EXPECT_EQ(client.code, 0) << "tree:\n" << client.out.toStdString() << "\n" << client.err.toStdString();
    }
};

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST_F(AtspiScreensTest, TheInterviewIsReadAsAListWithItsPointerAndItsChangesAreHeardOnce)
{
    openHome();
    openEntry(QStringLiteral("面试模拟"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("connect_button")) != nullptr; }, "the interview page"));
    auto *code = qobject_cast<QLineEdit *>(shown(QStringLiteral("code_field")));
    ASSERT_NE(code, nullptr);
    QTest::keyClicks(code, server.issueLoginCode());
    ASSERT_TRUE(focusOn(shown(QStringLiteral("connect_button"))));

    AccessibleEventLog log;
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return studentJoined(); }, "the connection"));
    // One focus event: 断开 takes the place of 连接, which kept the focus meanwhile.
    EXPECT_EQ(joined(log.focusTargets()), "disconnect_button");
    server.sendQuestions(json::array({{{"title", "第一题"}}, {{"title", "第二题"}}}));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("question_row_1")) != nullptr; }, "the questions"));
    server.animate(1);
    ASSERT_TRUE(waitUntil([&] { return log.announcements().size() >= 4; }, "the pointer to be heard"));
    EXPECT_EQ(joined(log.announcements()),
              "连接状态：正在连接... | 连接状态：教师端已连接 | 收到 2 道试题 | 教师指向第2题：第二题");
    EXPECT_EQ(joined(log.focusTargets()), "disconnect_button") << "nothing else took the focus";

    expectTree(QStringLiteral("interview"));
}

TEST_F(AtspiScreensTest, TheUpdateDialogIsAnAlertWithItsMessageAndTakesTheFocus)
{
    openHome();
    AccessibleEventLog log;
    (void)UpdateDialog::open(VersionInfo{QStringLiteral("9.9.9"), QStringLiteral("https://example.invalid/setup.exe")});
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("UpdateDialog"); }, "the update dialog"));
    QWidget *dialog = Navigator::instance().topContent();
    ASSERT_NE(dialog, nullptr);
    const AccessibleFacts facts = accessibleFacts(dialog);
    EXPECT_EQ(roleName(facts.role), roleName(QAccessible::AlertMessage));
    EXPECT_EQ(facts.name, QStringLiteral("发现新版本 9.9.9"));
    EXPECT_FALSE(facts.description.isEmpty());
    QStringList opened;
    for (const AccessibleEventLog::Entry &e : log.entries())
        if (e.object == dialog)
            opened << QStringLiteral("%1:%2").arg(int(e.type), 0, 16).arg(e.name);
    EXPECT_EQ(log.namesOf(QAccessible::DialogStart, QAccessible::AlertMessage), QStringList{facts.name})
        << joined(opened);
    ASSERT_EQ(log.focusTargets().size(), 1) << joined(log.focusTargets());
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the focus went into the dialog";

    expectTree(QStringLiteral("update_dialog"));
}

TEST_F(AtspiScreensTest, TheCategorisedBankNamesItsIconButtonsAndItsCategoriesInChinese)
{
    openHome();
    openEntry(QStringLiteral("专业题库"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("refresh_button")) != nullptr; }, "the bank"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("cate_tag")) != nullptr; }, "the cards"));
    expectTree(QStringLiteral("banks"));
}

TEST_F(AtspiScreensTest, NoTextEventCarriesATypedPasswordCharacter)
{
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(activate(window.get()));
    auto *password = top<QLineEdit>(QStringLiteral("password"));
    auto *captcha = top<QLineEdit>(QStringLiteral("captcha"));
    ASSERT_NE(password, nullptr);
    ASSERT_NE(captcha, nullptr);

    QProcess client;
    client.start(python(),
                 {QStringLiteral(TESSARY_ATSPI_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                  QStringLiteral("40"), QStringLiteral("text_events"), QStringLiteral("QZJX")});
    QString out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out += QString::fromUtf8(client.readAllStandardOutput());
            return out.contains(QStringLiteral("listening")) || client.state() == QProcess::NotRunning;
        },
        "the AT-SPI listener", 20000));
    ASSERT_TRUE(out.contains(QStringLiteral("listening"))) << client.readAllStandardError().toStdString();

    const QString typed = QStringLiteral("kw7#Rv");
    ASSERT_TRUE(focusOn(password));
    QTest::keyClicks(password, typed);
    QTest::keyClick(password, Qt::Key_Backspace);
    // What a screen reader reads back from the field itself: what it shows, the
    // mask once per character typed, and no typed character.
    const ClientRun review = readScreen(QStringLiteral("password_text"));
    ASSERT_TRUE(review.ended) << review.err.toStdString();
    ASSERT_EQ(review.code, 0) << review.out.toStdString() << review.err.toStdString();
    const QChar mask(u'*'); // what a hidden text reads as, whatever the field draws
    for (const QString &line : review.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString what = line.section(QLatin1Char('\t'), 0, 0);
        const QString read = line.section(QLatin1Char('\t'), 1);
        for (const QChar ch : typed)
            EXPECT_FALSE(read.contains(ch)) << "a typed character read back: " << line.toStdString();
        const QStringList texts = {QStringLiteral("text"), QStringLiteral("char"), QStringLiteral("word"),
                                   QStringLiteral("line"), QStringLiteral("selection")};
        if (what == QStringLiteral("character")) {
            // A code point: none, or the mask's.
            EXPECT_TRUE(read == QStringLiteral("0") || read == QString::number(mask.unicode())) << line.toStdString();
        } else if (texts.contains(what.section(QLatin1Char(' '), 0, 0))) {
            EXPECT_EQ(QString(read).remove(mask), QString()) << "only the mask: " << line.toStdString();
        }
    }
    EXPECT_TRUE(review.out.contains(QStringLiteral("count\t%1\n").arg(password->text().size())))
        << review.out.toStdString();
    EXPECT_TRUE(review.out.contains(QStringLiteral("text\t") + QString(password->text().size(), mask) + u'\n'))
        << "the field reads as it shows: " << review.out.toStdString();
    password->clear(); // as when the login screen closes
    // Done: an ordinary field's text, which does reach the listener, ends it.
    ASSERT_TRUE(focusOn(captcha));
    QTest::keyClicks(captcha, QStringLiteral("QZJX"));
    const bool ended = waitUntil([&] { return client.state() == QProcess::NotRunning; }, "the listener to end", 30000);
    out += QString::fromUtf8(client.readAllStandardOutput());
    if (!ended) {
        client.kill();
        client.waitForFinished(5000);
    }
    // It ends on the ordinary field's text: the events did reach it.
    ASSERT_TRUE(ended) << out.toStdString() << client.readAllStandardError().toStdString();

    int maskedEvents = 0;
    int caretMoves = 0;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 4)
            continue;
        for (const QChar ch : typed)
            EXPECT_FALSE(parts.at(3).contains(ch)) << "a typed character in: " << line.toStdString();
        if (parts.at(1) != QStringLiteral("password text"))
            continue;
        if (parts.at(0).startsWith(QStringLiteral("object:text-changed")))
            ++maskedEvents;
        if (parts.at(0) == QStringLiteral("object:text-caret-moved"))
            ++caretMoves;
    }
    // The field still tells a screen reader that characters came and went, and
    // where the caret is.
    EXPECT_GE(maskedEvents, 1) << out.toStdString();
    EXPECT_GE(caretMoves, 1) << out.toStdString();
}

TEST_F(AtspiScreensTest, OpeningALectureFromTheTableSendsNoFocusEventForTheChapterTree)
{
    openHome();
    openEntry(QStringLiteral("讲义学习"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("lecture_table")) != nullptr; }, "the lecture table"));
    QWidget *table = shown(QStringLiteral("lecture_table"));
    ASSERT_TRUE(waitUntil([&] { return table->hasFocus(); }, "the focus in the table (a list screen starts there)"));
    AccessibleEventLog log;
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pdf_view")) != nullptr; }, "the lecture's document"));
    QStringList focusOnOthers;
    const auto others = [&] {
        focusOnOthers.clear();
        for (const AccessibleEventLog::Entry &e : log.entries())
            if (e.type == QAccessible::Focus && e.object != table)
                focusOnOthers << (e.object ? e.object->objectName() : QStringLiteral("(gone)")) + QLatin1Char(' ')
                        + e.name;
        return !focusOnOthers.isEmpty();
    };
    // The tree is filled and redrawn on later turns: none of that may announce it.
    EXPECT_TRUE(expectQuiet("a focus event for a control without the keys", others, 200));
    EXPECT_TRUE(table->hasFocus());
    EXPECT_EQ(joined(focusOnOthers), "") << "only the control with the keys may be announced";
}

TEST_F(AtspiScreensTest, TheLectureTableShowsAScreenReaderOnlyItsShownColumns)
{
    openHome();
    openEntry(QStringLiteral("讲义学习"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("lecture_table")) != nullptr; }, "the lecture table"));
    auto *table = qobject_cast<QAbstractItemView *>(shown(QStringLiteral("lecture_table")));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(waitUntil([&] { return table->model() && table->model()->rowCount() > 0; }, "the lectures"));
    // The columns of width 0 (ID, 岗位代码 …) hold data the screen keeps, not text to read.
    expectTree(QStringLiteral("lecture_table"));
}
