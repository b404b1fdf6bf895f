// The categorised bank: categories as tabs, paging with continued numbering, the
// rating POST and the rated line, and the error views.
#include "app/home/pages/subject_bank/bank_widgets.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/rated_card.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "component/error_view/error_view.h"
#include "component/star_rating/star_rating.h"
#include "self_research_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <limits>

using namespace bank_test;

namespace {

// The paths the page requests. The stub server's recorded requests are filtered by them, so a
// count for kList leaves out the category load and the rating POST.
const QByteArray kCategories = "/student/subject/categories";
const QByteArray kList = "/student/subject/list";
const QByteArray kRate = "/student/subject/rate";

} // namespace

// Two list replies are queued in all, one for each category. Going back to the first tab has to
// redraw its two cards and its total from what the logic kept.
TEST_F(SelfResearchTest, CategoriesBecomeTabsAndOnlyUnseenCategoriesAreRequested)
{
    SelfResearchLogic *logic = open(envelope({3, 7}), listReply({1, 2}, 2));
    auto *tabs = child<QTabBar>("category_tabs");
    ASSERT_EQ(tabs->count(), 2);
    // Tabs are named by position, not by category id: id 3 becomes 题库1 and id 7 becomes 题库2. The
    // id itself appears only in the request's subject_category.
    EXPECT_EQ(tabs->tabText(0), "题库1");
    EXPECT_EQ(tabs->tabText(1), "题库2");
    ASSERT_EQ(requestsTo(kList).size(), 1);
    EXPECT_EQ(requestsTo(kList).first().target, "/student/subject/list?subject_category=3&page=1&pageSize=20");
    EXPECT_EQ(cards().size(), 2);

    // Queued before the tab changes, because the change itself sends the request and the stub
    // needs its answer ready.
    server.enqueueJson(listReply({11}, 1));
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1 && !logic->isLoading.get(); }));
    EXPECT_EQ(logic->currentIndex.get(), 1);
    EXPECT_EQ(query(requestsTo(kList).last(), "subject_category"), "7");
    EXPECT_EQ(cards().first()->titleText(), "题目11");
    EXPECT_EQ(child<QLabel>("total_label")->text(), "共 1 题");

    tabs->setCurrentIndex(0);
    // A request that must not come cannot be awaited, so the count is watched for a short while.
    // Two loads have been made by now, one per category, and a third would break the quiet.
    EXPECT_TRUE(expectQuiet(
        "a request for a category already loaded", [&] { return requestsTo(kList).size() > 2; }, 50));
    EXPECT_EQ(requestsTo(kList).size(), 2);
    EXPECT_EQ(cards().size(), 2);
    EXPECT_EQ(child<QLabel>("total_label")->text(), "共 2 题");
}

// Walks through 41 records at 20 to a page: pages of 20, 20 and 1. The number on a card continues
// across pages, so it is worked out from the page as well as from the card's place.
TEST_F(SelfResearchTest, PagesOfTwentyWithContinuedNumbering)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply(ids(1, 20), 41));
    EXPECT_EQ(logic->totalPages(), 3);
    auto *previous = child<QPushButton>("prev_page");
    auto *next = child<QPushButton>("next_page");
    EXPECT_TRUE(child("pager")->isVisible());
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(child<QLabel>("page_label")->text(), "第 1 页");

    server.enqueueJson(listReply(ids(21, 20), 41));
    next->click();
    // The page number moves once the load has succeeded, so waiting for it together with isLoading
    // makes sure the reply was taken in before the next click.
    ASSERT_TRUE(waitUntil([&] { return logic->currentPage() == 2 && !logic->isLoading.get(); }));
    server.enqueueJson(listReply({41}, 41));
    next->click();
    ASSERT_TRUE(waitUntil([&] { return logic->currentPage() == 3 && !logic->isLoading.get(); }));
    EXPECT_EQ(query(requestsTo(kList).last(), "page"), "3");
    ASSERT_EQ(cards().size(), 1);
    // Two full pages come before this card: 2 * 20 + 1 = 41.
    EXPECT_EQ(cards().first()->findChild<QLabel *>(QStringLiteral("subject_number"))->text(), "第 41 题");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_EQ(child<QLabel>("page_label")->text(), "第 3 页");

    next->click(); // disabled, and nextPage would do nothing on the last page anyway
    logic->nextPage();
    // Pages 1, 2 and 3 took one request each. A fourth would mean that the click on the disabled
    // button or the direct call to nextPage went through.
    EXPECT_TRUE(expectQuiet(
        "a request past the last page", [&] { return requestsTo(kList).size() > 3; }, 50));
    EXPECT_EQ(requestsTo(kList).size(), 3);

    server.enqueueJson(listReply(ids(21, 20), 41));
    previous->click();
    ASSERT_TRUE(waitUntil([&] { return logic->currentPage() == 2 && !logic->isLoading.get(); }));
    // Going back recomputes the numbers: (2 - 1) * 20 + 1 = 21.
    EXPECT_EQ(cards().at(0)->findChild<QLabel *>(QStringLiteral("subject_number"))->text(), "第 21 题");
}

