// The user guide page: fetching the address, its four views, opening the browser.
#include "app/home/pages/user_guide/logic.h"
#include "app/home/pages/user_guide/snack_bar.h"
#include "app/home/pages/user_guide/url_launcher.h"
#include "app/home/pages/user_guide/view.h"
#include "toolkit/elided_label.h"
#include "toolkit/navigator.h"
#include "toolkit/registry.h"
#include "tools_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kConfig = QStringLiteral("/admin/config/config/user_guide");

devserver::Fault dataFault(const json &data)
{
    devserver::Fault fault;
    fault.data = data;
    return fault;
}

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
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url;
            return openerAnswer;
        });
    }
    void openPage()
    {
        page = open<UserGuidePage>();
        logic = Registry::instance().find<UserGuideLogic>();
        ASSERT_NE(logic, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !logic->isLoading(); }));
        pump(10);
    }
    // The name of the view on screen.
    QString view() const
    {
        for (const char *name : {"guide_loading", "guide_error", "guide_card_view", "guide_empty"})
            if (shown(page, QLatin1String(name)))
                return QLatin1String(name);
        return QString();
    }
    QString snackText() const { return page->findChild<SnackBar *>()->text(); }
};

} // namespace

TEST_F(UserGuideTest, TheServiceAddressShowsOnTheCardAndOpensInTheBrowser)
{
    devserver::Fault slow;
    slow.delayMs = 200;
    server->injectFault(kConfig, slow);
    ConsoleCapture console;
    page = open<UserGuidePage>();
    logic = Registry::instance().find<UserGuideLogic>();
    EXPECT_EQ(view(), QStringLiteral("guide_loading"));
    ASSERT_TRUE(waitUntil([&] { return !logic->isLoading(); }));
    pump(10);
    const QString address = server->origin() + QStringLiteral("/guide");
    EXPECT_EQ(view(), QStringLiteral("guide_card_view"));
    EXPECT_TRUE(shown(page, QStringLiteral("head_image")));
    EXPECT_EQ(shown<ElidedLabel>(page, QStringLiteral("guide_address"))->text(), address);
    EXPECT_TRUE(console.contains(QStringLiteral("准备加载用户手册URL: ") + address));
    click(shown(page, QStringLiteral("open_in_browser")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(address)});
    EXPECT_EQ(snackText(), QString());
}

