// The dialogue channel and the teacher console that drives it.
#include "../support/test_util.h"
#include "backend_client.h"

#include <QSignalSpy>

namespace {

// Throws when the value is null or no string, so a message of the wrong form fails the test.
QString str(const json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

struct DialogueTest : BackendTest
{
    // A student joined with a fresh code, past the join messages.
    std::unique_ptr<StudentSocket> joined()
    {
        auto student = std::make_unique<StudentSocket>(dialogueUrl(server, server.issueLoginCode()));
        // A student who has joined holds two messages, the confirmation and the current status.
        // Tests that use this helper therefore count on from 2. EXPECT is used because ASSERT
        // cannot leave a function that returns a value.
        EXPECT_TRUE(student->waitMessages(2));
        return student;
    }
};

} // namespace

TEST_F(DialogueTest, JoiningWithAnIssuedCodeConfirmsAndReportsTheStatus)
{
    const QString code = server.issueLoginCode();
    ASSERT_EQ(code.size(), 6);
    EXPECT_TRUE(std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); }));
    // Created before the student connects, as a spy only records signals sent after it was made.
    QSignalSpy joinedSpy(&server, &devserver::DevServer::studentJoined);
    StudentSocket student(dialogueUrl(server, code, QStringLiteral("3")));
    ASSERT_TRUE(student.waitMessages(2));
    const QList<json> messages = student.messages();
    EXPECT_EQ(str(messages[0].at("type")), QStringLiteral("confirm"));
    EXPECT_TRUE(messages[0].at("student").is_string());
    // The second message brings the newcomer up to date, and with no teacher action so far the
    // status is 1.
    EXPECT_EQ(messages[1], (json{{"type", "status"}, {"status", 1}}));
    EXPECT_EQ(server.joinedStudents(), 1);
    // Ends the test when the signal is missing, before its arguments are read.
    ASSERT_EQ(joinedSpy.size(), 1);
    EXPECT_EQ(joinedSpy.first().at(0).toString(), code);
    EXPECT_EQ(joinedSpy.first().at(1).toString(), QStringLiteral("3"));
}