TEST_F(SelfResearchTest, NoQuestionsMeansNoPager)
{
    // The list is null here, not an empty array. It has to count as no records, giving the state
    // view and its text, and not as a failed load with the error view.
    SelfResearchLogic *logic = open(envelope({5}), envelope({{"total", 0}, {"list", nullptr}}));
    EXPECT_EQ(logic->totalPages(), 0);
    EXPECT_FALSE(child("pager")->isVisible());
    EXPECT_EQ(child<QLabel>("total_label")->text(), "共 0 题");
    EXPECT_EQ(areaShown(), "state_view");
    auto *state = child<subject_bank::StateView>("state_view");
    EXPECT_EQ(state->text(), "暂无题目");
    EXPECT_FALSE(state->button()->isVisible());
}

// Calls the static pageCount directly, so no page or server is needed. Division rounds up, 41 / 20
// giving 3, while zero and negative totals give no pages.
TEST(SelfResearchPages, AnyTotalGivesItsPagesRoundedUpWithinTheIntRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case
    {
        qint64 total;
        int pages;
    };
    // The edge lies at kMax * 20, which is exactly kMax pages; one record more would need kMax + 1
    // and is held at kMax. The cast to qint64 comes before the multiplication, since the product
    // does not fit an int.
    const Case cases[] = {
        {0, 0},
        {-5, 0},
        {std::numeric_limits<qint64>::min(), 0},
        {1, 1},
        {20, 1},
        {21, 2},
        {41, 3},
        {qint64(kMax) * 20, kMax},
        {qint64(kMax) * 20 + 1, kMax},
        {qint64(20) << 32, kMax}, // 2^32 pages: cut to an int, that was no pages at all
        {392233720368575807, kMax},
        {std::numeric_limits<qint64>::max(), kMax}, // adding the page size first overflowed
    };
    for (const Case &c : cases)
        EXPECT_EQ(SelfResearchLogic::pageCount(c.total, 20), c.pages) << c.total;
}

// Takes the total of 2^32 pages through the JSON reply to the widgets, so the reading of the total
// has to keep 64 bits too. A page count of zero would hide the pager, as it does for an empty
// bank.
TEST_F(SelfResearchTest, AHugeTotalStillShowsThePager)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply(ids(1, 20), qint64(20) << 32));
    EXPECT_EQ(logic->totalPages(), std::numeric_limits<int>::max());
    EXPECT_TRUE(child("pager")->isVisible());
    EXPECT_TRUE(child<QPushButton>("next_page")->isEnabled());
    EXPECT_EQ(child<QLabel>("page_label")->text(), "第 1 页");
}

