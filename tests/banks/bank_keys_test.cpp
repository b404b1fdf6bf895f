// The categorised bank from the keyboard: the focus starts on the first question
// card, the arrow keys move between the cards, Enter and Space show and hide an
// answer, and a question is rated from its stars as a click rates it.
#include "../support/keyboard_access.h"
#include "self_research_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace bank_test;

// Requests are matched on this path without the query, so the page asked for is read from the
// query separately.
const QByteArray kList = "/student/subject/list";

struct BankKeysTest : SelfResearchTest
{
    // The position of the card with the focus, -1 for none.
    int focusedCard() const
    {
        // Only the card itself counts: with the focus on its stars or its toggle button the result
        // is -1.
        const QList<RatedCard *> all = cards();
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->hasFocus())
                return i;
        return -1;
    }
};

TEST_F(BankKeysTest, TheFocusStartsOnTheFirstCard)
{
    open(envelope({5}), listReply({8, 9, 10}, 3));
    // Qt gives keyboard focus only to widgets in the active window, so the page is activated
    // before the focus is looked for.
    ASSERT_TRUE(activate(page));
    ASSERT_TRUE(waitUntil([this] { return focusedCard() == 0; }, "the focus on the first card"));
}

TEST_F(BankKeysTest, ArrowsMoveBetweenCardsEnterAndSpaceToggleTheAnswer)
{
    // Keys are pressed in order from the first card. `focusAfter` is a position in the list, while
    // `shown` holds question ids.
    struct Case
    {
        const char *name;
        QList<int> keys;
        int focusAfter;
        QSet<qint64> shown;
    };
    // The cards at positions 0 to 3 carry ids 8 to 11. In the last row Return opens id 8, End
    // moves to position 3 and Space opens id 11. The second and third rows press once more at an
    // end, where the focus stays put.
    const Case cases[] = {
        {"down twice", {Qt::Key_Down, Qt::Key_Down}, 2, {}},
        {"down stops at the last card", {Qt::Key_End, Qt::Key_Down}, 3, {}},
        {"up from the second", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, 0, {}},
        {"enter shows the answer", {Qt::Key_Return}, 0, {8}},
        {"space shows, enter hides", {Qt::Key_Down, Qt::Key_Space, Qt::Key_Return}, 1, {}},
        {"two cards open", {Qt::Key_Return, Qt::Key_End, Qt::Key_Space}, 3, {8, 11}},
    };
    SelfResearchLogic *logic = open(envelope({5}), listReply({8, 9, 10, 11}, 4));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one page, so each starts by closing the answers the last one left open
        // and going back to the first card.
        logic->shownAnswerIds.clear();
        ASSERT_TRUE(focusOn(cards().first()));
        for (int key : c.keys)
            press(key);
        EXPECT_EQ(focusedCard(), c.focusAfter);
        EXPECT_EQ(logic->shownAnswerIds.get(), c.shown);
        for (int i = 0; i < cards().size(); ++i) {
            // Id 8 is at position 0, so position i holds id 8 + i.
            const bool open = c.shown.contains(8 + i);
            EXPECT_EQ(cards()[i]->isAnswerShown(), open) << i;
            // A screen reader must be told the same as the card shows, so both are checked.
            EXPECT_EQ(accessibleState(cards()[i]).expanded, open) << i;
        }
    }
}

TEST_F(BankKeysTest, ACardReadsAsAnEntryThenItsStarsThenItsToggle)
{
    open(envelope({5}), listReply({8, 9}, 2));
    RatedCard *card = cards().first();
    // The number in the entry's name is the card's position and the title comes from the record,
    // hence question 1 with title 8.
    EXPECT_EQ(tabWalkText(card, card),
              (QStringList{QStringLiteral("ListItem 第 1 题：题目8"), QStringLiteral("Slider 评分"),
                           QStringLiteral("Button 显示答案")}));
    EXPECT_EQ(card->accessibleDescription(), QStringLiteral("答案未显示"));
    // Set on the card directly, without the controller: the description follows the card's own
    // state, and the answer's text is read out only once it is shown.
    card->setAnswerShown(true);
    EXPECT_EQ(card->accessibleDescription(), QStringLiteral("参考答案：答案8"));
}