TEST_F(DialogueTest, UnknownExpiredAndMalformedJoinsAreRefused)
{
    const QString expiredCode = server.issueLoginCode();
    server.expireLoginCode(expiredCode);
    // With a lifetime of 0 the next code runs out by itself, without a call to expire it. Both
    // ways of ending a code must give the student the same kind of refusal.
    server.setLoginCodeLifetimeMs(0);
    const QString lapsedCode = server.issueLoginCode();
    // The common start of the hand-written addresses below, which leave out or change parts that
    // dialogueUrl() fills in.
    const QString good = QStringLiteral("%1:%2").arg(server.wsUrl()).arg(server.wsPort());
    struct Case
    {
        const char *name;
        QString url;
        // Whether the refusal must contain the text about an expired code. The loop compares for
        // equality, so that text is also forbidden where this is false.
        bool mentionsExpiry;
    };
    // Only a code that was issued and has ended may be called expired. The teacher case uses such
    // a code too, yet its refusal must not speak of expiry, so the wrong type has to win over the
    // state of the code.
    const Case cases[] = {
        {"unknown code", dialogueUrl(server, QStringLiteral("000000")), false},
        {"expired code", dialogueUrl(server, expiredCode), true},
        {"lapsed code", dialogueUrl(server, lapsedCode), true},
        {"no code", good + QStringLiteral("/ws/dialogue?type=student&class_id=3"), false},
        {"teacher type",
         good + QStringLiteral("/ws/dialogue?type=teacher&code=") + expiredCode + QStringLiteral("&class_id=3"), false},
        {"other path", good + QStringLiteral("/ws/other?type=student&code=1&class_id=3"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudentSocket student(c.url);
        // A refusal arrives as a message on an open connection, and the server closes it
        // afterwards. The wait for the message therefore comes before the wait for the close.
        ASSERT_TRUE(student.waitMessages(1));
        const json error = student.messages().first();
        EXPECT_EQ(str(error.at("type")), QStringLiteral("error"));
        EXPECT_EQ(str(error.at("message")).contains(QStringLiteral("登录码已过期")), c.mentionsExpiry);
        EXPECT_TRUE(student.waitClosed());
    }
    // None of the refused connections may be left behind in the count of students.
    EXPECT_EQ(server.joinedStudents(), 0);
}

TEST_F(DialogueTest, AClassIdThatIsNotANumberIsRefused)
{
    // The code is freshly issued and valid, which leaves the class id as the only reason for a
    // refusal.
    StudentSocket student(dialogueUrl(server, server.issueLoginCode(), QStringLiteral("abc")));
    ASSERT_TRUE(student.waitMessages(1));
    EXPECT_EQ(str(student.messages().first().at("type")), QStringLiteral("error"));
    EXPECT_TRUE(student.waitClosed());
}

TEST_F(DialogueTest, ExpiringACodeTellsTheStudentsWhoJoinedWithIt)
{
    const QString code = server.issueLoginCode();
    StudentSocket first(dialogueUrl(server, code));
    // Joins with a code of its own and shows that the expiry reaches only those who used the
    // expired one.
    StudentSocket other(dialogueUrl(server, server.issueLoginCode()));
    // Both students must be past their join messages before the code expires, or the numbering of
    // the messages below would not hold.
    ASSERT_TRUE(first.waitMessages(2));
    ASSERT_TRUE(other.waitMessages(2));
    server.expireLoginCode(code);
    ASSERT_TRUE(first.waitMessages(3));
    EXPECT_EQ(str(first.messages()[2].at("type")), QStringLiteral("error"));
    EXPECT_TRUE(str(first.messages()[2].at("message")).contains(QStringLiteral("登录码已过期")));
    // A message that must not come cannot be waited for, so the condition is watched for a short
    // while and has to stay false.
    EXPECT_TRUE(expectQuiet(
        "the student of another code told", [&] { return other.messages().size() > 2; }, 100));
    EXPECT_EQ(other.messages().size(), 2);
    // And the next join with it is refused.
    StudentSocket late(dialogueUrl(server, code));
    ASSERT_TRUE(late.waitMessages(1));
    EXPECT_TRUE(str(late.messages()[0].at("message")).contains(QStringLiteral("登录码已过期")));
}

TEST_F(DialogueTest, TeacherOperationsSendTheProtocolMessages)
{
    auto student = joined();
    // Units and questions are passed on unchanged, so the same values serve as input and as part
    // of the expected messages.
    const json units = json::array({json{{"id", 101}, {"name", "第一套"}}, json{{"id", 102}, {"name", "第二套"}}});
    const json questions = json::array({json{{"title", "题一"}}, json{{"title", "题二"}}});
    struct Case
    {
        const char *name;
        // Runs one teacher operation on the server. The functions capture by reference and are
        // called while the test's variables are still alive.
        std::function<void()> act;
        json expected;
    };
    // Some operations change the form of their argument: animate(7) takes a number but sends it as
    // the text "7". The raw case shows that a type outside the protocol goes out as given.
    const Case cases[] = {
        {"status", [&] { server.setStatus(3); }, json{{"type", "status"}, {"status", 3}}},
        {"timer", [&] { server.timer(QStringLiteral("pause")); }, json{{"type", "timer"}, {"message", "pause"}}},
        {"units", [&] { server.offerUnits(units); }, json{{"type", "select_start"}, {"units", units}}},
        {"questions", [&] { server.sendQuestions(questions); }, json{{"type", "question"}, {"questions", questions}}},
        {"animate", [&] { server.animate(7); }, json{{"type", "animate"}, {"message", "7"}}},
        {"error", [&] { server.sendError(QStringLiteral("网络波动")); },
         json{{"type", "error"}, {"message", "网络波动"}}},
        {"raw",
         [&] {
             server.sendToStudents(json{{"type", "x"}});
         },
         json{{"type", "x"}}},
    };
    // Starts at the two join messages. Each operation must add one more, and waiting for it before
    // the next begins makes last() the message of the current case.
    int count = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        ASSERT_TRUE(student->waitMessages(++count));
        // Members in the order the protocol gives them.
        EXPECT_EQ(student->messages().last().dump(), c.expected.dump());
    }
}

TEST_F(DialogueTest, HeartbeatsAreCountedButNeverEchoed)
{
    auto student = joined();
    for (int i = 0; i < 3; ++i)
        student->send(json{{"type", "status"}, {"user_type", "student"}});
    // All three heartbeats have to be counted before the timer goes out. An echo sent on receipt
    // would then be ahead of the timer message and take its place at index 2.
    ASSERT_TRUE(waitUntil([&] { return server.heartbeatCount() == 3; }));
    server.timer(QStringLiteral("start"));
    ASSERT_TRUE(student->waitMessages(3));
    // Catches an echo that comes late, after the timer message.
    EXPECT_TRUE(expectQuiet(
        "an echoed heartbeat", [&] { return student->messages().size() > 3; }, 50));
    // The only message after the join is the teacher's.
    ASSERT_EQ(student->messages().size(), 3);
    EXPECT_EQ(str(student->messages()[2].at("type")), QStringLiteral("timer"));
    // By default the record leaves heartbeats out, and the argument true includes them.
    EXPECT_TRUE(server.receivedMessages().isEmpty());
    EXPECT_EQ(server.receivedMessages(true).size(), 3);
}

TEST_F(DialogueTest, SelectDoneIsRecordedAndSignalled)
{
    auto student = joined();
    // Made before anything is sent, so a signal caused by one of the malformed frames would be
    // counted as well.
    QSignalSpy spy(&server, &devserver::DevServer::studentMessage);
    const json pick = {
        {"type", "select_done"}, {"code", "123456"}, {"user_type", "student"}, {"status", 3}, {"message", "102"}};
    // Frames that are not messages of the protocol do no harm.
    student->sendText(QStringLiteral("not json"));
    // Valid JSON but no object, whereas the frame before it does not parse at all.
    student->sendText(QStringLiteral("[1,2]"));
    student->send(pick);
    // Frames of one connection arrive in order, so once the selection is signalled both malformed
    // frames have been handled. A single recorded message then proves that neither was kept.
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    ASSERT_EQ(server.receivedMessages().size(), 1);
    // The text is compared, so the members must also keep their order on the way through the
    // server. The same holds for the copy in the signal.
    EXPECT_EQ(server.receivedMessages().first().dump(), pick.dump());
    EXPECT_EQ(spy.first().at(0).value<json>().dump(), pick.dump());
}

TEST_F(DialogueTest, LeavingIsNoticed)
{
    // Lives outside the inner block so that it is still recording when the student is destroyed at
    // the block's end.
    QSignalSpy left(&server, &devserver::DevServer::studentLeft);
    {
        auto student = joined();
        EXPECT_EQ(server.joinedStudents(), 1);
    }
    // The server learns of the closed connection only through its event loop, so the count is read
    // after the signal and not directly after the block.
    ASSERT_TRUE(waitUntil([&] { return left.size() == 1; }));
    EXPECT_EQ(server.joinedStudents(), 0);
}

TEST_F(DialogueTest, TheConsoleApiDrivesTheInterview)
{
    const HttpResult issued = client->post(QStringLiteral("/teacher/api/code"), "{}");
    ASSERT_EQ(issued.code(), 0);
    const QString code = str(issued.data().at("code"));
    // Joins with the code from the console, which shows that it is as good as one issued by the
    // server object.
    StudentSocket student(dialogueUrl(server, code));
    ASSERT_TRUE(student.waitMessages(2));

    struct Case
    {
        const char *path;
        json body;
        json expected;
    };
    // Each command goes in as a JSON body and must reach the student as a protocol message.
    // Questions may be plain strings, and each is wrapped as an object with a "title". An index of
    // 1 is sent as the text "1".
    const Case cases[] = {
        {"status", json{{"status", 3}}, json{{"type", "status"}, {"status", 3}}},
        {"timer", json{{"command", "start"}}, json{{"type", "timer"}, {"message", "start"}}},
        {"questions", json{{"questions", json::array({"第一题", "第二题"})}},
         json{{"type", "question"},
              {"questions", json::array({json{{"title", "第一题"}}, json{{"title", "第二题"}}})}}},
        {"animate", json{{"index", 1}}, json{{"type", "animate"}, {"message", "1"}}},
        {"error", json{{"message", "请稍候"}}, json{{"type", "error"}, {"message", "请稍候"}}},
        {"units", json{{"units", json::array({json{{"id", 7}, {"name", "七"}}})}},
         json{{"type", "select_start"}, {"units", json::array({json{{"id", 7}, {"name", "七"}}})}}},
    };
    int count = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResult reply =
            client->postJson(QStringLiteral("/teacher/api/") + QString::fromLatin1(c.path), c.body);
        // A refused command sends nothing to the student, so the test ends here with the server's
        // message instead of running into the wait below.
        ASSERT_EQ(reply.code(), 0) << reply.msg().toStdString();
        ASSERT_TRUE(student.waitMessages(++count));
        EXPECT_EQ(student.messages().last().dump(), c.expected.dump());
    }
    // Seeded sets: offered all at once by default, and sent by id.
    ASSERT_EQ(client->postJson(QStringLiteral("/teacher/api/units"), json::object()).code(), 0);
    ASSERT_TRUE(student.waitMessages(++count));
    // The ids are taken from what was offered, so the test does not depend on how the seeded sets
    // are numbered.
    const json offered = student.messages().last().at("units");
    ASSERT_GE(offered.size(), 2u);
    // With "set_id" the server looks up the questions of the set itself, so the request carries
    // none.
    ASSERT_EQ(client->postJson(QStringLiteral("/teacher/api/questions"), json{{"set_id", offered[0].at("id")}}).code(),
              0);
    ASSERT_TRUE(student.waitMessages(++count));
    EXPECT_FALSE(student.messages().last().at("questions").empty());

    // The console sees the student and what they sent.
    student.send(json{{"type", "select_done"},
                      {"code", code.toStdString()},
                      {"user_type", "student"},
                      {"status", 3},
                      {"message", "7"}});
    // Sending returns before the server has read the message, and the state asked for too early
    // would lack it.
    ASSERT_TRUE(waitUntil([&] { return server.receivedMessages().size() == 1; }));
    const json state = client->get(QStringLiteral("/teacher/api/state")).data();
    EXPECT_EQ(state.at("status").get<int>(), 3);
    ASSERT_EQ(state.at("students").size(), 1u);
    EXPECT_EQ(str(state.at("students")[0].at("code")), code);
    ASSERT_EQ(state.at("messages").size(), 1u);
    EXPECT_EQ(str(state.at("messages")[0].at("type")), QStringLiteral("select_done"));

    // Expiring through the console reaches the student.
    ASSERT_EQ(client->postJson(QStringLiteral("/teacher/api/code/expire"), json{{"code", code.toStdString()}}).code(),
              0);
    // The notice is one more message on the open connection and is found by the same running
    // count.
    ASSERT_TRUE(student.waitMessages(++count));
    EXPECT_TRUE(str(student.messages().last().at("message")).contains(QStringLiteral("登录码已过期")));
}

