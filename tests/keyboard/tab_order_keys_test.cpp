// Tab follows the order the screens are drawn in, for the views built after the
// controls around them too (a page of cards, the interview's questions), and a
// screen's order is the same after another login.
#include "app/home/pages/exam/countdown_logic.h"
#include "app/home/pages/exam/ws_logic.h"
#include "app/home/sidebar/view.h"
#include "app/home/view.h"
#include "common/json.h"
#include "common/websocket_service.h"
#include "support/backend_fixture.h"
#include "support/keyboard_access.h"
#include "support/test_util.h"
#include "toolkit/timings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// Walks the Tab order of whole screens in the signed-in app and compares the object names of the
// stops with the order the controls are drawn in. SetUp signs in, open() picks a page from the
// sidebar and waits for its content, and walk() goes once round from the sidebar's fold handle.
// One test checks several pages against a table of landmarks, and the other compares two walks of
// the same page with a new login between them.
class TabOrderKeysTest : public BackendFixture
{
public:
    using BackendFixture::shown;
    using BackendFixture::studentJoined;
    void SetUp() override
    {
        BackendFixture::SetUp();
        signIn();
    }
    void TearDown() override
    {
        BackendFixture::TearDown();
        // The dialogue service and the answer timer are one per run: a closed
        // interview page ends them for good.
        WebSocketService::resetInstance();
        Countdown::resetInstance();
    }
    // Serves the first login and later ones. The first call opens the window; when there is one
    // already, only its route is replaced by the home page.
    void signIn()
    {
        loginDirectly();
        if (!window)
            openApp();
        else
            Navigator::instance().replaceNamed(QStringLiteral("HomePage"));
        ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, "the home frame", 10000));
        ASSERT_TRUE(activate(window.get()));
    }
    ::testing::AssertionResult open(const QString &label, const QString &ready)
    {
        // Rows are matched by their visible text. A label that fits no row activates nothing, and
        // the wait below then reports that the content never showed.
        for (SidebarRow *r : HomePage::sidebarPage()->rows())
            if (r->label()->text() == label)
                r->activate();
        if (!waitUntil([&] { return shown(ready) != nullptr; }, "the page's content", 10000))
            return ::testing::AssertionFailure() << ready.toStdString() << " never showed";
        return ::testing::AssertionSuccess();
    }
    // The object names of the stops from the fold handle on, once round.
    std::vector<std::string> walk()
    {
        // A fixed starting stop makes two walks comparable, wherever focus was before.
        EXPECT_TRUE(focusOn(shown(QStringLiteral("sidebar_toggle"))));
        return stopNames(walkTabOrder(window.get()));
    }
    TimingsOverride timing;
};

struct OrderCase
{
    const char *name;
    QString page;
    QString ready;
    // Extra steps to run once the page is open; left empty when the page shows its content without
    // them.
    std::function<void(TabOrderKeysTest &, devserver::DevServer &)> before;
    std::vector<std::string> landmarks; // in the order drawn
    std::vector<std::string> view;      // the built view's stops: all before the last landmark
};

} // namespace

TEST_F(TabOrderKeysTest, TabMeetsTheControlsInTheOrderTheyAreDrawn)
{
    const OrderCase cases[] = {
        {"categorised bank: tabs, cards, pager",
         QStringLiteral("专业题库"),
         QStringLiteral("subject_card"),
         {},
         {"head_image", "refresh_button", "category_tabs", "subject_card", "star_rating", "toggle_answer", "next_page"},
         {"subject_card", "star_rating", "toggle_answer"}},
        {"AI bank: type switch, cards, 换一换",
         QStringLiteral("澄枫AI题库"),
         QStringLiteral("subject_card"),
         {},
         {"head_image", "type_tab_1", "type_tab_2", "subject_card", "toggle_answer", "shuffle_button"},
         {"subject_card", "toggle_answer"}},
        {"interview: the questions on the card, then the side panel",
         QStringLiteral("面试模拟"),
         QStringLiteral("code_field"),
         [](TabOrderKeysTest &t, devserver::DevServer &backend) {
             QTest::keyClicks(qobject_cast<QLineEdit *>(t.shown(QStringLiteral("code_field"))),
                              backend.issueLoginCode());
             EXPECT_TRUE(focusOn(t.shown(QStringLiteral("connect_button"))));
             press(Qt::Key_Return);
             // The questions are sent only once the student has joined the session.
             waitUntil([&] { return t.studentJoined(); }, "the connection", 10000);
             backend.sendQuestions(json::array({{{"title", "第一题"}}, {{"title", "第二题"}}}));
             // Rows count from 0, so question_row_1 is the second and last of the two questions
             // sent.
             waitUntil([&] { return t.shown(QStringLiteral("question_row_1")) != nullptr; }, "the questions", 10000);
         },
         {"head_image", "question_row_0", "question_row_1", "code_field", "disconnect_button"},
         {"question_row_0", "question_row_1"}},
        {"lectures: search, then the table",
         QStringLiteral("讲义学习"),
         QStringLiteral("lecture_table"),
         {},
         {"head_image", "search_box", "search", "lecture_table"},
         {}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.page, c.ready));
        if (c.before)
            c.before(*this, server);
        const std::vector<std::string> stops = walk();
        // The whole walk on one line, used only in the failure messages.
        std::string all;
        for (const std::string &s : stops)
            all += s + " ";
        // Starts below 0 so that the first landmark may be the very first stop.
        qsizetype previous = -1;
        for (const std::string &landmark : c.landmarks) {
            // Finds the first stop with that name; other stops may lie between landmarks.
            // Landmarks found at 0, 3 and 7 pass, while 0, 7 and 3 fail at the third because 3 is
            // not above 7.
            const auto at = std::find(stops.begin(), stops.end(), landmark);
            ASSERT_NE(at, stops.end()) << landmark << " is no stop: " << all;
            const qsizetype index = at - stops.begin();
            EXPECT_GT(index, previous) << landmark << " out of order: " << all;
            previous = index;
        }
        // The landmarks check only the first stop of each name, but a page may hold many cards.
        // This looks at the stops past the last landmark and fails if a control of the view turns
        // up there, such as a second card after the pager.
        for (qsizetype i = previous + 1; i < qsizetype(stops.size()); ++i)
            EXPECT_EQ(std::count(c.view.begin(), c.view.end(), stops.at(i)), 0)
                << stops.at(i) << " after " << c.landmarks.back() << ": " << all;
    }
}

TEST_F(TabOrderKeysTest, AScreensOrderIsTheSameAfterAnotherLogin)
{
    ASSERT_TRUE(open(QStringLiteral("讲义学习"), QStringLiteral("lecture_table")));
    const std::vector<std::string> first = walk();
    // The window stays open, so signIn() below takes its second path and only changes the route.
    Navigator::instance().replaceNamed(QStringLiteral("LoginPage"));
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, "the login screen", 10000));
    signIn();
    ASSERT_TRUE(open(QStringLiteral("讲义学习"), QStringLiteral("lecture_table")));
    // Compares the full lists, so a stop that is added, lost or moved after the second login fails
    // the test.
    EXPECT_EQ(walk(), first);
}
