// The home frame and the question-book list read by a real AT-SPI client: the
// sidebar entries as tabs, the fold handle as an unfolded button, the head image;
// then, with the question books open, their rows as list entries with names and
// the search field named by its hint.
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "atspi_client.h"
#include "support/backend_fixture.h"
#include "support/test_util.h"

#include <QLabel>
#include <QTest>

using namespace atspi_test;

namespace {

class AtspiHomeTest : public BackendFixture
{ };

} // namespace

TEST_F(AtspiHomeTest, AScreenReaderFindsTheFrameAndAListScreen)
{
    if (!pyatspiInstalled())
        GTEST_SKIP() << "python3-pyatspi is not installed (scripts/setup installs it): the AT-SPI check did not run";
    ASSERT_TRUE(readyForAtspi());

    loginDirectly();
    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, "the home frame", 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The landing page has no header bar: open a study page for the head image.
    SidebarRow *notes = nullptr;
    for (SidebarRow *row : HomePage::sidebarPage()->rows())
        if (row->label()->text() == QStringLiteral("题本学习"))
            notes = row;
    ASSERT_NE(notes, nullptr);
    notes->activate();
    ASSERT_TRUE(
        waitUntil([&] { return top<QWidget>(QStringLiteral("book_row_4")) != nullptr; }, "the book rows", 10000));

    const ClientRun home = readScreen(QStringLiteral("home"));
    ASSERT_TRUE(home.ended) << home.err.toStdString();
    EXPECT_EQ(home.code, 0) << "tree:\n" << home.out.toStdString() << "\n" << home.err.toStdString();

    const ClientRun list = readScreen(QStringLiteral("question_book"));
    ASSERT_TRUE(list.ended) << list.err.toStdString();
    EXPECT_EQ(list.code, 0) << "tree:\n" << list.out.toStdString() << "\n" << list.err.toStdString();
}