TEST_F(DialogueTest, TheConsoleApiRefusesBadCommands)
{
    struct Case
    {
        const char *path;
        QByteArray body;
    };
    // The bodies fail in different ways: an unknown or missing command, a status of 4 where 3 is
    // accepted, a number given as text, a negative index, empty content, a unit that is no object,
    // an id or code that does not exist, and a body that is not JSON.
    const Case cases[] = {
        {"timer", R"({"command": "jump"})"},
        {"timer", R"({})"},
        {"status", R"({"status": 4})"},
        {"status", R"({"status": "3"})"},
        {"animate", R"({"index": -1})"},
        {"error", R"({"message": ""})"},
        {"questions", R"({"questions": []})"},
        {"questions", R"({"set_id": 999})"},
        {"units", R"({"units": [1]})"},
        {"code/expire", R"({"code": "000000"})"},
        {"timer", "nonsense"},
    };
    for (const Case &c : cases) {
        // Several cases share a path, so the trace needs the body to tell them apart.
        SCOPED_TRACE(std::string(c.path) + " " + c.body.toStdString());
        // The bodies are posted as raw bytes because one of them is not JSON and could not be
        // built as a value.
        const HttpResult reply = client->post(QStringLiteral("/teacher/api/") + QString::fromLatin1(c.path), c.body);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
}

TEST_F(DialogueTest, TheConsoleApiTakesOrdersOnlyFromItsOwnPage)
{
    auto student = joined();
    // A valid command, so acceptance depends on the headers alone.
    const QByteArray body = R"({"status": 2})";
    const QByteArray jsonType = "application/json";
    struct Case
    {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool accepted;
    };
    // A browser lets a page post text/plain to another site without asking that site first, so the
    // content type has to be JSON. An Origin header must name this server, but tools that send
    // none are accepted. The Host is checked as well, because a foreign name can be made to
    // resolve to this machine.
    const Case cases[] = {
        {"own page", {{"Content-Type", jsonType}, {"Origin", server.origin().toLatin1()}}, true},
        {"no origin (tools)", {{"Content-Type", jsonType}}, true},
        {"form post from a page elsewhere", {{"Content-Type", "text/plain"}}, false},
        {"other origin", {{"Content-Type", jsonType}, {"Origin", "http://evil.example"}}, false},
        {"rebound host name", {{"Content-Type", jsonType}, {"Host", "evil.example"}}, false},
    };
    // Grows only for accepted posts. With two of them it ends at 4, and a refused post that got
    // through would push the student's messages above that.
    int count = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult reply = client->postWithHeaders(QStringLiteral("/teacher/api/status"), body, c.headers);
        EXPECT_EQ(reply.code() == 0, c.accepted) << reply.msg().toStdString();
        if (c.accepted) {
            EXPECT_TRUE(student->waitMessages(++count));
        }
    }
    // Watched after the loop, so one wait covers all the refused posts.
    EXPECT_TRUE(expectQuiet(
        "a refused post reaching the student", [&] { return student->messages().size() > count; }, 50));
    EXPECT_EQ(student->messages().size(), count);
}

