// The AI bank's one retry against the development backend, whose batches take their
// time: after any failure the second attempt follows the retry delay, not the time
// a batch would have taken.
#include "../support/backend_fixture.h"
#include "../support/test_util.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

namespace {

const QString kAiPath = QStringLiteral("/student/subject/ai");

struct AiRetryStudentsTest : BackendFixture
{
    TimingsOverride timing;
};

} // namespace

// A gateway's 502 comes at once; the retry then waits the bank's 500 ms (shortened
// here), never the minute a batch "thinks" on top of it.
TEST_F(AiRetryStudentsTest, AGatewayErrorIsRetriedAfterTheRetryDelayAlone)
{
    loginDirectly();
    timing->aiBank.retryDelayMs = 300;
    server.setAiDelayMs(60'000);
    const struct
    {
        const char *what;
        devserver::Fault fault;
    } cases[] = {
        {"HTTP 502",
         [] {
             devserver::Fault f;
             f.httpStatus = 502;
             return f;
         }()},
        {"an error envelope",
         [] {
             devserver::Fault f;
             f.code = 7;
             f.msg = QStringLiteral("生成失败");
             return f;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Registry::instance().remove<AISubjectLogic>();
        const qsizetype before = server.requests(kAiPath).size();
        server.injectFault(kAiPath, c.fault);
        auto *logic = Registry::instance().put<AISubjectLogic>(); // its start loads the first batch
        ASSERT_TRUE(waitUntil([&] { return server.requests(kAiPath).size() == before + 2; }, "the retry", 5000));
        const auto asked = server.requests(kAiPath);
        // A coarse timer may fire up to 5 % early.
        EXPECT_GE(asked.at(before + 1).atMs - asked.at(before).atMs, 300 * 95 / 100 - 5) << "the retry waits its delay";
        EXPECT_TRUE(logic->isLoading()) << "the retry belongs to the same pass";
    }
}
