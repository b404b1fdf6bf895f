// The question-book screen against the development backend: the list, unfolding
// sub-books, selecting a book and its document, search, bad answers, and the two
// tabs that share one controller.
#include "app/home/head/logic.h"
#include "app/home/pages/note/book_row.h"
#include "app/home/pages/note/note_view.h"
#include "app/home/pages/note/pdf_pre_view.h"
#include "app/home/pages/note/view.h"
#include "component/pdf_viewer/common_pdf_viewer.h"
#include "note_fixture.h"
#include "toolkit/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using namespace documents_test;

TEST_F(NoteScreenTest, ListsTheFirstPageOfBooksWithTheirColumns)
{
    // open() waits until there are at least as many rows as books, so nothing below needs a wait
    // of its own.
    open();
    // Fatal, because first() below needs a request to read. It also catches a second fetch made
    // while the page opens.
    ASSERT_EQ(bookListRequests().size(), 1);
    // The whole map is compared, so a missing or an extra parameter fails too. Without a search
    // the keyword is still sent, as empty text.
    const QMap<QString, QString> query{{QStringLiteral("page"), QStringLiteral("1")},
                                       {QStringLiteral("pageSize"), QStringLiteral("15")},
                                       {QStringLiteral("keyword"), QString()}};
    EXPECT_EQ(bookListRequests().first().query, query);
    EXPECT_EQ(shownRows(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));

    struct Case
    {
        const char *id;
        QStringList texts;
    };
    const Case cases[] = {
        {"4", {QStringLiteral("银行面试题本"), QStringLiteral("金融学"), QStringLiteral("60")}},
        {"11", {QStringLiteral("时政热点题本"), QString(), QStringLiteral("0")}}, // null major and count
    };
    // The label texts are compared as one list, so their number and order count as well: book 11
    // must give three labels with an empty one in the middle, not two.
    for (const Case &c : cases) {
        QStringList texts;
        for (QLabel *label : row(QString::fromUtf8(c.id))->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_EQ(texts, c.texts) << c.id;
    }
    auto *header = view()->findChild<QWidget *>(QStringLiteral("book_table_header"));
    QStringList titles;
    for (QLabel *label : header->findChildren<QLabel *>())
        titles << label->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("题本名称"), QStringLiteral("专业"), QStringLiteral("题目数量")}));
}

TEST_F(NoteScreenTest, OnlyBooksWithSubBooksUnfoldAndOnlyOneLevel)
{
    open();
    struct Case
    {
        const char *id;
        bool box;
    };
    const Case cases[] = {
        {"1", true}, {"2", true}, {"3", false} /* empty list */, {"4", false} /* null */, {"5", true}};
    for (const Case &c : cases)
        EXPECT_EQ(row(QString::fromUtf8(c.id))->unfoldBox() != nullptr, c.box) << c.id;

    EXPECT_EQ(row(QStringLiteral("1"))->unfoldBox()->text(), QStringLiteral("+"));
    tapUnfold(QStringLiteral("1"));
    EXPECT_EQ(logic->expandedIds.get(), QSet<QString>{QStringLiteral("1")});
    EXPECT_EQ(shownRows().mid(0, 5), (QStringList{"1", ">101", ">102", ">103", "2"}));
    // The row is looked up again because unfolding makes the rows anew; a pointer taken before the
    // tap may no longer be valid.
    EXPECT_EQ(row(QStringLiteral("1"))->unfoldBox()->text(), QStringLiteral("-"));
    EXPECT_EQ(row(QStringLiteral("101"))->unfoldBox(), nullptr);
    EXPECT_TRUE(highlighted().isEmpty()) << "unfolding does not select";

    // Two books can be open at once. The open set goes from {1} to {1, 5} to {5}, so folding book
    // 1 must leave the rows of book 5 in place.
    tapUnfold(QStringLiteral("5"));
    tapUnfold(QStringLiteral("1"));
    EXPECT_EQ(shownRows().mid(0, 8), (QStringList{"1", "2", "3", "4", "5", ">501", ">502", "6"}));
}

