// A screen closed while its request is still out: the late reply (or its failure)
// must find nothing to touch, show nothing, and change nothing stored.
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/login/logic.h"
#include "hardening_fixture.h"
#include "toolkit/registry.h"

#include <functional>

namespace {

struct ClosedMidRequestTest : HardeningTest
{ };

struct HeldRequest
{
    const char *name;
    QString path;
    devserver::Fault fault;
    // Starts the request (after whatever has to come first).
    std::function<void(ClosedMidRequestTest &)> start;
};

} // namespace

TEST_F(ClosedMidRequestTest, LateRepliesFindTheirScreenGoneAndChangeNothing)
{
    const devserver::Fault slowReply{.delayMs = 400};
    const devserver::Fault slowFailure{.delayMs = 400, .httpStatus = 500};
    const devserver::Fault slowExpiry{.delayMs = 400, .expiredLogin = true};
    const QList<HeldRequest> cases{
        {"AI bank, reply", QStringLiteral("/student/subject/ai"), slowReply,
         [](ClosedMidRequestTest &) { Registry::instance().put<AISubjectLogic>(); }},
        {"AI bank, failure", QStringLiteral("/student/subject/ai"), slowFailure,
         [](ClosedMidRequestTest &) { Registry::instance().put<AISubjectLogic>(); }},
        {"categories, reply", QStringLiteral("/student/subject/categories"), slowReply,
         [](ClosedMidRequestTest &) { Registry::instance().put<SelfResearchLogic>(); }},
        {"page, failure", QStringLiteral("/student/subject/list"), slowFailure,
         [](ClosedMidRequestTest &) { Registry::instance().put<SelfResearchLogic>(); }},
        {"rating, reply", QStringLiteral("/student/subject/rate"), slowReply,
         [](ClosedMidRequestTest &) {
             auto *logic = Registry::instance().put<SelfResearchLogic>();
             ASSERT_TRUE(waitUntil([&] { return !logic->currentSubjects().isEmpty(); }, 10000));
             logic->rateSubject(logic->currentSubjects().first().id, 3);
         }},
        {"server key piece, reply", QStringLiteral("/admin/config/config/encr"), slowReply,
         [](ClosedMidRequestTest &f) {
             f.makeK2Stale();
             Registry::instance().put<AISubjectLogic>();
         }},
        {"captcha, failure", QStringLiteral("/base/captcha"), slowFailure,
         [](ClosedMidRequestTest &) { Registry::instance().put<LoginLogic>()->fetchCaptcha(); }},
        {"captcha, expired login", QStringLiteral("/base/captcha"), slowExpiry,
         [](ClosedMidRequestTest &) { Registry::instance().put<LoginLogic>()->fetchCaptcha(); }},
    };

    startLoggedIn();
    for (const HeldRequest &c : cases) {
        SCOPED_TRACE(c.name);
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump(50); // what the case before left (replies, deletions) drains away: nothing to await
        server.clearFaults();
        server.injectFault(c.path, c.fault);
        const qsizetype sent = server.requests(c.path).size(); // earlier cases asked the same paths
        c.start(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitUntil([&] { return server.requests(c.path).size() > sent; }, "this case's request held back"));
        const KeptState before = kept();
        toasts.clear();

        QStringList expected;
        if (c.fault.expiredLogin) // the HTTP client's own steps still run: the login is gone
            expected << QStringLiteral("登录已失效，需重新登录");

        // The screen goes while the reply is held back; the quiet lasts past the reply.
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(expectQuiet(
            "a toast the late reply has no screen for",
            [&] { return toasts.size() > expected.size() || toasts != expected.mid(0, toasts.size()); }, 700));
        EXPECT_EQ(toasts, expected);
        if (c.fault.expiredLogin) {
            EXPECT_EQ(kept().loginRecord, std::nullopt);
            EXPECT_EQ(kept().cachedK2, before.cachedK2);
            loginDirectly();
            Navigator::instance().pop();
        } else if (c.path.endsWith(QStringLiteral("/encr"))) {
            // The fetched key piece is cached even though nobody waits for the text any more.
            EXPECT_EQ(kept().cachedK2, std::optional(server.serverKey()));
            EXPECT_EQ(kept().loginRecord, before.loginRecord);
        } else {
            EXPECT_EQ(kept(), before);
        }
    }
}
