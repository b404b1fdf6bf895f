// The user guide page: fetching the address, its four views, opening the browser.
#include "../support/keyboard_access.h"
#include "app/home/pages/user_guide/logic.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "app/home/pages/user_guide/url_launcher.h"
#include "app/home/pages/user_guide/view.h"
#include "gui/elided_label.h"
#include "gui/navigator.h"
#include "support/faults.h"
#include "toolkit/registry.h"
#include "tools_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kConfig = QStringLiteral("/admin/config/config/user_guide");

class UserGuideTest : public ToolsTest
{
protected:
    UserGuidePage *page = nullptr;
    UserGuideLogic *logic = nullptr;
    QList<QUrl> opened; // what reached the browser
    bool openerAnswer = true;

    void SetUp() override
    {
        ToolsTest::SetUp();
        // The opener reads openerAnswer at each call, so a test can change it after SetUp. The
        // base TearDown removes the opener, which holds `this`.
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url;
            return openerAnswer;
        });
    }
    void openPage()
    {
        page = open<UserGuidePage>();
        // The logic is found through the registry and not through the page, so it is looked up
        // after the page has opened.
        logic = Registry::instance().find<UserGuideLogic>();
        ASSERT_NE(logic, nullptr);
        // The loading view also has a name, so a view on screen is not enough; the load must have
        // ended too.
        ASSERT_TRUE(waitUntil([&] { return !logic->isLoading() && !view().isEmpty(); }, "the guide's load to end"));
    }
    // The name of the view on screen.
    QString view() const
    {
        // The first visible view in this order is returned, or an empty string while none is on
        // screen.
        for (const char *name : {"guide_loading", "guide_error", "guide_card_view", "guide_empty"})
            if (shown(page, QLatin1String(name)))
                return QLatin1String(name);
        return QString();
    }
    // An empty text means that no snack bar message is showing. The page must already hold a
    // SnackBar, since the lookup is not checked.
    QString snackText() const { return page->findChild<SnackBar *>()->text(); }
};

} // namespace

TEST_F(UserGuideTest, TheServiceAddressShowsOnTheCardAndOpensInTheBrowser)
{
    devserver::Fault slow;
    // The delay keeps the loading view up long enough to be checked, which is why the page is
    // opened without openPage() and its wait.
    slow.delayMs = 200;
    server->injectFault(kConfig, slow);
    ConsoleCapture console;
    page = open<UserGuidePage>();
    logic = Registry::instance().find<UserGuideLogic>();
    EXPECT_EQ(view(), QStringLiteral("guide_loading"));
    ASSERT_TRUE(waitUntil([&] { return !logic->isLoading() && view() != QLatin1String("guide_loading"); },
                          "the guide's load to end"));
    const QString address = server->origin() + QStringLiteral("/guide");
    EXPECT_EQ(view(), QStringLiteral("guide_card_view"));
    EXPECT_TRUE(shown(page, QStringLiteral("head_image")));
    EXPECT_EQ(shown<ElidedLabel>(page, QStringLiteral("guide_address"))->text(), address);
    EXPECT_TRUE(console.contains(QStringLiteral("准备加载用户手册URL: ") + address));
    click(shown(page, QStringLiteral("open_in_browser")));
    // Comparing the whole list proves that one click opens the address once and unchanged.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(address)});
    EXPECT_EQ(snackText(), QString());
}

namespace {

struct GuideReply
{
    const char *name;
    devserver::Fault fault;
    QString view;
    QString text; // the message the view shows
    friend void PrintTo(const GuideReply &c, std::ostream *os) { *os << c.name; }
};

// An empty string gives the empty view. An address that is absent or null, or a reply with null
// data, gives the error view with 未获取到用户手册链接. A wrong type, an error envelope or a dropped
// connection gives the error view with the general load failure.
const GuideReply kGuideReplies[] = {
    {"EmptyAddress", dataFault(json{{"user_guide", ""}}), QStringLiteral("guide_empty"),
     QStringLiteral("用户手册链接为空")},
    {"NoAddress", dataFault(json::object()), QStringLiteral("guide_error"), QStringLiteral("未获取到用户手册链接")},
    {"NullAddress", dataFault(json{{"user_guide", nullptr}}), QStringLiteral("guide_error"),
     QStringLiteral("未获取到用户手册链接")},
    {"NoData", dataFault(nullptr), QStringLiteral("guide_error"), QStringLiteral("未获取到用户手册链接")},
    {"Number", dataFault(json{{"user_guide", 5}}), QStringLiteral("guide_error"),
     QStringLiteral("加载用户手册配置失败")},
    {"List", dataFault(json::array({"http://a.example"})), QStringLiteral("guide_error"),
     QStringLiteral("加载用户手册配置失败")},
    {"ErrorEnvelope", errorFault(7, QStringLiteral("配置不存在")), QStringLiteral("guide_error"),
     QStringLiteral("加载用户手册配置失败")},
    {"Unreachable", droppedFault(2), QStringLiteral("guide_error"), QStringLiteral("加载用户手册配置失败")},
};

class UserGuideReplyTest : public UserGuideTest, public ::testing::WithParamInterface<GuideReply>
{ };

} // namespace

