// The teacher console's JSON endpoints under /teacher/api/, which its web page and
// tests call, and the pages served beside it. Loopback only, like the whole backend.
#include "backend.h"
#include "dialogue_channel.h"
#include "envelope.h"
#include "rest_service.h"
#include "routes.h"
#include "web_pages.h"

namespace devserver {

namespace {

// Turns HTTP requests from the teacher's page into calls on the DialogueChannel and reports the
// channel's state back as JSON. Each handler under /teacher/api/ first passes through guarded(),
// then reads and checks its input, and only then touches the channel, so a refused request changes
// nothing in the interview. Refusals take two forms: handlers return fail(), while the body
// parsers unitsFrom() and questionsFrom() throw BadRequest. The three HTML pages are registered
// without guarded().
const QStringList kTimerCommands = {QStringLiteral("start"), QStringLiteral("pause"), QStringLiteral("stop"),
                                    QStringLiteral("reset")};

json setsJson()
{
    json sets = json::array();
    for (const seed::QuestionSet &set : seed::questionSets()) {
        json questions = json::array();
        for (const QString &q : set.questions)
            questions.push_back(json{{"title", toStd(q)}});
        sets.push_back(json{{"id", set.id}, {"name", toStd(set.name)}, {"questions", questions}});
    }
    return sets;
}

json stateJson(const DialogueChannel &channel)
{
    // Read once, so that all remaining times and ages in one reply refer to the same moment.
    const qint64 now = nowMs();
    json codes = json::array();
    for (const DialogueChannel::Code &c : channel.codes()) {
        codes.push_back(json{{"code", toStd(c.code)},
                             {"expires_in_s", std::max<qint64>(0, (c.expiresAtMs - now) / 1000)},
                             {"expired", c.expired || c.expiresAtMs <= now}});
    }
    json students = json::array();
    for (const DialogueChannel::Joined &j : channel.joined()) {
        students.push_back(json{{"name", toStd(j.name)},
                                {"code", toStd(j.code)},
                                {"class_id", toStd(j.classId)},
                                {"joined_s_ago", (now - j.joinedAtMs) / 1000}});
    }
    json messages = json::array();
    for (const json &m : channel.received(false))
        messages.push_back(m);
    return json{{"status", channel.status()},
                {"codes", codes},
                {"students", students},
                {"messages", messages},
                {"heartbeats", channel.heartbeats()},
                {"last_questions", channel.lastQuestions()}};
}

// Takes a 64-bit id, so a large number from a request is compared in full and not cut down to some
// seeded id. Returns a pointer into the seeded list, or nullptr for an unknown id.
const seed::QuestionSet *findSet(qint64 id)
{
    for (const seed::QuestionSet &set : seed::questionSets()) {
        if (set.id == id)
            return &set;
    }
    return nullptr;
}

// {"units": [{"id", "name"}, ...]} or nothing for every seeded set.
json unitsFrom(const json &body)
{
    const auto it = body.find("units");
    // A missing member and an explicit null both mean every set, but an empty array is refused
    // below: offering no units at all is treated as a mistake.
    if (it == body.end() || it->is_null()) {
        json units = json::array();
        for (const seed::QuestionSet &set : seed::questionSets())
            units.push_back(json{{"id", set.id}, {"name", toStd(set.name)}});
        return units;
    }
    if (!it->is_array() || it->empty())
        throw BadRequest(QStringLiteral("units 必须是非空数组"));
    // Checks that both members are present, not what type they have. All units are checked before
    // any is returned, so one bad unit refuses the whole list. Extra members are passed on as they
    // came.
    for (const json &unit : *it) {
        if (!unit.is_object() || !unit.contains("id") || !unit.contains("name"))
            throw BadRequest(QStringLiteral("每个题组都需要 id 和 name"));
    }
    return *it;
}

// {"set_id": n} for a seeded set, or {"questions": ["...", ...]} / [{"title": "..."}].
json questionsFrom(const json &body)
{
    // set_id wins when the body has both members; questions is then not looked at.
    if (body.contains("set_id")) {
        const seed::QuestionSet *set = findSet(intMember(body, "set_id"));
        if (!set)
            throw BadRequest(QStringLiteral("题组不存在"));
        json questions = json::array();
        for (const QString &q : set->questions)
            questions.push_back(json{{"title", toStd(q)}});
        return questions;
    }
    const auto it = body.find("questions");
    if (it == body.end() || !it->is_array() || it->empty())
        throw BadRequest(QStringLiteral("questions 必须是非空数组"));
    // Brings both forms to objects: ["a", {"title": "b"}] becomes [{"title": "a"}, {"title":
    // "b"}]. Objects go through unchanged, with whatever members they have. An entry of another
    // type throws and the list built so far is dropped.
    json questions = json::array();
    for (const json &q : *it) {
        if (q.is_string())
            questions.push_back(json{{"title", q}});
        else if (q.is_object())
            questions.push_back(q);
        else
            throw BadRequest(QStringLiteral("题目必须是文本或对象"));
    }
    return questions;
}

// The console acts on a live interview, so only its own page may drive it: a JSON
// body (a web page elsewhere cannot send one here without asking first), from no
// other origin, addressed to this host (no DNS rebinding).
Route guarded(Route route)
{
    // The wrapper owns the route it was given, since the caller's temporary is gone by the time a
    // request arrives. The checks run in order, and the first that fails answers without calling
    // the route.
    return [route = std::move(route)](Call &call) {
        const auto &headers = call.request.headers;
        // Cuts off the port, as the Host header carries it along: localhost:8080 becomes
        // localhost. A request without the header passes this check.
        const QString host = headers.value(QStringLiteral("host")).section(QLatin1Char(':'), 0, 0);
        if (!host.isEmpty() && host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost"))
            return fail(QStringLiteral("只接受本机地址的请求"));
        const QString origin = headers.value(QStringLiteral("origin"));
        // The colon at the end of each prefix ends the host name, so a longer name that merely
        // begins with localhost does not match. Clients that send no Origin, as command-line tools
        // usually do, pass.
        if (!origin.isEmpty() && !origin.startsWith(QLatin1String("http://127.0.0.1:"))
            && !origin.startsWith(QLatin1String("http://localhost:")))
            return fail(QStringLiteral("不接受其他网页的请求"));
        // Compares only the start, so a charset after the media type is accepted. GET requests
        // carry no body here and are not checked.
        if (call.request.method == QLatin1String("POST")
            && !headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/json")))
            return fail(QStringLiteral("请求体必须是 JSON（Content-Type: application/json）"));
        return route(call);
    };
}

} // namespace

// The handlers keep a reference to channel, not a copy, so it must outlive every request that rest
// can still serve. html is a local and is therefore captured by value.
void registerTeacherRoutes(RestService &rest, DialogueChannel &channel)
{
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    const QByteArray html = "text/html; charset=utf-8";

    rest.add(get, QStringLiteral("/"), Access::Public, [html](Call &) { return plainReply(200, html, indexPage()); });
    rest.add(get, QStringLiteral("/teacher"), Access::Public,
             [html](Call &) { return plainReply(200, html, teacherPage()); });
    rest.add(get, QStringLiteral("/guide"), Access::Public,
             [html](Call &) { return plainReply(200, html, guidePage()); });

    rest.add(get, QStringLiteral("/teacher/api/state"), Access::Public,
             guarded([&channel](Call &) { return ok(stateJson(channel)); }));
    rest.add(get, QStringLiteral("/teacher/api/sets"), Access::Public, guarded([](Call &) { return ok(setsJson()); }));
    rest.add(post, QStringLiteral("/teacher/api/code"), Access::Public, guarded([&channel](Call &) {
                 return ok(json{{"code", toStd(channel.issueCode())}});
             }));
    rest.add(post, QStringLiteral("/teacher/api/code/expire"), Access::Public, guarded([&channel](Call &call) {
                 const QString code = stringMember(bodyObject(call.request), "code");
                 // One copy of the list serves both iterators below, which must come from the same
                 // container. The lookup lets an unknown code get a failure reply and not a
                 // success for something that never happened.
                 const auto codes = channel.codes();
                 if (std::none_of(codes.cbegin(), codes.cend(),
                                  [&](const DialogueChannel::Code &c) { return c.code == code; }))
                     return fail(QStringLiteral("登录码不存在"));
                 channel.expireCode(code);
                 return ok(json{{"code", toStd(code)}});
             }));
    rest.add(post, QStringLiteral("/teacher/api/timer"), Access::Public, guarded([&channel](Call &call) {
                 const QString command = stringMember(bodyObject(call.request), "command");
                 // An exact match, including case: "start" passes, "Start" does not.
                 if (!kTimerCommands.contains(command))
                     return fail(QStringLiteral("计时指令无效：%1").arg(command));
                 channel.timer(command);
                 return ok(nullptr);
             }));
    rest.add(post, QStringLiteral("/teacher/api/status"), Access::Public, guarded([&channel](Call &call) {
                 const qint64 status = intMember(bodyObject(call.request), "status");
                 // Checked while still 64 bits wide, so a number too large for int is refused
                 // before the conversion below could change it.
                 if (status < 0 || status > 3)
                     return fail(QStringLiteral("状态必须是0到3"));
                 channel.setStatus(int(status));
                 return ok(nullptr);
             }));
    rest.add(post, QStringLiteral("/teacher/api/units"), Access::Public, guarded([&channel](Call &call) {
                 const json units = unitsFrom(bodyObject(call.request));
                 channel.offerUnits(units);
                 // Replies with the list as resolved, so a caller that named no units learns which
                 // ones were offered.
                 return ok(units);
             }));
    rest.add(post, QStringLiteral("/teacher/api/questions"), Access::Public, guarded([&channel](Call &call) {
                 const json questions = questionsFrom(bodyObject(call.request));
                 channel.sendQuestions(questions);
                 return ok(questions);
             }));
    rest.add(post, QStringLiteral("/teacher/api/animate"), Access::Public, guarded([&channel](Call &call) {
                 const qint64 index = intMember(bodyObject(call.request), "index");
                 if (index < 0)
                     return fail(QStringLiteral("题目序号不能为负数"));
                 channel.animate(int(index));
                 return ok(nullptr);
             }));
    rest.add(post, QStringLiteral("/teacher/api/error"), Access::Public, guarded([&channel](Call &call) {
                 const QString message = stringMember(bodyObject(call.request), "message");
                 // Trimming serves this test only; a message with any visible text is sent with
                 // its own spacing.
                 if (message.trimmed().isEmpty())
                     return fail(QStringLiteral("错误信息不能为空"));
                 channel.sendError(message);
                 return ok(nullptr);
             }));
}

} // namespace devserver
