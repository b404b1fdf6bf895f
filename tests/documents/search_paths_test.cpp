// Searches as a student makes them: a keyword typed and never confirmed with Enter,
// a new keyword met with the pager, and searches without any match.
#include "lecture_fixture.h"
#include "note_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace documents_test;

namespace {

QLineEdit *searchField(QWidget *page)
{
    return page->findChild<QWidget *>(QStringLiteral("keywords"))->findChild<QLineEdit *>(QStringLiteral("search_box"));
}

struct LectureSearchStudentsTest : LectureScreenTest
{
    void SetUp() override
    {
        LectureScreenTest::SetUp();
        timing->lectures.pageReloadDelayMs = 10;
    }
    QPushButton *pagerButton(const char *name) const
    {
        return pager() ? pager()->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }
    QLabel *noMatch() const { return page->findChild<QLabel *>(QStringLiteral("lecture_no_match")); }
};

struct NoteSearchStudentsTest : NoteScreenTest
{
    QLabel *noMatch() const { return page->findChild<QLabel *>(QStringLiteral("book_no_match")); }
};

} // namespace

// 下一页 with a keyword the student typed (stored when the pointer left the box) is
// a new search: page 1 of its matches, not page 2 of them (which showed an empty
// table without a pager, as if nothing matched).
TEST_F(LectureSearchStudentsTest, ANewKeywordMetWithThePagerSearchesFromPageOne)
{
    open();
    ASSERT_NE(pagerButton("next_page"), nullptr);
    QLineEdit *field = searchField(page.get());
    field->setFocus();
    typeText(field, QStringLiteral("银行"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(page->findChild<QWidget *>(QStringLiteral("keywords")), &leave);
    ASSERT_EQ(logic->keyword(), QStringLiteral("银行"));

    const qsizetype before = lectureListRequests().size();
    click(pagerButton("next_page"));
    settleList(int(before) + 1);
    const auto asked = lectureListRequests().at(before);
    EXPECT_EQ(asked.query.value(QStringLiteral("keyword")), QStringLiteral("银行"));
    EXPECT_EQ(asked.query.value(QStringLiteral("page")), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return !logic->isLoading() && table()->model()->rowCount() == 1; }, "the one match"));
    EXPECT_EQ(table()->source()->index(0, 1).data().toString(), QStringLiteral("银行面试综合知识"));
    EXPECT_EQ(logic->page(), 1);
    EXPECT_FALSE(noMatch()->isVisible());
}

// 查询 searches what the box shows, whether or not Enter was pressed or the pointer
// left the box; and a search without a match says so in the table.
TEST_F(LectureSearchStudentsTest, TheSearchButtonUsesTheTextInTheBoxAndNoMatchIsSaid)
{
    open();
    EXPECT_FALSE(noMatch()->isVisible());
    const struct
    {
        const char *typed;
        int rows;
    } searches[] = {{"银行", 1}, {"没有这门讲义", 0}, {"", 15}};
    QLineEdit *field = searchField(page.get());
    for (const auto &s : searches) {
        SCOPED_TRACE(s.typed);
        field->clear();
        field->setFocus();
        typeText(field, QString::fromUtf8(s.typed));
        const qsizetype before = lectureListRequests().size();
        click(page->findChild<QWidget *>(QStringLiteral("search")));
        ASSERT_TRUE(waitUntil([&] { return lectureListRequests().size() > before && !logic->isLoading(); },
                              "the search's answer"));
        EXPECT_EQ(lectureListRequests().at(before).query.value(QStringLiteral("keyword")), QString::fromUtf8(s.typed));
        ASSERT_TRUE(waitUntil([&] { return table()->model()->rowCount() == s.rows; }, "the matches in the table"));
        EXPECT_EQ(noMatch()->isVisible(), s.rows == 0);
        if (s.rows == 0) {
            EXPECT_EQ(noMatch()->text(), QStringLiteral("没有找到匹配的讲义"));
        }
    }
}

TEST_F(NoteSearchStudentsTest, TheSearchButtonUsesTheTextInTheBoxAndNoMatchIsSaid)
{
    open();
    EXPECT_FALSE(noMatch()->isVisible());
    QLineEdit *field = searchField(page.get());
    const struct
    {
        const char *typed;
        bool matches;
    } searches[] = {{"没有这本题本", false}, {"银行", true}};
    for (const auto &s : searches) {
        SCOPED_TRACE(s.typed);
        field->clear();
        field->setFocus();
        typeText(field, QString::fromUtf8(s.typed));
        const qsizetype before = bookListRequests().size();
        click(page->findChild<QWidget *>(QStringLiteral("search")));
        ASSERT_TRUE(waitUntil([&] { return bookListRequests().size() > before; }, "the search's request"));
        EXPECT_EQ(bookListRequests().at(before).query.value(QStringLiteral("keyword")), QString::fromUtf8(s.typed));
        ASSERT_TRUE(waitUntil([&] { return logic->books.isEmpty() != s.matches; }, "the search's books"));
        ASSERT_TRUE(waitUntil([&] { return noMatch()->isVisible() != s.matches; }, "the table's state"));
        EXPECT_EQ(view()->rows().isEmpty(), !s.matches);
        if (!s.matches) {
            EXPECT_EQ(noMatch()->text(), QStringLiteral("没有找到匹配的题本"));
        }
    }
}
