// The search box and button: typing stays in the field, Enter and the pointer
// leaving store the keyword, a keyword set elsewhere shows with the caret at the end.
#include "../support/test_util.h"
#include "component/search/search_box_widget.h"
#include "component/search/search_button_widget.h"
#include "documents_fixture.h"
#include "support/qstring_print.h"
#include "toolkit/observable.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using documents_test::typeText;

// Puts the search box in a shown window, with an observable keyword and a list of submitted texts
// around it. Text can travel both ways: Enter or the leaving pointer carries it from the field to
// the keyword, and a keyword changed elsewhere is written back to the field. Only Enter also calls
// the submit callback. The button is tested alone, without the window.
struct SearchBoxTest : ::testing::Test
{
    // Declared before the window and so destroyed after it, which keeps it alive for as long as
    // the box that points to it.
    Observable<QString> keyword{QStringLiteral("初始")};
    QStringList submitted;
    QWidget window;
    // Owned by the window, its parent.
    SearchBoxWidget *box = nullptr;

    void SetUp() override
    {
        window.resize(400, 100);
        box = new SearchBoxWidget(
            QStringLiteral("输入讲义名称"), [this](const QString &text) { submitted << text; }, &keyword, 170, 34,
            &window);
        // The box covers x 20 to 190 and y 20 to 54, which leaves free window around it for the
        // pointer to move to.
        box->move(20, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QLineEdit *field() const { return box->findChild<QLineEdit *>(QStringLiteral("search_box")); }
};

TEST_F(SearchBoxTest, StartsWithTheKeywordAndShowsTheHint)
{
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), QStringLiteral("初始"));
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("输入讲义名称"));
    EXPECT_EQ(field()->height(), 34);
}

TEST_F(SearchBoxTest, TypingChangesOnlyTheField)
{
    QSignalSpy changes(&keyword, &ObservableBase::changed);
    field()->setFocus();
    // Selects the initial text so that typing replaces it instead of adding to it.
    field()->selectAll();
    typeText(field(), QStringLiteral("面试"));
    EXPECT_EQ(field()->text(), QStringLiteral("面试"));
    EXPECT_EQ(keyword(), QStringLiteral("初始"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(submitted.isEmpty());
}

TEST_F(SearchBoxTest, EnterStoresTheKeywordTellsTheHostAndKeepsTheFocus)
{
    field()->setFocus();
    field()->selectAll();
    typeText(field(), QStringLiteral("结构化"));
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(keyword(), QStringLiteral("结构化"));
    EXPECT_EQ(submitted, QStringList{QStringLiteral("结构化")});
    EXPECT_TRUE(field()->hasFocus());
}

TEST_F(SearchBoxTest, PointerLeavingTheBoxStoresTheKeyword)
{
    field()->setText(QStringLiteral("综合分析"));
    // The pointer must first be inside, or the next move would not count as leaving.
    QTest::mouseMove(&window, box->geometry().center());
    EXPECT_EQ(keyword(), QStringLiteral("初始")) << "entering stores nothing";
    QTest::mouseMove(&window, QPoint(380, 90));
    EXPECT_EQ(keyword(), QStringLiteral("综合分析"));
    EXPECT_TRUE(submitted.isEmpty()) << "leaving never searches";
}

TEST_F(SearchBoxTest, KeywordSetElsewhereShowsWithTheCaretAtTheEnd)
{
    struct Case
    {
        const char *text;
    };
    const Case cases[] = {{"应急管理"}, {""}, {"一二三四五六七八九十"}};
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // Starts at the front, so a caret found at the end was put there by the update.
        field()->setCursorPosition(0);
        keyword = text;
        EXPECT_EQ(field()->text(), text);
        EXPECT_EQ(field()->cursorPosition(), text.size());
    }
}

TEST_F(SearchBoxTest, KeywordEqualToTheFieldMovesNothing)
{
    field()->setText(QStringLiteral("公文写作"));
    // Position 2 of 4 is neither end, so a caret moved by rewriting the text would be noticed.
    field()->setCursorPosition(2);
    keyword = QStringLiteral("公文写作");
    EXPECT_EQ(field()->cursorPosition(), 2);
    // Listeners are told again although the text is the same, and the field must still leave the
    // caret alone.
    keyword.refresh(); // an announcement without a change of text
    EXPECT_EQ(field()->cursorPosition(), 2);
}

TEST(SearchButtonTest, PressRunsTheActionAndReadsQuery)
{
    int pressed = 0;
    SearchButtonWidget button([&pressed] { ++pressed; }, 55, 30);
    button.show();
    EXPECT_EQ(button.text(), QStringLiteral("查询"));
    EXPECT_EQ(button.size(), QSize(55, 30));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

} // namespace
