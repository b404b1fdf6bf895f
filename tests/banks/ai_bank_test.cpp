// The AI question bank: requests, the retry inside one pass, the per-type caches,
// and the screen that shows them.
#include "../support/titles_of.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/ai_subject/view.h"
#include "app/home/pages/subject_bank/bank_widgets.h"
#include "app/home/pages/subject_bank/subject_card.h"
#include "bank_fixture.h"
#include "component/error_view/error_view.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace bank_test;
using subject_bank::SubjectCard;

namespace {

// Runs the AI bank's controller and page against a stub server that hands out scripted replies in
// the order they were queued. A test therefore queues replies before the action that asks for
// them, then waits on the controller's state or the page's widgets and compares the requests
// received. Creating the controller starts its first pass, and showing the page creates the
// controller. Caches per type and the set of uncovered answer ids live in the controller, so most
// checks read it directly, while the screen tests look widgets up by object name.
const QByteArray kAiPath = "/student/subject/ai";

struct AiBankTest : BankTest
{
    // The base set-up comes first because it starts from an empty registry and ends the header's
    // captcha request before replies are scripted. 120 ms is long enough to measure between two
    // requests, and 3000 ms is far above the slow replies of 150 and 300 ms used below, so the
    // time limit is met only where a test lowers it.
    void SetUp() override
    {
        BankTest::SetUp();
        timing->aiBank.retryDelayMs = 120;
        timing->aiBank.requestTimeoutMs = 3000;
    }
    void TearDown() override { BankTest::TearDown(); }

    // Builds a new list on every call from what has arrived so far, so it can be polled inside a
    // wait; requests to other paths stay out of the counts.
    QList<StubRequest> aiRequests() const { return requestsTo(kAiPath); }
    // Creates the controller (its first pass starts) and waits for the pass to end.
    AISubjectLogic *startLogic()
    {
        AISubjectLogic *logic = Registry::instance().put<AISubjectLogic>();
        // Waits for a received request as well as for the flag, so that loading being off for want
        // of a pass is not taken for a pass that has ended. EXPECT is used because ASSERT cannot
        // return from a function with a result.
        EXPECT_TRUE(waitUntil([&] { return !aiRequests().isEmpty() && !logic->isLoading.get(); }));
        return logic;
    }
    static QStringList titles(const AISubjectLogic *logic) { return titlesOf(logic->subjects); }
};

} // namespace

TEST_F(AiBankTest, FirstDisplayMakesOneRequestForPageOneSizeFiveTypeOne)
{
    server.enqueueJson(listReply({1, 2, 3, 4, 5}, 50));
    AISubjectLogic *logic = startLogic();
    // The pass is over by now, so a further request could only come from a needless second load;
    // 30 ms of quiet rules that out before the count is taken.
    EXPECT_TRUE(expectQuiet(
        "a second request", [&] { return aiRequests().size() > 1; }, 30));
    ASSERT_EQ(aiRequests().size(), 1);
    const StubRequest request = aiRequests().first(); // a copy: the list is a temporary
    EXPECT_EQ(request.target, "/student/subject/ai?page=1&pageSize=5&type=1");
    EXPECT_EQ(titles(logic), (QStringList{"题目1", "题目2", "题目3", "题目4", "题目5"}));
    // Index 2 holds id 3: the decrypted answer has to stay with its own title.
    EXPECT_EQ(logic->subjects.at(2).answer, "答案3");
    EXPECT_EQ(logic->total.get(), 50);
    EXPECT_EQ(logic->errorMessage.get(), "");
}