TEST_F(NoteScreenTest, TappingABookSelectsItAndShowsItsDocument)
{
    open();
    // Book 102 has a row to tap only while book 1 is unfolded.
    tapUnfold(QStringLiteral("1"));
    struct Case
    {
        const char *id;
        const char *url; // after the prefix; "" for none
    };
    // The order matters: book 5 follows a book with a document, so a URL left over from 102 would
    // be noticed, and book 4 then shows that the URL is filled again after being empty.
    const Case cases[] = {
        {"1", "books/B1.pdf"},
        {"102", "books/B102.pdf"}, // a sub-book: only it is highlighted
        {"5", ""},                 // no document: the viewer empties
        {"4", "books/B4.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        tapRow(QString::fromUtf8(c.id));
        // A single id here means the book tapped before has lost its highlight: a tap replaces the
        // selection and does not add to it.
        EXPECT_EQ(highlighted(), QStringList{QString::fromUtf8(c.id)});
        EXPECT_EQ(logic->selectedIds.get(), QSet<QString>{QString::fromUtf8(c.id)});
        const QString path = QString::fromUtf8(c.url);
        // A book without a document must give an empty URL, not the bare prefix.
        EXPECT_EQ(logic->pdfUrl(), path.isEmpty() ? QString() : server->ossUrl() + path);
    }
}

TEST_F(NoteScreenTest, SearchClearsTheHighlightKeepsTheDocumentAndTheUnfolding)
{
    open();
    tapUnfold(QStringLiteral("1"));
    tapRow(QStringLiteral("101"));
    // Kept for after the search, when the selection that led to this document is gone but the URL
    // must be the same.
    const QString document = logic->pdfUrl();

    // Enter only stores the keyword.
    auto *field =
        view()->findChild<QWidget *>(QStringLiteral("keywords"))->findChild<QLineEdit *>(QStringLiteral("search_box"));
    field->setFocus();
    typeText(field, QStringLiteral("结构化"));
    QTest::keyClick(field, Qt::Key_Return);
    // The fetch made by open() is request 1, so a count above 1 would mean that Enter had
    // searched.
    EXPECT_TRUE(expectQuiet("a search from Enter", [&] { return bookListRequests().size() > 1; }));
    EXPECT_EQ(bookListRequests().size(), 1);
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("101")});

    // The helper types the keyword over the old one, presses Enter to store it, then clicks the
    // search button and waits until the row objects are new ones.
    search(QStringLiteral("结构化"));
    EXPECT_EQ(bookListRequests().last().query.value(QStringLiteral("keyword")), QStringLiteral("结构化"));
    EXPECT_TRUE(logic->selectedIds.isEmpty());
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(logic->pdfUrl(), document);
    // The ids in expandedIds outlive the answer, so book 1 shows its three sub-books without
    // another tap.
    EXPECT_EQ(shownRows(), (QStringList{"1", ">101", ">102", ">103"})) << "the same id comes back unfolded";
}

TEST_F(NoteScreenTest, BadAnswersLeaveTheListAsItWas)
{
    open();
    const QStringList before = shownRows();
    devserver::Fault serverError;
    serverError.code = 7;
    serverError.msg = QStringLiteral("题本服务维护中");
    struct Case
    {
        const char *what;
        devserver::Fault fault;
        QStringList toasts;
    };
    // The first three answers arrive but hold unusable data, and they raise no toast. Only the
    // server's own error message is shown to the person.
    const Case cases[] = {
        {"no list", dataFault({{"total", 0}}), {}},
        {"a name that is not text", dataFault({{"list", json::array({{{"id", 1}, {"name", 5}}})}}), {}},
        {"sub-books that are not a list", dataFault({{"list", json::array({{{"id", 1}, {"Children", "x"}}})}}), {}},
        {"server error", serverError, {QStringLiteral("题本服务维护中")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's list grows over the whole test, so it is emptied to hold just this case's
        // toasts.
        toasts.clear();
        // The fault has to be in place before search() sends its request.
        server->injectFault(QStringLiteral("/student/book/book"), c.fault);
        ConsoleCapture console;
        // An answer without a list prints no line to wait for, so that case watches for a short
        // while that the rows stay. The name is made a std::string because comparing two char
        // pointers would compare addresses.
        search(QString(), std::string(c.what) == "no list" ? Answer::NoTrace : Answer::FailureLine);
        EXPECT_EQ(shownRows(), before);
        EXPECT_EQ(toasts, c.toasts);
        if (std::string(c.what) != "no list") {
            EXPECT_EQ(console.matching(QStringLiteral("获取题本错误: ")).size(), 1);
        }
    }
}

TEST_F(NoteScreenTest, BothTabsShareTheControllerListSelectionAndDocument)
{
    open();
    NotePage card(QStringLiteral("查看题本"));
    card.resize(1440, 820);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("查看题本"));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("题本学习"));
    ASSERT_EQ(card.logic(), logic);
    // The second page finds the controller already there, so the count stays at the one request
    // from open().
    EXPECT_EQ(bookListRequests().size(), 1) << "one controller, one start-up fetch";

    // The tap lands in the first page and the highlight is read from the second page's own row, so
    // it has to travel through the shared controller.
    tapRow(QStringLiteral("8"));
    EXPECT_EQ(card.listView()->row(QStringLiteral("8"))->isSelected(), true);
    for (NotePage *p : {page.get(), &card}) {
        const PdfViewerConfig &config = p->preview()->viewer()->config();
        // Addresses are compared, not texts: both viewers must watch the controller's own URL, or
        // a later selection could reach only one of them.
        EXPECT_EQ(config.pdfUrl, &logic->pdfUrl);
        EXPECT_FALSE(config.enableChapterNavigation);
        // Fatal, because the next two checks call through it.
        ASSERT_TRUE(config.neighbours);
        EXPECT_FALSE(config.neighbours->canNavigateTo(DocumentNeighbours::Side::Next));
        EXPECT_FALSE(config.neighbours->canNavigateTo(DocumentNeighbours::Side::Previous));
    }
    EXPECT_EQ(logic->pdfUrl(), server->ossUrl() + QStringLiteral("books/B8.pdf"));
}

TEST_F(NoteScreenTest, APageThatGoesGivesBackTheHeaderControllerItTook)
{
    open();
    // Shows that the controller was there while the page was open; otherwise finding none after
    // the reset would prove nothing.
    ASSERT_NE(Registry::instance().find<HeadLogic>(), nullptr);
    page.reset();
    EXPECT_EQ(Registry::instance().find<HeadLogic>(), nullptr);

    // A page never shown took nothing and gives nothing back.
    auto *head = Registry::instance().put<HeadLogic>();
    delete new NotePage;
    // The same pointer is expected, so a page that removed the controller or put another in its
    // place would fail.
    EXPECT_EQ(Registry::instance().find<HeadLogic>(), head);
}

} // namespace