// Page 2 fails, so the page number stays at 1 although the cards of page 1 are gone. Retry goes by
// that number and therefore asks for page 1, not for the page that failed.
TEST_F(SelfResearchTest, AFailedPageLoadEmptiesTheListAndRetryLoadsTheOldPage)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply(ids(1, 20), 41));
    server.enqueue({500, "{}"});
    child<QPushButton>("next_page")->click();
    // The current page does not change on failure and cannot serve as the signal. The second list
    // request together with the end of loading does.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kList).size() == 2 && !logic->isLoading.get(); }));
    EXPECT_TRUE(logic->currentSubjects().isEmpty());
    EXPECT_EQ(logic->currentPage(), 1);
    EXPECT_EQ(logic->errorMessage.get(), "加载题目失败");
    EXPECT_EQ(areaShown(), "error_view");
    auto *error = child<ErrorView>("error_view");
    EXPECT_EQ(error->message(), "加载题目失败");
    ASSERT_TRUE(error->retryButton()->isVisible());
    EXPECT_EQ(error->retryButton()->text(), "重试");

    server.enqueueJson(listReply(ids(1, 20), 41));
    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kList).size() == 3 && !logic->isLoading.get(); }));
    EXPECT_EQ(query(requestsTo(kList).last(), "page"), "1");
    EXPECT_EQ(cards().size(), 20);
    // A successful load also clears the message.
    EXPECT_EQ(logic->errorMessage.get(), "");
}

// A user_rating in the record is enough to mark it as rated: the logic fills userRatings from the
// reply, without any POST in this session. The second record has no such rating and shows the
// contrast.
TEST_F(SelfResearchTest, ARecordRatedBeforeHasInertStarsAndTheRatedLine)
{
    const json list = json::array({question(1, {{"user_rating", 4}}), question(2)});
    SelfResearchLogic *logic = open(envelope({5}), envelope({{"total", 2}, {"list", list}}));
    EXPECT_EQ(logic->userRatings.value(1), 4);
    const QList<RatedCard *> shown = cards();
    ASSERT_EQ(shown.size(), 2);
    auto *stars = shown[0]->findChild<StarRating *>();
    EXPECT_FALSE(stars->isInteractive());
    EXPECT_EQ(shown[0]->findChild<QLabel *>(QStringLiteral("rated_label"))->text(), "已评分 (我的评分: 4星)");
    EXPECT_TRUE(shown[0]->findChild<QLabel *>(QStringLiteral("rated_label"))->isVisible());
    // Clicks the inert stars as a student might; the click must not reach the service.
    clickStar(stars, 2);
    EXPECT_TRUE(expectQuiet(
        "a rating from inert stars", [&] { return !requestsTo(kRate).isEmpty(); }, 50));
    EXPECT_TRUE(requestsTo(kRate).isEmpty());
    EXPECT_TRUE(shown[1]->findChild<StarRating *>()->isInteractive());
    EXPECT_FALSE(shown[1]->findChild<QLabel *>(QStringLiteral("rated_label"))->isVisible());
}

TEST_F(SelfResearchTest, RatingThreeStarsPostsOnceAndShowsTheRatedLine)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply({8, 9}, 2));
    RatedCard *card = cards().first();
    RatedCard *below = cards().at(1);
    auto *stars = card->findChild<StarRating *>();
    ASSERT_TRUE(stars->isInteractive());
    // Taken before the click, to be compared once the rated line is visible.
    const int heightBefore = card->height();
    const QPoint belowBefore = below->pos();
    // The answer carries no data. The rating shown afterwards is therefore the one that was sent,
    // not one read back from the service.
    server.enqueueJson(envelope(nullptr));
    clickStar(stars, 3);
    // Id 8 has no entry until the service accepts the rating, so its appearance marks the end of
    // the round trip.
    ASSERT_TRUE(waitUntil([&] { return logic->userRatings.contains(8); }));
    const QList<StubRequest> posts = requestsTo(kRate);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().method, "POST");
    // Both sides are parsed, so key order and spacing in the body do not matter.
    EXPECT_EQ(json::parse(posts.first().body.toStdString()), json::parse(R"({"subject_id":8,"rating":3})"));
    EXPECT_TRUE(toasts.contains("评分成功"));
    // The cards stay (no rebuild); the stars go inert and keep the average.
    EXPECT_EQ(cards().first(), card);
    EXPECT_FALSE(stars->isInteractive());
    // The stars go on showing the average, 3.5; the student's own 3 appears only in the label.
    EXPECT_DOUBLE_EQ(stars->rating(), 3.5);
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("rated_label"))->text(), "已评分 (我的评分: 3星)");
    // The rated line appears in room the card already had: nothing below moves.
    EXPECT_TRUE(expectQuiet("the rated card changing its height", [&] { return card->height() != heightBefore; }));
    EXPECT_EQ(below->pos(), belowBefore);
    // The record held by the logic is updated along with the map, and only the rated one: id 9
    // keeps 0, which stands for not rated.
    EXPECT_EQ(logic->currentSubjects().first().userRating, 3);
    EXPECT_EQ(logic->currentSubjects().at(1).userRating, 0);
}