// The request count tells cache from server at each step: 1 after the start, 2 after the first
// switch to type 2, still 2 after going back to type 1, 3 after the explicit reload and 4 after
// the switch to the emptied type.
TEST_F(AiBankTest, SwitchingTypesUsesTheCacheAndAnEmptyBatchIsAskedForAgain)
{
    server.enqueueJson(listReply({1, 2}, 20));
    AISubjectLogic *logic = startLogic();
    server.enqueueJson(listReply({11, 12, 13}, 30));
    logic->switchType(2);
    ASSERT_TRUE(waitUntil([&] { return titles(logic).size() == 3 && !logic->isLoading.get(); }));
    EXPECT_EQ(query(aiRequests().last(), "type"), "2");
    EXPECT_EQ(logic->total.get(), 30);

    // Id 11 belongs to type 2 and is uncovered just before leaving it, which shows that a switch
    // served from the cache leaves the uncovered ids alone.
    logic->toggleAnswer(11);
    logic->switchType(1); // cached: no request, answers stay as they were
    EXPECT_EQ(titles(logic), (QStringList{"题目1", "题目2"}));
    EXPECT_EQ(logic->total.get(), 20);
    EXPECT_TRUE(logic->shownAnswerIds.contains(11));
    logic->switchType(1); // the same type again: nothing
    EXPECT_TRUE(expectQuiet(
        "a request for a cached type", [&] { return aiRequests().size() > 2; }, 50));
    EXPECT_EQ(aiRequests().size(), 2);

    // A type whose last batch was empty is requested on every switch to it.
    server.enqueueJson(envelope({{"total", 0}, {"list", json::array()}}));
    // Type 1 is current, so the reload replaces its two cached questions with an empty batch. An
    // empty array counts as a result here, unlike the null list tested further down, which leaves
    // the cache as it was.
    run(logic->loadSubjects());
    EXPECT_TRUE(logic->subjects.isEmpty());
    EXPECT_EQ(aiRequests().size(), 3);
    logic->switchType(2);
    EXPECT_EQ(titles(logic), (QStringList{"题目11", "题目12", "题目13"}));
    server.enqueueJson(listReply({31}, 1));
    logic->switchType(1);
    EXPECT_TRUE(waitUntil([&] { return titles(logic) == QStringList{"题目31"}; }));
    EXPECT_EQ(aiRequests().size(), 4);
    EXPECT_EQ(query(aiRequests().last(), "type"), "1");
}

TEST_F(AiBankTest, AFailedFirstAttemptIsRetriedOnceAfterTheDelayWithinThePass)
{
    // Capturing starts before the controller exists, since the first attempt begins as soon as it
    // is created.
    ConsoleCapture console;
    server.enqueue({500, "{}"});
    server.enqueueJson(listReply({1, 2, 3}, 3));
    QList<bool> loading;
    QObject watcher;
    AISubjectLogic *logic = Registry::instance().put<AISubjectLogic>();
    // The watcher can only be attached once the controller exists, and by then loading is already
    // on. The list therefore records later changes alone: a single false means the flag did not
    // flicker between the two attempts.
    onChange(logic->isLoading, &watcher, [&] { loading << logic->isLoading.get(); });
    ASSERT_TRUE(waitUntil([&] { return aiRequests().size() == 2; }));
    const qint64 apart = aiRequests()[1].atMs - aiRequests()[0].atMs;
    // The lower bound sits 20 ms under the delay to allow for a timer that fires slightly early;
    // the upper one is generous for a busy machine.
    EXPECT_GE(apart, 100); // the retry delay (120 ms here, 500 ms for real)
    EXPECT_LT(apart, 1000);
    ASSERT_TRUE(waitUntil([&] { return !logic->isLoading.get(); }));
    EXPECT_EQ(loading, QList<bool>{false}) << "loading stays on from the first attempt to the end of the retry";
    EXPECT_EQ(titles(logic).size(), 3);
    EXPECT_EQ(logic->errorMessage.get(), "");
    // The failure line is written once, for attempt 1; attempt 2 succeeds and so leaves no line of
    // its own.
    EXPECT_EQ(console.matching(QStringLiteral("加载题目失败 (尝试 1/2): ")).size(), 1);
    EXPECT_TRUE(console.contains(QStringLiteral("正在重试...")));
    EXPECT_TRUE(console.matching(QStringLiteral("(尝试 2/2)")).isEmpty());
    EXPECT_EQ(aiRequests().size(), 2);
}