TEST_F(BankKeysTest, StarsRateFromTheKeyboardAsAClickDoes)
{
    SelfResearchLogic *logic = open(envelope({5}), listReply({8, 9}, 2));
    RatedCard *card = cards().first();
    auto *stars = card->findChild<StarRating *>();
    ASSERT_TRUE(focusOn(stars));
    // Queued for the rating request. Null data is enough for the rating to count as accepted.
    server.enqueueJson(envelope(nullptr));
    // Each press adds one star to an unrated row, so three presses choose the 3 that is sent
    // below.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_TRUE(requestsTo("/student/subject/rate").isEmpty()) << "choosing sends nothing";
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return logic->userRatings.contains(8); }, "the rating recorded"));
    const QList<StubRequest> posts = requestsTo("/student/subject/rate");
    ASSERT_EQ(posts.size(), 1);
    // Compared as parsed JSON, so the order of the keys in the body doesn't matter.
    EXPECT_EQ(json::parse(posts.first().body.toStdString()), json::parse(R"({"subject_id":8,"rating":3})"));
    EXPECT_TRUE(toasts.contains("评分成功"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("rated_label"))->text(), "已评分 (我的评分: 3星)");
    // Rated: the row is read-only now, and the keys send nothing more.
    EXPECT_TRUE(accessibleState(stars).readOnly);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    EXPECT_TRUE(expectQuiet("a second rating", [&] { return requestsTo("/student/subject/rate").size() > 1; }));
}

TEST_F(BankKeysTest, PageKeysOnThePagerTurnPagesAndKeepTheFocusThere)
{
    // 41 questions at 20 a page make three pages, the last with a single question.
    SelfResearchLogic *logic = open(envelope({5}), listReply(ids(1, 20), 41));
    auto *previous = child<QPushButton>("prev_page");
    auto *next = child<QPushButton>("next_page");
    ASSERT_TRUE(focusOn(next));
    // Queues the page's reply before pressing the key, as the press sends the request. It then
    // waits for both the page number and the end of loading, so the next key meets a settled
    // pager.
    const auto turn = [&](int key, Qt::KeyboardModifiers modifiers, int wanted, const QList<qint64> &reply) {
        server.enqueueJson(listReply(reply, 41));
        press(key, modifiers);
        return waitUntil([&] { return logic->currentPage() == wanted && !logic->isLoading.get(); },
                         "page " + std::to_string(wanted));
    };
    ASSERT_TRUE(turn(Qt::Key_PageDown, Qt::NoModifier, 2, ids(21, 20)));
    EXPECT_EQ(child<QLabel>("page_label")->text(), "第 2 页");
    EXPECT_TRUE(next->hasFocus());
    // The last page greys out 下一页: the focus moves to 上一页, not out of the pager.
    ASSERT_TRUE(turn(Qt::Key_Right, Qt::AltModifier, 3, {41}));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->hasFocus());
    // The focus is on the other button by now, so this also shows that the page keys work from
    // either button of the pager.
    ASSERT_TRUE(turn(Qt::Key_PageUp, Qt::NoModifier, 2, ids(21, 20)));
    EXPECT_TRUE(previous->hasFocus());
    EXPECT_EQ(query(requestsTo(kList).last(), "page"), "2");
    // Page Down on the last page's greyed-out button does nothing; so does a key with Ctrl.
    const qsizetype asked = requestsTo(kList).size();
    // Page 2 of 3 has a page after it, so the silence comes from the Ctrl key and not from having
    // reached the end.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(expectQuiet("a page asked for by Ctrl+Page Down", [&] { return requestsTo(kList).size() > asked; }));
}

} // namespace