// The service refuses with code 7 in its envelope. Nothing may be stored for the subject then, so
// that the student can try again.
TEST_F(SelfResearchTest, AFailedRatingLeavesTheStarsActive)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply({8}, 1));
    // Starts after the page has opened, so it collects the console lines of the rating and not
    // those of the first load.
    ConsoleCapture console;
    server.enqueueJson(R"({"code":7,"msg":"已关闭评分"})");
    run(logic->rateSubject(8, 5));
    // The service's own message comes first and the general one second. Taking the last two keeps
    // earlier toasts out of the comparison.
    EXPECT_EQ(toasts.mid(toasts.size() - 2), (QStringList{"已关闭评分", "评分失败"}));
    EXPECT_TRUE(console.contains(QStringLiteral("评分失败: 已关闭评分")));
    EXPECT_TRUE(console.contains(QStringLiteral("Error rating subject: 已关闭评分")));
    EXPECT_FALSE(logic->userRatings.contains(8));
    EXPECT_TRUE(cards().first()->findChild<StarRating *>()->isInteractive());
}

TEST_F(SelfResearchTest, TwoQuickRatingsBothPostAndTheLastSuccessDecides)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply({8}, 1));
    // The first answer is held back by 150 while the second goes out at once, so they arrive in
    // the reverse order of the clicks: 4 stars, then 2.
    server.enqueue({200, envelope(nullptr), "application/json", 150});
    server.enqueueJson(envelope(nullptr));
    auto *stars = cards().first()->findChild<StarRating *>();
    clickStar(stars, 2);
    clickStar(stars, 4); // before the first answer: still active
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kRate).size() == 2; }));
    // Waiting for an entry in userRatings would stop at the first answer to arrive, with 4 stars.
    // Two success toasts mean both answers have been handled.
    ASSERT_TRUE(waitUntil([&] { return toasts.count("评分成功") == 2; }, "both ratings answered"));
    EXPECT_EQ(logic->userRatings.value(8), 2); // the slow first answer came last
    EXPECT_EQ(cards().first()->findChild<QLabel *>(QStringLiteral("rated_label"))->text(), "已评分 (我的评分: 2星)");
}

// Goes through the replies that leave the page without categories, then retries from the last of
// them.
TEST_F(SelfResearchTest, CategoryFailuresShowTheBodyErrorWithRetry)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        QString text;
    };
    // An empty list and null mean that there are no categories; an error code or ids that are not
    // integers mean that loading failed. The service's own text 维护中 is not what the view shows.
    const QList<Case> cases = {
        {"empty list", envelope(json::array()), "未找到题库分类"},
        {"null", envelope(nullptr), "未找到题库分类"},
        {"server error", R"({"code":7,"msg":"维护中"})", "加载题库分类失败"},
        {"not integers", envelope({"a"}), "加载题库分类失败"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh page and controller. The page goes first, so that no widget
        // outlives the logic it shows, and the pointer is cleared because it belongs to the
        // fixture.
        delete page;
        page = nullptr;
        Registry::instance().remove<SelfResearchLogic>();
        pump(5); // the removed controller and its abandoned requests go: nothing to await
        open(c.reply);
        EXPECT_EQ(bodyShown(), "categories_error_view");
        auto *view = child<ErrorView>("categories_error_view");
        EXPECT_EQ(view->message(), c.text);
        EXPECT_EQ(view->retryButton()->text(), "重试");
    }
    // The page of the last case is still open. Retry loads the categories and then the list of
    // category 4, so the replies are queued in that order.
    server.enqueueJson(envelope({4}));
    server.enqueueJson(listReply({1}, 1));
    child<ErrorView>("categories_error_view")->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1; }));
    EXPECT_EQ(bodyShown(), "bank_layout");
}