TEST_F(AiBankTest, TwoFailuresEndInTheErrorAndKeepTheCaches)
{
    server.enqueueJson(listReply({1, 2}, 2));
    AISubjectLogic *logic = startLogic();
    struct Case
    {
        const char *name;
        StubReply first;
        StubReply second;
    };
    // Each case fails both attempts, so the queue is used up when the pass ends. In the time limit
    // case good replies come after 600 ms against a limit of 250 ms. In the malformed case the
    // first list holds a number where a record belongs, and the second is a string instead of an
    // array.
    const QList<Case> cases = {
        {"server code", {200, R"({"code":7,"msg":"生成失败"})"}, {200, R"({"code":7,"msg":"生成失败"})"}},
        {"HTTP status", {502, "{}"}, {503, "{}"}},
        {"time limit",
         {200, listReply({9}, 1), "application/json", 600},
         {200, listReply({9}, 1), "application/json", 600}},
        {"malformed list",
         {200, envelope({{"total", 1}, {"list", json::array({1})}})},
         {200, envelope({{"total", 1}, {"list", "x"}})}},
    };
    // Lowered only after the first batch is in, so that the cache the cases must preserve is
    // filled under the long limit.
    timing->aiBank.requestTimeoutMs = 250;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        // Requests add up over the cases, so each one is counted from where the last stopped.
        const qsizetype before = aiRequests().size();
        server.enqueue(c.first);
        server.enqueue(c.second);
        // Returns when both attempts are over. With the time limit that takes about 250 + 120 +
        // 250 = 620 ms; the second request leaves near 370 ms, so its late reply is due near 970
        // ms, within the 400 ms watch at the end of the case.
        run(logic->loadSubjects());
        EXPECT_EQ(aiRequests().size(), before + 2);
        EXPECT_EQ(logic->errorMessage.get(), "加载题目失败");
        EXPECT_TRUE(logic->subjects.isEmpty());
        EXPECT_FALSE(logic->isLoading.get());
        // The list on show is emptied by the failure, but the two questions of the first batch
        // remain stored for type 1.
        EXPECT_EQ(logic->subjectsByType.value(1).size(), 2); // the cache stays
        QStringList order;
        // Cuts a failure line after its first closing bracket, which drops the error detail that
        // differs from case to case; the retry line has no bracket and is kept whole.
        for (const QString &line : console.lines())
            if (line.startsWith(QStringLiteral("加载题目失败")) || line == QStringLiteral("正在重试..."))
                order << (line.contains(')') ? line.left(line.indexOf(')') + 1) : line);
        EXPECT_EQ(order, (QStringList{"加载题目失败 (尝试 1/2)", "正在重试...", "加载题目失败 (尝试 2/2)"}));
        // Replies that come after the time limit go nowhere.
        EXPECT_TRUE(expectQuiet(
            "a late reply reaching the list",
            [&] { return !logic->subjects.isEmpty() || logic->errorMessage.get() != "加载题目失败"; }, 400));
    }
}

TEST_F(AiBankTest, NullDataAndNullListLeaveTheCachesAlone)
{
    server.enqueueJson(listReply({1, 2}, 2));
    AISubjectLogic *logic = startLogic();
    // An uncovered answer serves as a probe: it shows whether a reply was treated as a new batch.
    logic->toggleAnswer(1);

    server.enqueueJson(envelope(nullptr));
    run(logic->loadSubjects());
    EXPECT_EQ(titles(logic).size(), 2); // nothing changes
    EXPECT_TRUE(logic->shownAnswerIds.contains(1));

    // With data present but a null list, the batch on show becomes empty, its total turns to 17
    // and the answers are covered again. The stored total stays at 2, and the different numbers
    // show which of the two was written.
    server.enqueueJson(envelope({{"total", 17}, {"list", nullptr}}));
    run(logic->loadSubjects());
    EXPECT_TRUE(logic->subjects.isEmpty());
    EXPECT_EQ(logic->total.get(), 17);
    EXPECT_TRUE(logic->shownAnswerIds.isEmpty());
    EXPECT_EQ(logic->subjectsByType.value(1).size(), 2);
    EXPECT_EQ(logic->totalByType.value(1), 2);
    EXPECT_EQ(logic->errorMessage.get(), "");
}

TEST_F(AiBankTest, APassEndingAfterASwitchFillsOnlyItsOwnCache)
{
    server.enqueueJson(listReply({1}, 1));
    AISubjectLogic *logic = startLogic();
    server.enqueue({200, listReply({7, 8}, 2), "application/json", 300});
    logic->loadSubjects(); // type 1, slow
    // The slow request must have reached the server before the next one is sent; otherwise type 2
    // could take the slow reply and the two batches would change places.
    ASSERT_TRUE(waitUntil([&] { return aiRequests().size() == 2; }));
    server.enqueueJson(listReply({21}, 1));
    logic->switchType(2);
    ASSERT_TRUE(waitUntil([&] { return titles(logic) == QStringList{"题目21"}; }));
    // Type 1's cache growing from one question to two marks the end of the slow pass; only then
    // does the check of the list on show prove anything.
    ASSERT_TRUE(waitUntil([&] { return logic->subjectsByType.value(1).size() == 2; }));
    EXPECT_EQ(titles(logic), QStringList{"题目21"});
    // No reply is queued for this switch, so 7 and 8 can only come from the cache the late pass
    // filled.
    logic->switchType(1);
    EXPECT_EQ(titles(logic), (QStringList{"题目7", "题目8"}));
}

