// Every kind of broken reply on every kind of request a session makes: the student
// sees the toast meant for it, the console names the cause, nothing that the client
// keeps between runs changes, and the same request works once the service is well.
#include "app/home/pages/lecture/logic.h"
#include "app/home/pages/subject_bank/ai_subject/logic.h"
#include "app/home/pages/subject_bank/self_research/logic.h"
#include "app/home/pages/subject_bank/subject_record.h"
#include "app/login/logic.h"
#include "common/bounded_input.h"
#include "common/encr_util.h"
#include "common/http_util.h"
#include "hardening_fixture.h"
#include "support/steady.h"
#include "toolkit/registry.h"
#include "toolkit/screen_text.h"
#include "toolkit/timings.h"

#include <functional>

namespace {

// A broken reply, scripted for every request to one path until cleared (the HTTP
// client quietly resends a GET once after a dropped connection).
struct BrokenReply
{
    const char *name;
    devserver::Fault fault;
    QString httpLine;     // part of the HTTP client's error line, "" when it prints none
    QString errorText;    // part of the error that the caller reports
    QString serviceToast; // the service's message, shown by the HTTP client, or ""
    // Makes the fault in place of `fault` when it is too big to hold in every run
    // of the program (the table is built at start).
    std::function<devserver::Fault()> makeFault = {};
};

devserver::Fault always(devserver::Fault fault)
{
    fault.times = -1;
    return fault;
}

// {"code":0,"data":[[[…]]]} nested 100,000 levels deep, about 200 KB.
QByteArray deeplyNested()
{
    constexpr int kLevels = 100000;
    return QByteArray(R"({"code":0,"data":)") + QByteArray(kLevels, '[') + QByteArray(kLevels, ']') + '}';
}

// An error envelope whose message is `chars` times the character `c`, as the bytes
// to send: made before the case starts, so the in-process service's own work on it
// is not counted against the client's event loop.
std::function<devserver::Fault()> longMessage(qsizetype chars, char16_t c)
{
    return [chars, c] {
        const QByteArray message = QString(QChar(c)).toUtf8().repeated(chars);
        return always({.rawBody = R"({"code":7,"data":null,"msg":")" + message + R"("})"});
    };
}

QList<BrokenReply> brokenReplies()
{
    const QString tooLarge = QStringLiteral("The reply is larger than %1 bytes").arg(kMaxReplyBytes);
    // A message of a million characters (3 MB, under the reply cap) reaches the toast,
    // cut to its start.
    constexpr qsizetype kLongMessageChars = 1000 * 1000;
    const QString longToast = QString(kScreenTextMaxChars - 1, QChar(u'错')) + QChar(0x2026);
    const QString timedOut =
        QStringLiteral("Request timed out after %1 ms (timeout)").arg(HardeningTest::kShortTimeoutMs);
    return {
        {"Http500",
         always({.httpStatus = 500}),
         QStringLiteral("Error [500] => MESSAGE: "),
         HttpUtil::kServerError,
         {}},
        {"HeldBack",
         always({.delayMs = HardeningTest::kHeldBackMs}),
         QStringLiteral("Error [null] => MESSAGE: ") + timedOut,
         HttpUtil::kTimedOut,
         {}},
        // A byte every 50 ms: never idle for the limit, and far from done when the whole
        // reply's limit (the same length) ends it.
        {"Trickle",
         always({.trickleBytesPerSecond = 20}),
         QStringLiteral("MESSAGE: ") + timedOut,
         HttpUtil::kTimedOut,
         {}},
        {"Dropped", always({.dropConnection = true}), QStringLiteral("Error [null] => MESSAGE: "), {}, {}},
        {"NotJson", always({.rawBody = QByteArray("<html>busy</html>")}), {}, HttpUtil::kDamagedReply, {}},
        {"NotAnObject", always({.rawBody = QByteArray("[0]")}), {}, HttpUtil::kDamagedReply, {}},
        {"CodeAsText",
         always({.rawBody = QByteArray(R"({"code":"0","data":{},"msg":"ok"})")}),
         {},
         QStringLiteral("ok"),
         QStringLiteral("ok")},
        {"ErrorEnvelope",
         always({.code = 7, .msg = QStringLiteral("服务繁忙，请稍后")}),
         {},
         QStringLiteral("服务繁忙，请稍后"),
         QStringLiteral("服务繁忙，请稍后")},
        // Hostile replies: refused before they cost the stack, the memory or the UI.
        // The detail goes to the console line; the student reads a broken reply.
        {"DeepNesting",
         always({.rawBody = deeplyNested()}),
         QStringLiteral("The reply is not a JSON object: the JSON text is nested deeper than 64 levels"),
         HttpUtil::kDamagedReply,
         {}},
        {"ClaimsTwoGigabytes",
         always({.claimedLength = qint64(2) << 30}),
         QStringLiteral("Error [200] => MESSAGE: ") + tooLarge,
         HttpUtil::kDamagedReply,
         {}},
        {"EndlessBody",
         always({.endlessBody = true}),
         QStringLiteral("Error [200] => MESSAGE: ") + tooLarge,
         HttpUtil::kDamagedReply,
         {}},
        {"HugeErrorMessage",
         {},
         QStringLiteral("Error [200] => MESSAGE: ") + tooLarge,
         HttpUtil::kDamagedReply,
         {},
         longMessage(50 * 1024 * 1024, u'x')},
        {"LongErrorMessage", {}, {}, QString(40, QChar(u'错')), longToast, longMessage(kLongMessageChars, u'错')},
    };
}

struct FaultTable;

// One request of a session and how its failure shows.
struct Request
{
    const char *name;
    QString path;
    QString linePrefix; // the caller's console line, "" when the caller prints none
    QString finalToast; // the caller's own toast (its start, when it names the error), "" when none
    // Brings the session to where the request is made (before the fault is in place).
    std::function<void(FaultTable &)> prepare;
    // Runs the request with the fault in place; returns when its failure has shown.
    std::function<void(FaultTable &)> fail;
    // Runs it again with the service well; checks that it worked.
    std::function<void(FaultTable &)> recover;
    bool startsLoggedIn = true;
    QString recoveryToast; // what a successful second try shows, if anything
};

struct Case
{
    Request request;
    BrokenReply reply;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.request.name << '/' << c.reply.name;
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(info.param.request.name) + "_" + info.param.reply.name;
}

struct FaultTable : HardeningTest, ::testing::WithParamInterface<Case>
{
    void SetUp() override
    {
        HardeningTest::SetUp();
        timing->http.timeoutMs = kShortTimeoutMs;
        timing->aiBank.requestTimeoutMs = kShortTimeoutMs;
    }
};

QString lectureId(const LectureLogic *logic, int row)
{
    return jsonDisplay(logic->lectures.at(row).at("id"));
}

QString &usedCaptcha()
{
    static QString id;
    return id;
}

QList<Request> requests()
{
    Request launch{"LaunchTokenCheck",
                   QStringLiteral("/jwt/valid_user"),
                   {},
                   QStringLiteral("登录已过期，请重新登录"),
                   {},
                   [](FaultTable &f) {
                       f.openApp();
                       ASSERT_TRUE(waitUntil([&] { return f.topRoute() == QStringLiteral("LoginPage"); }, 15000));
                   },
                   [](FaultTable &f) {
                       // The stored login was kept: the next start goes straight home.
                       Navigator::instance().reset();
                       Registry::instance().clear();
                       Navigator::instance().replaceNamed(QStringLiteral("LaunchPage"));
                       ASSERT_TRUE(waitUntil([&] { return f.topRoute() == QStringLiteral("HomePage"); }, 10000));
                   },
                   false};

    Request aiBank{
        "AiBank",
        QStringLiteral("/student/subject/ai"),
        QStringLiteral("加载题目失败 (尝试 2/2): "),
        {},
        {},
        [](FaultTable &) {
            auto *logic = Registry::instance().put<AISubjectLogic>();
            ASSERT_TRUE(waitUntil([&] { return logic->errorMessage.get() == QStringLiteral("加载题目失败"); }, 15000));
            ASSERT_TRUE(waitUntil([&] { return !logic->isLoading.get(); }));
            EXPECT_TRUE(logic->subjects.isEmpty());
        },
        [](FaultTable &) {
            auto *logic = Registry::instance().find<AISubjectLogic>();
            run(logic->loadSubjects());
            ASSERT_FALSE(logic->subjects.isEmpty());
            EXPECT_EQ(logic->errorMessage.get(), QString());
            for (const auto &s : logic->subjects)
                EXPECT_NE(s.title, subject_bank::kTitleFailedMarker);
        }};

    Request categorised{
        "CategorisedBankPage",
        QStringLiteral("/student/subject/list"),
        QStringLiteral("加载题目失败: "),
        {},
        {},
        [](FaultTable &) {
            auto *logic = Registry::instance().put<SelfResearchLogic>();
            ASSERT_TRUE(waitUntil([&] { return logic->errorMessage.get() == QStringLiteral("加载题目失败"); }, 15000));
            ASSERT_TRUE(waitUntil([&] { return !logic->isLoading.get(); }));
            EXPECT_TRUE(logic->currentSubjects().isEmpty());
        },
        [](FaultTable &) {
            auto *logic = Registry::instance().find<SelfResearchLogic>();
            run(logic->loadSubjects(*logic->currentCategory()));
            ASSERT_FALSE(logic->currentSubjects().isEmpty());
            EXPECT_EQ(logic->errorMessage.get(), QString());
        }};

    // A week later the cached K2 is stale, and fetching a new one fails: the encrypted
    // texts show their markers, and the stale entries stay as they were.
    Request serverKey{"ServerKeyPiece",
                      QStringLiteral("/admin/config/config/encr"),
                      QStringLiteral("解密题目失败: Error fetching K2: "),
                      {},
                      [](FaultTable &f) { f.makeK2Stale(); },
                      [](FaultTable &f) {
                          auto *logic = Registry::instance().put<AISubjectLogic>();
                          ASSERT_TRUE(waitUntil(
                              [&] {
                                  return !f.server.requests(QStringLiteral("/student/subject/ai")).isEmpty()
                                      && !logic->isLoading.get();
                              },
                              60000));
                          int markers = 0;
                          for (const auto &s : logic->subjects)
                              markers += s.title == subject_bank::kTitleFailedMarker ? 1 : 0;
                          EXPECT_GT(markers, 0);
                      },
                      [](FaultTable &f) {
                          auto *logic = Registry::instance().find<AISubjectLogic>();
                          run(logic->loadSubjects());
                          for (const auto &s : logic->subjects)
                              EXPECT_NE(s.title, subject_bank::kTitleFailedMarker);
                          EXPECT_GT(*f.kept().k2Expiry, QDateTime::currentMSecsSinceEpoch()) << "a fresh K2 is cached";
                      }};

    Request captcha{"Captcha",
                    QStringLiteral("/base/captcha"),
                    {},
                    QStringLiteral("网络异常，请重试"),
                    [](FaultTable &) {
                        // The home frame's header brings the login controller, with its first captcha.
                        auto *logic = Registry::instance().put<LoginLogic>();
                        ASSERT_TRUE(waitUntil([&] { return !logic->captchaId.get().isEmpty(); }));
                    },
                    [](FaultTable &) {
                        auto *logic = Registry::instance().find<LoginLogic>();
                        const QString before = logic->captchaId.get();
                        run(logic->fetchCaptcha());
                        EXPECT_EQ(logic->captchaId.get(), before) << "the current captcha stays";
                    },
                    [](FaultTable &) {
                        auto *logic = Registry::instance().find<LoginLogic>();
                        const QString before = logic->captchaId.get();
                        run(logic->fetchCaptcha());
                        EXPECT_NE(logic->captchaId.get(), before);
                    }};
    // After a log-out the record keeps the class and exam code: a login that fails
    // stores nothing over it, and takes nothing from the key piece's cache.
    Request login{
        "Login",
        QStringLiteral("/base/student/login"),
        {},
        QStringLiteral("登录失败："),
        [](FaultTable &f) {
            auto *logic = Registry::instance().put<LoginLogic>();
            ASSERT_TRUE(waitUntil([&] { return !logic->captchaId.get().isEmpty(); }));
            logic->logout();
            const auto asked = f.server.requests(QStringLiteral("/base/captcha")).size();
            Navigator::instance().pushNamed(QStringLiteral("LoginPage"));
            ASSERT_TRUE(waitUntil([&] { return f.server.requests(QStringLiteral("/base/captcha")).size() > asked; }));
            // The captcha shown is the one that arrived last.
            ASSERT_TRUE(waitSteady([&] { return logic->captchaId.get(); }, 200, "the captcha on screen to settle"));
            logic->passwordController = devserver::DevServer::students().first().password;
            logic->captchaController = f.server.captchaCode(logic->captchaId.get());
        },
        [](FaultTable &f) {
            auto *logic = Registry::instance().find<LoginLogic>();
            usedCaptcha() = logic->captchaId.get();
            run(logic->login());
            EXPECT_EQ(logic->captchaController.get(), QString()) << "the captcha is used up";
            EXPECT_FALSE(logic->passwordController.get().isEmpty()) << "the password stays";
            EXPECT_EQ(f.topRoute(), QStringLiteral("LoginPage"));
        },
        [](FaultTable &f) {
            auto *logic = Registry::instance().find<LoginLogic>();
            ASSERT_TRUE(waitUntil([&] { return logic->captchaId.get() != usedCaptcha(); })) << "a new captcha came";
            logic->captchaController = f.server.captchaCode(logic->captchaId.get());
            run(logic->login());
            ASSERT_TRUE(waitUntil([&] { return f.topRoute() == QStringLiteral("HomePage"); }));
            EXPECT_FALSE(f.kept().token.value_or(QString()).isEmpty());
        }};

    Request rating{"Rating",
                   QStringLiteral("/student/subject/rate"),
                   QStringLiteral("评分失败: "),
                   QStringLiteral("评分失败"),
                   [](FaultTable &) {
                       auto *logic = Registry::instance().put<SelfResearchLogic>();
                       ASSERT_TRUE(waitUntil(
                           [&] { return !logic->currentSubjects().isEmpty() && !logic->isLoading.get(); }, 10000));
                   },
                   [](FaultTable &) {
                       auto *logic = Registry::instance().find<SelfResearchLogic>();
                       const auto subject = logic->currentSubjects().first();
                       const int before = logic->ratingOf(subject);
                       run(logic->rateSubject(subject.id, 5));
                       EXPECT_EQ(logic->ratingOf(subject), before) << "the stars stay as they were";
                   },
                   [](FaultTable &) {
                       auto *logic = Registry::instance().find<SelfResearchLogic>();
                       const auto subject = logic->currentSubjects().first();
                       run(logic->rateSubject(subject.id, 5));
                       EXPECT_EQ(logic->ratingOf(subject), 5);
                   },
                   true,
                   QStringLiteral("评分成功")};
    Request lectures{"LectureList",
                     QStringLiteral("/student/lecture/lecture"),
                     QStringLiteral("获取讲义列表失败: "),
                     QStringLiteral("获取讲义列表失败: "),
                     {},
                     [](FaultTable &) {
                         auto *logic = Registry::instance().put<LectureLogic>();
                         logic->find(15, 1);
                         ASSERT_TRUE(waitUntil([&] { return !logic->isLoading.get(); }, 15000));
                         EXPECT_TRUE(logic->lectures.isEmpty());
                     },
                     [](FaultTable &) {
                         auto *logic = Registry::instance().find<LectureLogic>();
                         logic->find(15, 1);
                         ASSERT_TRUE(
                             waitUntil([&] { return !logic->isLoading.get() && !logic->lectures.isEmpty(); }, 10000));
                     }};

    // The tree of another lecture fails to load: the one shown stays (no toast; the
    // same lecture is asked for again only after another one was chosen).
    Request directory{
        "LectureDirectory",
        QStringLiteral("/admin/lecture/directory/*"),
        QStringLiteral("Failed to load directory tree: "),
        {},
        [](FaultTable &) {
            auto *logic = Registry::instance().put<LectureLogic>();
            logic->find(15, 1);
            ASSERT_TRUE(waitUntil([&] { return logic->lectures.size() >= 2 && !logic->isLoading.get(); }, 10000));
            run(logic->loadDirectoryTree(lectureId(logic, 0)));
            ASSERT_FALSE(logic->directoryTree.isEmpty());
        },
        [](FaultTable &) {
            auto *logic = Registry::instance().find<LectureLogic>();
            const auto shown = logic->directoryTree.get();
            run(logic->loadDirectoryTree(lectureId(logic, 1)));
            EXPECT_EQ(logic->directoryTree.get(), shown);
        },
        [](FaultTable &) {
            auto *logic = Registry::instance().find<LectureLogic>();
            run(logic->loadDirectoryTree(lectureId(logic, 0)));
            ConsoleCapture console;
            run(logic->loadDirectoryTree(lectureId(logic, 1)));
            EXPECT_FALSE(logic->directoryTree.isEmpty());
            EXPECT_EQ(
                console.matching(QStringLiteral("Directory tree of lecture %1: ").arg(lectureId(logic, 1))).size(), 1);
        }};
    return {launch, aiBank, categorised, serverKey, captcha, login, rating, lectures, directory};
}

QList<Case> cases()
{
    QList<Case> out;
    for (const Request &request : requests())
        for (const BrokenReply &reply : brokenReplies())
            out << Case{request, reply};
    return out;
}

} // namespace