// An opened answer must not survive a reload, even when the same records come back.
TEST_F(SelfResearchTest, RefreshReloadsTheCurrentPageAndHidesAnswers)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply({1, 2}, 2));
    // Takes the subject's id, not its position: id 2 is the second card.
    logic->toggleAnswer(2);
    EXPECT_TRUE(cards().at(1)->isAnswerShown());
    EXPECT_EQ(cards().at(1)->answerText(), "答案2");
    server.enqueueJson(listReply({1, 2}, 2));
    auto *refresh = child<QPushButton>("refresh_button");
    EXPECT_EQ(refresh->toolTip(), "刷新题目");
    refresh->click();
    // The reply repeats the same records, so nothing in the cards tells the reload apart; the
    // number of requests does.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kList).size() == 2 && !logic->isLoading.get(); }));
    EXPECT_EQ(query(requestsTo(kList).last(), "page"), "1");
    EXPECT_FALSE(cards().at(1)->isAnswerShown());
}

// Four known codes have Chinese labels. Any other code is shown as it is, as leadership is, and an
// empty one leaves the tag empty.
TEST(RatedCardTest, CategoryLabels)
{
    const QList<std::pair<QString, QString>> cases = {
        {"fit_ability", "适岗能力"}, {"professional", "专业知识"}, {"motivation", "求职动机"},
        {"operation", "专业实操"},   {"leadership", "leadership"}, {"", ""},
    };
    for (const auto &[cate, label] : cases) {
        self_research::SubjectModel subject;
        subject.cate = cate;
        RatedCard card(1, subject);
        EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("cate_tag"))->text(), label);
    }
}

// The page asks for 20 records; a reply with more (a service that ignores pageSize)
// shows the first 20 only: one card per record built 2000 cards and held the window
// for seconds.
TEST_F(SelfResearchTest, AReplyLongerThanThePageShowsOnlyThePage)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply(ids(1, 20), 4100));
    // Far too many records, one too many, exactly a page, and a short reply that must not be
    // padded or cut.
    const struct
    {
        int records;
        int cards;
    } cases[] = {{2000, 20}, {21, 20}, {20, 20}, {7, 7}};
    qint64 first = 1000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.records);
        first += 10000; // new ids: the page is drawn anew
        server.enqueueJson(listReply(ids(first, c.records), 4100));
        logic->refresh();
        // The id ranges do not overlap, 11000 to 12999 and then from 21000, so the first id tells
        // the new page from the one before it.
        ASSERT_TRUE(waitUntil([&] { return !logic->isLoading.get() && logic->currentSubjects().first().id == first; },
                              "the new page"));
        EXPECT_EQ(logic->currentSubjects().size(), c.cards);
        ASSERT_EQ(cards().size(), c.cards);
        EXPECT_EQ(cards().first()->titleText(), QStringLiteral("题目%1").arg(first));
        EXPECT_EQ(cards().last()->findChild<QLabel *>(QStringLiteral("subject_number"))->text(),
                  QStringLiteral("第 %1 题").arg(c.cards));
        // The page count comes from the total and not from the records received: 4100 / 20 = 205
        // in each case.
        EXPECT_EQ(logic->totalPages(), 205);
    }
}
