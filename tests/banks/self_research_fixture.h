/*
 * Opens the categorised bank page against scripted replies and gives the tests short ways to look
 * into it. open() queues the replies in the order the controller asks for them, builds the page
 * and waits until both loads are over. The other helpers search that page, so they need open() to
 * have run first.
 */
#pragma once
// The categorised bank screen on its own against a stub service: opening it with
// scripted categories and a first page, its cards and the views of its stacks.
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/self_research/rated_card.h"
#include "app/home/pages/subject_bank/self_research/view.h"
#include "bank_fixture.h"
#include "component/star_rating/star_rating.h"

#include <QStackedWidget>

namespace bank_test {

struct SelfResearchTest : BankTest
{
    SelfResearchPage *page = nullptr;

    void TearDown() override
    {
        // The page is deleted before the base fixture is torn down. Deleting null is harmless when
        // a test did not open a page.
        delete page;
        BankTest::TearDown();
    }

    // Shows the screen; the controller asks for the categories, then the first page.
    SelfResearchLogic *open(const QByteArray &categories, const QByteArray &firstPage = {})
    {
        server.enqueueJson(categories);
        // With no first page given nothing is queued, which suits tests whose categories fail to
        // load.
        if (!firstPage.isEmpty())
            server.enqueueJson(firstPage);
        page = new SelfResearchPage;
        page->resize(1300, 820);
        page->show();
        SelfResearchLogic *logic = page->logic();
        EXPECT_TRUE(waitUntil([&] { return !logic->isLoadingCategories.get() && !logic->isLoading.get(); },
                              "the categories and the first page"));
        return logic;
    }
    QList<RatedCard *> cards() const { return page->findChildren<RatedCard *>(QStringLiteral("subject_card")); }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return page->findChild<T *>(QString::fromLatin1(name));
    }
    QString shownIn(const char *stackOwner) const
    {
        // Gives an empty string when no such stack exists, so a comparison fails instead of
        // crashing.
        auto *stack = child<QStackedWidget>(stackOwner);
        return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
    }
    QString areaShown() const
    {
        // The stack is recognised by a direct child of that name; a deeper search would also match
        // an outer stack that contains it.
        for (auto *stack : page->findChildren<QStackedWidget *>())
            if (stack->findChild<QWidget *>(QStringLiteral("state_view"), Qt::FindDirectChildrenOnly))
                return stack->currentWidget()->objectName();
        return {};
    }
    QString bodyShown() const
    {
        for (auto *stack : page->findChildren<QStackedWidget *>())
            if (stack->findChild<QWidget *>(QStringLiteral("bank_layout"), Qt::FindDirectChildrenOnly))
                return stack->currentWidget()->objectName();
        return {};
    }
    void clickStar(StarRating *stars, int star)
    {
        const int size = stars->height();
        // A star is a square as wide as the row is high. At height 20, star 3 is hit at x = 20 * 2
        // + 10 = 50, y = 10.
        QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(size * (star - 1) + size / 2, size / 2));
    }
};

} // namespace bank_test