TEST_F(DialogueTest, TheConsolePageCallsItsApi)
{
    const HttpResult page = client->get(QStringLiteral("/teacher"));
    EXPECT_EQ(page.status, 200);
    // Only the start is compared, as a charset may follow the type.
    EXPECT_TRUE(page.headers.value("content-type").startsWith("text/html"));
    const QString html = QString::fromUtf8(page.body);
    // These texts are the API prefix and labels of the page, so a changed label there has to be
    // changed here as well.
    for (const QString &part :
         {QStringLiteral("/teacher/api/"), QStringLiteral("生成登录码"), QStringLiteral("开始"), QStringLiteral("暂停"),
          QStringLiteral("停止"), QStringLiteral("重置"), QStringLiteral("发起随机选题"), QStringLiteral("下发"),
          QStringLiteral("指向"), QStringLiteral("发送错误"), QStringLiteral("使其过期")})
        EXPECT_TRUE(html.contains(part)) << part.toStdString();
}

namespace {
// Adds nothing to its base and gives the test below a suite name of its own.
struct DialogueStudentsTest : BackendTest
{ };
} // namespace

// A mistyped code, or one issued before the backend restarted, is refused as unknown:
// the client ends the login on a text that says "expired", so the two must differ.
TEST_F(DialogueStudentsTest, AnUnknownCodeIsRefusedWithATextOfItsOwnAlsoAfterARestart)
{
    const QString expiredCode = server.issueLoginCode();
    server.expireLoginCode(expiredCode);
    StudentSocket expired(dialogueUrl(server, expiredCode));
    ASSERT_TRUE(expired.waitMessages(1)) << "the refusal of an expired code";
    // Kept as the reference text, which the refusals of unknown codes are compared with further
    // down.
    const QString refusedExpired = str(expired.messages().first().at("message"));
    EXPECT_TRUE(refusedExpired.contains(QStringLiteral("登录码已过期")));

    // A backend that handed out a code and then restarted on the same ports.
    auto before = std::make_unique<devserver::DevServer>();
    ASSERT_TRUE(before->start());
    const QString issuedBeforeRestart = before->issueLoginCode();
    // Both ports have to be read while the first backend still exists.
    const quint16 restPort = before->restPort();
    const quint16 wsPort = before->wsPort();
    // Destroying the first backend frees its ports. Without this the second could not listen on
    // them.
    before.reset();
    devserver::DevServer restarted;
    // A new server object knows none of the codes its predecessor issued, which is what a restart
    // amounts to here.
    ASSERT_TRUE(restarted.start(restPort, wsPort)) << "the restarted backend listens on its ports again";

    struct Case
    {
        const char *name;
        // A reference, so each case talks to its own backend. Both servers outlive the table.
        const devserver::DevServer &backend;
        QString code;
    };
    const Case cases[] = {
        {"mistyped code", server, QStringLiteral("000000")},
        {"issued before the backend restarted", restarted, issuedBeforeRestart},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudentSocket student(dialogueUrl(c.backend, c.code));
        ASSERT_TRUE(student.waitMessages(1)) << "the refusal of the code";
        const QString text = str(student.messages().first().at("message"));
        EXPECT_FALSE(text.contains(QStringLiteral("登录码已过期"))) << qPrintable(text);
        // The check above only rules out the expiry phrase. This one demands that the whole text
        // differs.
        EXPECT_NE(text, refusedExpired);
        EXPECT_TRUE(student.waitClosed());
    }
}