// ---- the screen ---------------------------------------------------------------

namespace {

// Looks the cards up afresh each time, because a new batch changes them; pointers kept from an
// earlier batch must not be used after it. The tests read position 0 as question 1.
QList<SubjectCard *> cardsOf(QWidget *page)
{
    return page->findChildren<SubjectCard *>(QStringLiteral("subject_card"));
}

QWidget *shownContent(QWidget *page)
{
    auto *stack = page->findChild<QStackedWidget *>();
    return stack ? stack->currentWidget() : nullptr;
}

} // namespace

TEST_F(AiBankTest, ScreenShowsLoadingThenCardsAndTogglesAnswersById)
{
    // Id 1 appears twice so that toggling by id can be told from toggling by card, and the 150 ms
    // delay leaves time to see the loading view.
    server.enqueue({200, envelope({{"total", 9}, {"list", json::array({question(1), question(2), question(1)})}}),
                    "application/json", 150});
    AISubjectPage page;
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return !aiRequests().isEmpty(); }));
    EXPECT_EQ(shownContent(&page)->objectName(), "loading_view");
    EXPECT_TRUE(page.findChild<QPushButton *>(QStringLiteral("shuffle_button"))->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return cardsOf(&page).size() == 3; }));
    EXPECT_EQ(shownContent(&page)->objectName(), "subject_list");
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("total_label"))->text(), "共 9 题");

    const QList<SubjectCard *> cards = cardsOf(&page);
    EXPECT_EQ(cards[1]->findChild<QLabel *>(QStringLiteral("subject_number"))->text(), "第 2 题");
    EXPECT_EQ(cards[1]->titleText(), "题目2");
    for (SubjectCard *card : cards)
        EXPECT_FALSE(card->isAnswerShown());
    auto *toggle = cards[0]->findChild<QPushButton *>(QStringLiteral("toggle_answer"));
    EXPECT_EQ(toggle->text(), "显示答案");
    toggle->click();
    // Both cards of id 1 open together; id 2 stays closed.
    EXPECT_TRUE(cards[0]->isAnswerShown());
    EXPECT_FALSE(cards[1]->isAnswerShown());
    EXPECT_TRUE(cards[2]->isAnswerShown());
    EXPECT_EQ(toggle->text(), "隐藏答案");
    EXPECT_EQ(cards[0]->answerText(), "答案1");
    EXPECT_TRUE(cards[0]->findChild<QWidget *>(QStringLiteral("answer_panel"))->isVisible());

    // "换一换" hides every uncovered answer once the new batch is in.
    server.enqueueJson(listReply({1, 4}, 9));
    page.findChild<QPushButton *>(QStringLiteral("shuffle_button"))->click();
    // Two cards instead of three tell the new batch from the old one. Id 1 is in both batches, so
    // its covered answer proves that the uncovered ids were cleared, not merely that the question
    // went away.
    ASSERT_TRUE(waitUntil([&] { return cardsOf(&page).size() == 2 && !page.logic()->isLoading.get(); }));
    for (SubjectCard *card : cardsOf(&page))
        EXPECT_FALSE(card->isAnswerShown());
}

