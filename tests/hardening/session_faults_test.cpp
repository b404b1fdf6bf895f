// Faults that reach past one request: the service gone when the program starts,
// and the login expiring in the middle of a session.
#include "../support/steady.h"
#include "../support/titles_of.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/subject_record.h"
#include "app/login/logic.h"
#include "common/app_data.h"
#include "common/config_util.h"
#include "common/encr_util.h"
#include "common/http_util.h"
#include "hardening_fixture.h"
#include "toolkit/registry.h"

namespace {

struct SessionFaultTest : HardeningTest
{
    static QString refusedOrigin() { return QStringLiteral("http://127.0.0.1:%1").arg(refusedLocalPort()); }
    static QStringList titles(const AISubjectLogic *logic) { return titlesOf(logic->subjects); }
};

} // namespace

TEST_F(SessionFaultTest, ServiceDownAtStartOpensLoginButKeepsTheLoginForTheNextStart)
{
    loginDirectly();
    run(EncryptionUtil::instance().getK2());
    const KeptState before = kept();
    ConfigUtil::fullUrl = refusedOrigin();
    ConsoleCapture console;

    openApp();
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return toasts.size() >= 2; }));
    EXPECT_EQ(toasts.first(), QStringLiteral("登录已过期，请重新登录"));
    EXPECT_TRUE(toasts.contains(QStringLiteral("网络异常，请重试"))) << "the login screen's captcha request fails too";
    EXPECT_FALSE(console.matching(QStringLiteral("Error [null] => MESSAGE: ")).isEmpty());
    EXPECT_TRUE(expectQuiet(
        "a change to what the client keeps", [&] { return !(kept() == before); }, 100));
    EXPECT_EQ(kept(), before) << "an unreachable service is no reason to forget the login or the key piece";

    // The service is back: the next start goes home with the same token, and the
    // question texts open with the cached key piece, without fetching it again.
    ConfigUtil::fullUrl = server.origin();
    Navigator::instance().reset();
    Registry::instance().clear();
    Navigator::instance().replaceNamed(QStringLiteral("LaunchPage"));
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }, 10000));
    const int keyFetches = int(server.requests(QStringLiteral("/admin/config/config/encr")).size());
    auto *bank = Registry::instance().put<AISubjectLogic>();
    ASSERT_TRUE(waitUntil([&] { return !bank->subjects.isEmpty() && !bank->isLoading.get(); }, 10000));
    EXPECT_FALSE(titles(bank).contains(subject_bank::kTitleFailedMarker));
    EXPECT_EQ(server.requests(QStringLiteral("/admin/config/config/encr")).size(), keyFetches);
}

TEST_F(SessionFaultTest, ExpiredLoginMidSessionForgetsTheLoginOnlyAndALoginResumes)
{
    const QString firstToken = startLoggedIn();
    auto *bank = Registry::instance().put<AISubjectLogic>();
    ASSERT_TRUE(waitUntil([&] { return !bank->subjects.isEmpty() && !bank->isLoading.get(); }, 10000));
    const QStringList shown = titles(bank);
    const KeptState before = kept();
    ASSERT_EQ(before.token, firstToken);
    ConsoleCapture console;

    server.expireTokens();
    auto *categorised = Registry::instance().put<SelfResearchLogic>();
    ASSERT_TRUE(waitUntil([&] { return !categorised->isLoadingCategories.get(); }, 10000));
    EXPECT_EQ(categorised->errorMessage.get(), QStringLiteral("加载题库分类失败"));
    EXPECT_EQ(toasts.value(0), QStringLiteral("登录已失效，需重新登录"));
    EXPECT_TRUE(console.contains(QStringLiteral("Login data cleared.")));

    // The login screen comes over the home frame a moment later.
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("LoginPage"); }));
    const QStringList routes = Navigator::instance().routeNames();
    EXPECT_TRUE(routes.contains(QStringLiteral("HomePage"))) << routes.join(QLatin1Char(',')).toStdString();

    // Only the login went: the key piece and its expiry (and any document copy) stay.
    const KeptState after = kept();
    EXPECT_EQ(after.loginRecord, std::nullopt);
    EXPECT_EQ(after.token, std::nullopt);
    EXPECT_EQ(after.cachedK2, before.cachedK2);
    EXPECT_EQ(after.k2Expiry, before.k2Expiry);
    EXPECT_EQ(after.copies, before.copies);
    EXPECT_EQ(titles(bank), shown) << "what the bank showed stays on screen";

    // Logging in again on that screen brings the home frame back with a new token,
    // and the bank decrypts with the cached key piece: no new fetch.
    auto *login = Registry::instance().find<LoginLogic>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !login->captchaId.get().isEmpty(); }));
    // The screen's own captcha request settles: the last one shown is the one to answer.
    ASSERT_TRUE(waitSteady([login] { return login->captchaId.get(); }, 100, "the captcha shown to settle"));
    login->passwordController = devserver::DevServer::students().first().password;
    login->captchaController = server.captchaCode(login->captchaId.get());
    run(login->login());
    ASSERT_TRUE(waitUntil([&] { return topRoute() == QStringLiteral("HomePage"); }));
    const KeptState relogged = kept();
    ASSERT_TRUE(relogged.token.has_value());
    EXPECT_NE(*relogged.token, firstToken);
    EXPECT_EQ(relogged.cachedK2, before.cachedK2);
    const int keyFetches = int(server.requests(QStringLiteral("/admin/config/config/encr")).size());
    bank->switchType(AISubjectLogic::kMajorType);
    ASSERT_TRUE(waitUntil(
        [&] {
            return !bank->isLoading.get() && bank->currentType.get() == AISubjectLogic::kMajorType
                && !bank->subjects.isEmpty();
        },
        10000));
    EXPECT_FALSE(titles(bank).contains(subject_bank::kTitleFailedMarker));
    EXPECT_EQ(server.requests(QStringLiteral("/admin/config/config/encr")).size(), keyFetches);
}

// A reply without end is cut at the cap, and the next request is answered in time:
// Qt's network thread went on draining the aborted connection at full speed for as
// long as the sender went on, which starved the next request (here, where the service
// shares the thread, until its time-out).
TEST_F(SessionFaultTest, AnEndlessReplyIsCutAndTheNextRequestIsAnsweredInTime)
{
    loginDirectly();
    server.injectFault(QStringLiteral("/student/lecture/lecture"), {.endlessBody = true});
    const Heartbeat heartbeat;
    ConsoleCapture console;
    EXPECT_THROW(run(HttpUtil::instance().get(QStringLiteral("/student/lecture/lecture")), "the endless reply"),
                 std::exception);
    EXPECT_EQ(console.matching(QStringLiteral("The reply is larger than")).size(), 1) << console.all().toStdString();
    for (int round = 0; round < 3; ++round) {
        const json lectures =
            run(HttpUtil::instance().get(QStringLiteral("/student/lecture/lecture"), {}, kShortTimeoutMs),
                "the next request to the same service");
        EXPECT_FALSE(lectures.is_null());
    }
    EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << "the event loop was held";
}