TEST_F(UserGuideTest, EachReplyEndsInItsView)
{
    struct Case
    {
        const char *name;
        devserver::Fault fault;
        QString view;
        QString text; // the message the view shows
    };
    devserver::Fault refused;
    refused.code = 7;
    refused.msg = QStringLiteral("配置不存在");
    devserver::Fault dropped;
    dropped.dropConnection = true;
    dropped.times = 2;
    const Case cases[] = {
        {"empty address", dataFault(json{{"user_guide", ""}}), QStringLiteral("guide_empty"),
         QStringLiteral("用户手册链接为空")},
        {"no address", dataFault(json::object()), QStringLiteral("guide_error"),
         QStringLiteral("未获取到用户手册链接")},
        {"null address", dataFault(json{{"user_guide", nullptr}}), QStringLiteral("guide_error"),
         QStringLiteral("未获取到用户手册链接")},
        {"no data", dataFault(nullptr), QStringLiteral("guide_error"), QStringLiteral("未获取到用户手册链接")},
        {"number", dataFault(json{{"user_guide", 5}}), QStringLiteral("guide_error"),
         QStringLiteral("加载用户手册配置失败")},
        {"list", dataFault(json::array({"http://a.example"})), QStringLiteral("guide_error"),
         QStringLiteral("加载用户手册配置失败")},
        {"error envelope", refused, QStringLiteral("guide_error"), QStringLiteral("加载用户手册配置失败")},
        {"unreachable", dropped, QStringLiteral("guide_error"), QStringLiteral("加载用户手册配置失败")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server->injectFault(kConfig, c.fault);
        ConsoleCapture console;
        openPage();
        EXPECT_EQ(view(), c.view);
        const QString textName = c.view == QLatin1String("guide_empty") ? QStringLiteral("guide_empty_text")
                                                                        : QStringLiteral("guide_error_text");
        EXPECT_EQ(shown<QLabel>(page, textName)->text(), c.text);
        EXPECT_TRUE(shown<QPushButton>(shown(page, c.view), QStringLiteral("retry")));
        EXPECT_EQ(console.matching(QStringLiteral("加载用户手册配置失败: ")).size(),
                  c.text == QStringLiteral("加载用户手册配置失败") ? 1 : 0);
        EXPECT_TRUE(console.matching(QStringLiteral("准备加载用户手册URL")).isEmpty());
    }
}

TEST_F(UserGuideTest, RetryFetchesAgainAndAFailedReloadHidesTheOldAddress)
{
    server->injectFault(kConfig, dataFault(json{{"user_guide", 5}}));
    openPage();
    ASSERT_EQ(view(), QStringLiteral("guide_error"));
    click(shown<QPushButton>(shown(page, QStringLiteral("guide_error")), QStringLiteral("retry")));
    ASSERT_TRUE(waitUntil([&] { return view() == QLatin1String("guide_card_view"); }));
    EXPECT_EQ(requests(kConfig).size(), 2);

    // A later failure shows the error even though an address is known.
    server->injectFault(kConfig, dataFault(json{{"user_guide", 5}}));
    run(logic->loadUserGuide());
    pump(10);
    EXPECT_EQ(view(), QStringLiteral("guide_error"));
    EXPECT_EQ(logic->userGuideUrl(), server->origin() + QStringLiteral("/guide"));

    // From the empty view too.
    server->injectFault(kConfig, dataFault(json{{"user_guide", ""}}));
    run(logic->loadUserGuide());
    pump(10);
    ASSERT_EQ(view(), QStringLiteral("guide_empty"));
    click(shown<QPushButton>(shown(page, QStringLiteral("guide_empty")), QStringLiteral("retry")));
    ASSERT_TRUE(waitUntil([&] { return view() == QLatin1String("guide_card_view"); }));
}

TEST_F(UserGuideTest, LaterVisitsShowTheStoredAddressWithoutFetching)
{
    openPage();
    ASSERT_EQ(view(), QStringLiteral("guide_card_view"));
    page = open<UserGuidePage>();
    EXPECT_EQ(Registry::instance().find<UserGuideLogic>(), logic);
    EXPECT_EQ(view(), QStringLiteral("guide_card_view"));
    pump(50);
    EXPECT_EQ(requests(kConfig).size(), 1);
}

TEST_F(UserGuideTest, ALongAddressIsCutOnScreenButOpenedWhole)
{
    const QString address = QStringLiteral("https://docs.example.com/student/guide/")
        + QStringLiteral("chapter-").repeated(40) + QStringLiteral("end?lang=zh-CN#安装");
    server->injectFault(kConfig, dataFault(json{{"user_guide", sstr(address)}}));
    openPage();
    auto *strip = shown<ElidedLabel>(page, QStringLiteral("guide_address"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isElided());
    EXPECT_EQ(strip->heightForWidth(strip->width()), strip->heightForWidth(100000)) << "one line";
    click(shown(page, QStringLiteral("open_in_browser")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(address));
    EXPECT_EQ(opened.first().fragment(), QStringLiteral("安装"));
}

TEST_F(UserGuideTest, AddressesTheBrowserCannotTakeGiveTheSnackBar)
{
    struct Case
    {
        const char *address;
        bool openerAnswer;
        bool reachesOpener;
    };
    const Case cases[] = {
        {"file:///etc/passwd", true, false},        {"file:///C:/Windows/System32/calc.exe", true, false},
        {"javascript:alert(1)", true, false},       {"ftp://files.example.com/guide.pdf", true, false},
        {"www.example.com/guide", true, false},     {"https:///no-host", true, false},
        {"https://guide.example.com", false, true}, // the system refused it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        TearDown();
        SetUp();
        timing->tools.snackBarMs = 300;
        openerAnswer = c.openerAnswer;
        server->injectFault(kConfig, dataFault(json{{"user_guide", c.address}}));
        openPage();
        click(shown(page, QStringLiteral("open_in_browser")));
        EXPECT_EQ(opened.size(), c.reachesOpener ? 1 : 0);
        EXPECT_EQ(snackText(), QStringLiteral("无法打开链接"));
        EXPECT_TRUE(waitUntil([&] { return snackText().isEmpty(); }, 2000)) << "the bar goes after its time";
    }
}

TEST_F(UserGuideTest, TheSnackBarStaysFourSeconds)
{
    EXPECT_EQ(Timings{}.tools.snackBarMs, 4000);
    timing->tools.snackBarMs = 400;
    openerAnswer = false;
    openPage();
    click(shown(page, QStringLiteral("open_in_browser")));
    pump(250);
    EXPECT_EQ(snackText(), QStringLiteral("无法打开链接"));
    auto *bar = page->findChild<SnackBar *>();
    EXPECT_EQ(bar->geometry().bottom(), page->height() - 1) << "along the bottom of the page";
    EXPECT_EQ(bar->width(), page->width());
    EXPECT_TRUE(waitUntil([&] { return snackText().isEmpty(); }, 2000));
}