TEST_P(UserGuideReplyTest, EachReplyEndsInItsView)
{
    const GuideReply &c = GetParam();
    // The page fetches when it opens, so the fault has to be set first.
    server->injectFault(kConfig, c.fault);
    ConsoleCapture console;
    openPage();
    EXPECT_EQ(view(), c.view);
    const QString textName = c.view == QLatin1String("guide_empty") ? QStringLiteral("guide_empty_text")
                                                                    : QStringLiteral("guide_error_text");
    EXPECT_EQ(shown<QLabel>(page, textName)->text(), c.text);
    // The button is searched for inside the view on screen, because the error view and the empty
    // view each have one named retry.
    EXPECT_TRUE(shown<QPushButton>(shown(page, c.view), QStringLiteral("retry")));
    // The console line belongs to the general load failure alone: Number expects 1, while
    // NullAddress expects 0 although it shows the error view too.
    EXPECT_EQ(console.matching(QStringLiteral("加载用户手册配置失败: ")).size(),
              c.text == QStringLiteral("加载用户手册配置失败") ? 1 : 0);
    EXPECT_TRUE(console.matching(QStringLiteral("准备加载用户手册URL")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, UserGuideReplyTest, ::testing::ValuesIn(kGuideReplies), CaseName());

TEST_F(UserGuideTest, RetryFetchesAgainAndAFailedReloadHidesTheOldAddress)
{
    // The fault is used up by the first fetch, so the retry gets the backend's normal reply and
    // the card appears.
    server->injectFault(kConfig, dataFault(json{{"user_guide", 5}}));
    openPage();
    ASSERT_EQ(view(), QStringLiteral("guide_error"));
    click(shown<QPushButton>(shown(page, QStringLiteral("guide_error")), QStringLiteral("retry")));
    ASSERT_TRUE(waitUntil([&] { return view() == QLatin1String("guide_card_view"); }, "the card after the retry"));
    // One request is the failed load and the other is the retry.
    EXPECT_EQ(requests(kConfig).size(), 2);

    // A later failure shows the error even though an address is known.
    server->injectFault(kConfig, dataFault(json{{"user_guide", 5}}));
    // The reload is run directly on the logic, because the card is on screen and not a view with a
    // retry button.
    run(logic->loadUserGuide(), "the failed reload");
    EXPECT_EQ(view(), QStringLiteral("guide_error"));
    // The old address is kept in the logic although the error view hides it, so the view cannot be
    // chosen from the address alone.
    EXPECT_EQ(logic->userGuideUrl(), server->origin() + QStringLiteral("/guide"));

    // From the empty view too.
    server->injectFault(kConfig, dataFault(json{{"user_guide", ""}}));
    run(logic->loadUserGuide(), "the empty reload");
    ASSERT_EQ(view(), QStringLiteral("guide_empty"));
    click(shown<QPushButton>(shown(page, QStringLiteral("guide_empty")), QStringLiteral("retry")));
    ASSERT_TRUE(waitUntil([&] { return view() == QLatin1String("guide_card_view"); }, "the card after the retry"));
}

TEST_F(UserGuideTest, LaterVisitsShowTheStoredAddressWithoutFetching)
{
    openPage();
    ASSERT_EQ(view(), QStringLiteral("guide_card_view"));
    // The second page is pushed on top of the first. Finding the same logic object afterwards
    // shows that the address outlives a single page.
    page = open<UserGuidePage>();
    EXPECT_EQ(Registry::instance().find<UserGuideLogic>(), logic);
    EXPECT_EQ(view(), QStringLiteral("guide_card_view"));
    // A fetch could still start shortly after the page appears, so the test watches for a while
    // before it takes the final count.
    EXPECT_TRUE(expectQuiet("a second fetch", [&] { return requests(kConfig).size() > 1; }));
    EXPECT_EQ(requests(kConfig).size(), 1);
}

TEST_F(UserGuideTest, ALongAddressIsCutOnScreenButOpenedWhole)
{
    // The repeated part alone is 40 times 8, or 320 characters, so the strip has to shorten it.
    // The query and the fragment at the end show whether the opened address is whole.
    const QString address = QStringLiteral("https://docs.example.com/student/guide/")
        + QStringLiteral("chapter-").repeated(40) + QStringLiteral("end?lang=zh-CN#安装");
    server->injectFault(kConfig, dataFault(json{{"user_guide", sstr(address)}}));
    openPage();
    auto *strip = shown<ElidedLabel>(page, QStringLiteral("guide_address"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isElided());
    // At a width of 100000 the text needs no wrapping, so an equal height at the real width means
    // that it does not wrap there either.
    EXPECT_EQ(strip->heightForWidth(strip->width()), strip->heightForWidth(100000)) << "one line";
    click(shown(page, QStringLiteral("open_in_browser")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(address));
    EXPECT_EQ(opened.first().fragment(), QStringLiteral("安装"));
}

namespace {

struct RefusedAddress
{
    const char *name;
    const char *address;
    bool openerAnswer;
    bool reachesOpener;
    friend void PrintTo(const RefusedAddress &c, std::ostream *os) { *os << c.address; }
};

// In the first six cases the opener would answer true but must not be called: the address is
// refused before it for its scheme or for having no host. In the last case the address is passed
// on and the opener itself answers false.
const RefusedAddress kRefusedAddresses[] = {
    {"LocalFile", "file:///etc/passwd", true, false},
    {"WindowsFile", "file:///C:/Windows/System32/calc.exe", true, false},
    {"Script", "javascript:alert(1)", true, false},
    {"Ftp", "ftp://files.example.com/guide.pdf", true, false},
    {"NoScheme", "www.example.com/guide", true, false},
    {"NoHost", "https:///no-host", true, false},
    {"SystemRefuses", "https://guide.example.com", false, true},
};

class UserGuideRefusedAddressTest : public UserGuideTest, public ::testing::WithParamInterface<RefusedAddress>
{ };

} // namespace

TEST_P(UserGuideRefusedAddressTest, AddressesTheBrowserCannotTakeGiveTheSnackBar)
{
    const RefusedAddress &c = GetParam();
    // The time is shortened before the page opens, so that the wait at the end takes a fraction of
    // a second and not the full four.
    timing->tools.snackBarMs = 300;
    openerAnswer = c.openerAnswer;
    server->injectFault(kConfig, dataFault(json{{"user_guide", c.address}}));
    openPage();
    click(shown(page, QStringLiteral("open_in_browser")));
    // Both kinds of refusal show the same message, so this count is what tells them apart.
    EXPECT_EQ(opened.size(), c.reachesOpener ? 1 : 0);
    EXPECT_EQ(snackText(), QStringLiteral("无法打开链接"));
    EXPECT_TRUE(waitUntil([&] { return snackText().isEmpty(); }, "the snack bar to go after its time", 2000));
}

INSTANTIATE_TEST_SUITE_P(Addresses, UserGuideRefusedAddressTest, ::testing::ValuesIn(kRefusedAddresses), CaseName());

TEST_F(UserGuideTest, TheSnackBarStaysFourSeconds)
{
    // A newly built Timings holds the defaults, so the override in `timing` does not affect this
    // check.
    EXPECT_EQ(Timings{}.tools.snackBarMs, 4000);
    timing->tools.snackBarMs = 400;
    openerAnswer = false;
    openPage();
    click(shown(page, QStringLiteral("open_in_browser")));
    // The bar is watched for 250 ms of its 400, which leaves 150 ms of slack on a slow machine
    // before it may go.
    EXPECT_TRUE(expectQuiet(
        "the snack bar going before its time", [&] { return snackText().isEmpty(); }, 250));
    EXPECT_EQ(snackText(), QStringLiteral("无法打开链接"));
    auto *bar = page->findChild<SnackBar *>();
    // QRect::bottom() is top + height - 1, so a bar that ends at the page's lower edge gives
    // height() - 1.
    EXPECT_EQ(bar->geometry().bottom(), page->height() - 1) << "along the bottom of the page";
    EXPECT_EQ(bar->width(), page->width());
    EXPECT_TRUE(waitUntil([&] { return snackText().isEmpty(); }, "the snack bar to go after its time", 2000));
}

// The guide from the keyboard: Tab reads the head image and the button, which says
// where it leads; Enter on it opens the guide as a click does.
class UserGuideKeysTest : public UserGuideTest
{ };

TEST_F(UserGuideKeysTest, TabReadsTheHeadImageThenTheButtonAndEnterOpensTheGuide)
{
    openPage();
    ASSERT_EQ(view(), QStringLiteral("guide_card_view"));
    auto *head = shown(page, QStringLiteral("head_image"));
    ASSERT_NE(head, nullptr);
    // The walk covers the whole page from the head image, so these two must be its only Tab stops,
    // in this order.
    EXPECT_EQ(tabWalkText(head, page),
              (QStringList{QStringLiteral("Button 个人菜单"), QStringLiteral("Button 在浏览器中打开")}));
    auto *button = shown(page, QStringLiteral("open_in_browser"));
    const QString address = server->origin() + QStringLiteral("/guide");
    // The button's name says what it does and its description says where it leads, so a screen
    // reader user hears the address before opening it.
    EXPECT_EQ(button->accessibleDescription(), address);
    ASSERT_TRUE(focusOn(button));
    press(Qt::Key_Return);
    // One entry shows that Enter triggers the button once and passes on the same address as its
    // description.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(address)});
}