TEST_F(AiBankTest, ScreenTypeSwitchErrorAndEmptyViews)
{
    server.enqueueJson(listReply({1}, 1));
    AISubjectPage page;
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return cardsOf(&page).size() == 1; }));
    auto *jobs = page.findChild<QPushButton *>(QStringLiteral("type_tab_1"));
    auto *major = page.findChild<QPushButton *>(QStringLiteral("type_tab_2"));
    EXPECT_EQ(jobs->text(), "岗位题目");
    EXPECT_EQ(major->text(), "专业题目");
    EXPECT_TRUE(jobs->property("selected").toBool());

    // Two failures are needed, one for each attempt of the pass; with one, the retry would take
    // the next reply in the queue.
    server.enqueueJson(R"({"code":7,"msg":"生成失败"})");
    server.enqueueJson(R"({"code":7,"msg":"生成失败"})");
    major->click();
    EXPECT_TRUE(major->property("selected").toBool());
    EXPECT_FALSE(jobs->property("selected").toBool());
    ASSERT_TRUE(waitUntil([&] { return shownContent(&page)->objectName() == "error_view"; }));
    auto *error = page.findChild<ErrorView *>(QStringLiteral("error_view"));
    EXPECT_EQ(error->message(), "加载题目失败");
    // The service's own message goes to the toast, while the error view shows the fixed text.
    EXPECT_TRUE(toasts.contains("生成失败"));

    // A null list ends in the empty view, not the error view, though it leaves the cache alone.
    server.enqueueJson(envelope({{"total", 0}, {"list", nullptr}}));
    page.findChild<QPushButton *>(QStringLiteral("retry_button"))->click();
    ASSERT_TRUE(waitUntil([&] { return shownContent(&page)->objectName() == "empty_view"; }));
    auto *empty = page.findChild<subject_bank::StateView *>(QStringLiteral("empty_view"));
    EXPECT_EQ(empty->text(), "暂无题目");
    auto *refresh = page.findChild<QPushButton *>(QStringLiteral("refresh_button"));
    EXPECT_EQ(refresh->toolTip(), "刷新题目");
    server.enqueueJson(listReply({5}, 1));
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return cardsOf(&page).size() == 1; }));
    EXPECT_EQ(cardsOf(&page).first()->titleText(), "题目5");
}

TEST_F(AiBankTest, NoRequestBeforeThePageIsFirstShown)
{
    // Building the sidebar entry also builds its page, yet neither may create the controller: that
    // waits for the first show, so an unopened bank costs no request.
    SidebarTreePtr entry = AISubjectPage::newThis();
    EXPECT_EQ(entry->name, "澄枫AI题库");
    EXPECT_EQ(entry->icon, "smart_toy");
    EXPECT_TRUE(expectQuiet(
        "a request or a controller before the page is shown",
        [&] { return !aiRequests().isEmpty() || Registry::instance().isRegistered<AISubjectLogic>(); }, 50));
    EXPECT_TRUE(aiRequests().isEmpty());
    EXPECT_FALSE(Registry::instance().isRegistered<AISubjectLogic>());
    server.enqueueJson(listReply({1}, 1));
    entry->page->resize(1000, 700);
    entry->page->show();
    EXPECT_TRUE(waitUntil([&] { return aiRequests().size() == 1; }));
}

TEST_F(AiBankTest, DecryptionFailuresShowTheMarkersOnTheCards)
{
    // Only the title is unreadable; the answer is properly encrypted. The marker must replace the
    // one field and leave the other readable, and the record still gets its card.
    server.enqueueJson(
        envelope({{"total", 1},
                  {"list", json::array({{{"id", 3}, {"title_encr", "AAAA"}, {"answer_encr", encryptText("答")}}})}}));
    AISubjectPage page;
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return cardsOf(&page).size() == 1; }));
    EXPECT_EQ(cardsOf(&page).first()->titleText(), "【题目解密失败】");
    EXPECT_EQ(cardsOf(&page).first()->answerText(), "答");
}

// A batch asks for five records; a reply with more (a service that ignores pageSize)
// shows the first five only: one card per record would build thousands of cards.
TEST_F(AiBankTest, AReplyLongerThanTheBatchShowsOnlyTheBatch)
{
    // Far over the batch size, one over, exactly equal and below it: a short reply is shown whole,
    // not padded.
    const struct
    {
        int records;
        int shown;
    } cases[] = {{2000, 5}, {6, 5}, {5, 5}, {3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.records);
        // A controller left from the previous case would be handed its old batch again instead of
        // loading. From the second case on, requests already exist, so the wait in startLogic
        // rests on the loading flag alone.
        Registry::instance().clear();
        server.enqueueJson(listReply(ids(100, c.records), 9000));
        AISubjectLogic *logic = startLogic();
        const QStringList shown = titles(logic);
        ASSERT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.first(), "题目100");
        // Ids run from 100, so the last one shown is 100 + shown - 1: with 6 records and 5 shown
        // that is 104, which proves that the surplus is cut from the end.
        EXPECT_EQ(shown.last(), QStringLiteral("题目%1").arg(100 + c.shown - 1));
        EXPECT_EQ(logic->total.get(), 9000);
    }
}
