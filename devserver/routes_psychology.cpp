// The psychology questionnaire: one question at a time, passes counted per student.
#include "backend.h"
#include "envelope.h"
#include "rest_service.h"
#include "routes.h"

namespace devserver {

namespace {

// The third answer travels in three ways: as null, as text that may be empty, or not at all. The
// null flag wins over a text.
json questionJson(const seed::PsychologyQuestion &q)
{
    json j = {
        {"id", q.id}, {"question", toStd(q.question)}, {"answer_a", toStd(q.answerA)}, {"answer_b", toStd(q.answerB)}};
    if (q.answerCNull)
        j["answer_c"] = nullptr;
    else if (q.answerC)
        j["answer_c"] = toStd(*q.answerC);
    return j;
}

// Returns the position in the questionnaire, not the id, or -1 for an unknown id.
int indexOf(int id)
{
    const auto &all = seed::psychologyQuestions();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).id == id)
            return i;
    }
    return -1;
}

// Takes an integer or a string of digits, so 7 and "7" both give 7. Text such as "abc", a fraction
// or a boolean throws BadRequest, which answer() turns into an error reply.
int questionId(const json &body)
{
    const auto it = body.find("question_id");
    if (it == body.end() || it->is_null())
        throw BadRequest(QStringLiteral("缺少字段 question_id"));
    if (it->is_number_integer())
        return int(it->get<qint64>());
    bool okNumber = false;
    const int id = it->is_string() ? QString::fromStdString(it->get<std::string>()).toInt(&okNumber) : 0;
    if (!okNumber)
        throw BadRequest(QStringLiteral("字段 question_id 无效"));
    return id;
}

HttpReply pull(Backend &backend, const Call &call)
{
    StudentState &state = backend.students[call.student];
    const auto &all = seed::psychologyQuestions();
    // "total_count": how many questions a pass has, so the client can say where the student is.
    json reply = {{"questions", nullptr}, {"complete_count", state.completedPasses}, {"total_count", all.size()}};
    // Two completed passes end the test for good.
    if (state.completedPasses >= kPassesForGood)
        return ok(reply);
    const QString current = call.request.queryValue(QStringLiteral("current_id")).trimmed();
    // Answers from an unfinished pass are dropped here, so a student who starts over must answer
    // every question again.
    if (current.isEmpty()) {
        // No current question: a new pass begins.
        state.answeredThisPass.clear();
        reply["questions"] = questionJson(all.first());
        return ok(reply);
    }
    bool okNumber = false;
    // toInt() returns 0 on failure, so the flag is needed to tell bad text from a real id 0.
    const int index = indexOf(current.toInt(&okNumber));
    if (!okNumber || index < 0)
        return fail(QStringLiteral("题目不存在：%1").arg(current));
    // After the last question "questions" stays null, which marks the end of the list. Pulling
    // never counts a pass; only submit() does.
    if (index + 1 < all.size())
        reply["questions"] = questionJson(all.at(index + 1));
    return ok(reply);
}

HttpReply submit(Backend &backend, const Call &call)
{
    const json body = bodyObject(call.request);
    const int id = questionId(body);
    const qint64 answer = intMember(body, "answer");
    const int index = indexOf(id);
    if (index < 0)
        return fail(QStringLiteral("题目不存在：%1").arg(id));
    const seed::PsychologyQuestion &q = seed::psychologyQuestions().at(index);
    // An empty third answer is sent to the client but cannot be chosen.
    const bool offersC = q.answerC && !q.answerC->isEmpty() && !q.answerCNull;
    // Answers are numbered from 1, so the range is 1 to 2, or 1 to 3 with a third choice.
    if (answer < 1 || answer > (offersC ? 3 : 2))
        return fail(QStringLiteral("选项无效"));
    StudentState &state = backend.students[call.student];
    if (state.completedPasses >= kPassesForGood)
        return fail(QStringLiteral("您已完成两轮心理测试"));
    // Ids are collected, so answering a question twice counts once. The pass is complete when
    // every question has been answered, in whatever order, and the cleared set then starts the
    // next one.
    state.answeredThisPass.insert(id);
    if (state.answeredThisPass.size() == seed::psychologyQuestions().size()) {
        ++state.completedPasses;
        state.answeredThisPass.clear();
    }
    return ok(json{{"complete_count", state.completedPasses}});
}

} // namespace

void registerPsychologyRoutes(RestService &rest, Backend &backend)
{
    rest.add(QStringLiteral("GET"), QStringLiteral("/student/psyc/pull"), Access::Student,
             [&backend](Call &call) { return pull(backend, call); });
    rest.add(QStringLiteral("POST"), QStringLiteral("/student/psyc/submit"), Access::Student,
             [&backend](Call &call) { return submit(backend, call); });
}

} // namespace devserver