TEST_P(FaultTable, FailsVisiblyKeepsWhatIsStoredAndRecovers)
{
    const Request &request = GetParam().request;
    const BrokenReply &reply = GetParam().reply;
    if (request.startsLoggedIn) {
        startLoggedIn();
    } else {
        loginDirectly();
        run(EncryptionUtil::instance().getK2());
    }
    if (request.prepare)
        request.prepare(*this);
    if (HasFatalFailure())
        return;
    server.injectFault(request.path, reply.makeFault ? reply.makeFault() : reply.fault);
    const QString routeBefore = topRoute();
    ConsoleCapture console;
    const KeptState before = kept();
    toasts.clear();

    const Heartbeat heartbeat;
    request.fail(*this);
    if (HasFatalFailure())
        return;
    EXPECT_LT(heartbeat.longestGapMs(), Heartbeat::kResponsiveMs) << "the event loop was held while the request failed";
    // Past the delay after which an expired login would open the login screen.
    EXPECT_TRUE(expectQuiet(
        "the screen to move after the failure", [&] { return request.startsLoggedIn && topRoute() != routeBefore; },
        kExpiredLoginMs + 40));

    // What the student sees: the service's message (if any), then the caller's own toast.
    bool callerToastSeen = false;
    for (const QString &toast : std::as_const(toasts)) {
        const bool caller = !request.finalToast.isEmpty() && toast.startsWith(request.finalToast);
        callerToastSeen = callerToastSeen || caller;
        EXPECT_TRUE(caller || (!reply.serviceToast.isEmpty() && toast == reply.serviceToast))
            << "unexpected toast " << toast.toStdString();
    }
    if (!reply.serviceToast.isEmpty()) {
        EXPECT_TRUE(toasts.contains(reply.serviceToast)) << toasts.join(QLatin1Char('|')).toStdString();
    }
    if (!request.finalToast.isEmpty()) {
        EXPECT_TRUE(callerToastSeen) << toasts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(toasts.value(toasts.size() - 1).startsWith(request.finalToast)) << "the caller's toast comes last";
    }

    // What the console says.
    if (!reply.httpLine.isEmpty()) {
        EXPECT_FALSE(console.matching(reply.httpLine).isEmpty()) << console.all().toStdString();
    }
    if (!request.linePrefix.isEmpty()) {
        bool found = false;
        for (const QString &line : console.lines())
            found = found || (line.startsWith(request.linePrefix) && line.contains(reply.errorText));
        EXPECT_TRUE(found) << "no line \"" << request.linePrefix.toStdString() << "…" << reply.errorText.toStdString()
                           << "\" in:\n"
                           << console.all().toStdString();
    }

    // Nothing the client keeps was touched, and the screen did not move (a failed
    // token check at start is the one fault that opens the login screen).
    EXPECT_EQ(kept(), before);
    if (request.startsLoggedIn) {
        EXPECT_EQ(topRoute(), routeBefore);
    }

    server.clearFaults();
    toasts.clear();
    request.recover(*this);
    EXPECT_EQ(toasts, request.recoveryToast.isEmpty() ? QStringList() : QStringList{request.recoveryToast});
}

INSTANTIATE_TEST_SUITE_P(BrokenReplies, FaultTable, ::testing::ValuesIn(cases()), caseName);
