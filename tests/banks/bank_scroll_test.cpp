// A question bank shown again after a tab switch is where the student left it: the
// keyboard's start on the first card must not scroll the list back to question 1.
#include "../support/test_util.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/ai_subject/view.h"
#include "app/home/pages/subject_bank/subject_card.h"
#include "bank_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

using namespace bank_test;

namespace {

struct BankScrollStudentsTest : BankTest
{ };

} // namespace

TEST_F(BankScrollStudentsTest, AListShownAgainKeepsItsScrollPosition)
{
    server.enqueueJson(listReply({1, 2, 3, 4, 5}, 5));
    // The home frame's tabs: one page shown at a time in a stack.
    QStackedWidget tabs;
    auto *bank = new AISubjectPage;
    auto *other = new QLabel(QStringLiteral("另一页"));
    tabs.addWidget(bank);
    tabs.addWidget(other);
    tabs.resize(900, 520); // shorter than five cards
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    auto *list = bank->findChild<QScrollArea *>(QStringLiteral("subject_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->isVisible() && list->verticalScrollBar()->maximum() > 0; },
                          "the cards, taller than the list"));
    // The keyboard starts on the first card, at the top.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<subject_bank::SubjectCard *>(QApplication::focusWidget()); },
                          "the first card's focus"));
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int left = bar->value();
    ASSERT_GT(left, 0);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tabs.setCurrentWidget(other);
        ASSERT_TRUE(waitUntil([&] { return other->isVisible() && !list->isVisible(); }, "the other page in front"));
        QCoreApplication::sendPostedEvents(); // what hiding the bank posted, delivered
        tabs.setCurrentWidget(bank);
        // Whatever the page does when it is shown again happens on the next turns.
        EXPECT_TRUE(expectQuiet(
            "the list scrolling back", [&] { return bar->value() != left; }, 150));
        EXPECT_EQ(bar->value(), left);
        EXPECT_TRUE(bank->isAncestorOf(QApplication::focusWidget())) << "the keyboard is back on the page";
    }
}
