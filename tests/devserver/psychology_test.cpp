// The psychology questionnaire: pulling by "current_id", submitting, counting passes.
#include "../support/test_util.h"
#include "backend_client.h"

namespace {

// Runs passes of the questionnaire against the backend as a logged-in student, and checks what is
// served, counted and refused. A pass starts with a pull whose current_id is empty; later pulls
// name the question just seen and get the next one, until "questions" comes back null. Answers go
// through separate submits. The server keeps the number of completed passes per student, so the
// order of pulls and submits within a test decides what the later checks see.
struct PsychologyTest : BackendTest
{
    QString token;
    void SetUp() override
    {
        BackendTest::SetUp();
        token = client->login(server);
    }
    json pull(const QString &currentId)
    {
        const HttpResult reply = client->get(QStringLiteral("/student/psyc/pull"), {{"current_id", currentId}}, token);
        // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and this method
        // has to return the data.
        EXPECT_EQ(reply.code(), 0) << reply.msg().toStdString();
        return reply.data();
    }
    HttpResult submit(const json &body)
    {
        return client->postJson(QStringLiteral("/student/psyc/submit"), body, token);
    }

    // Answers one whole pass the way the client does; returns the questions seen.
    QList<json> answerPass()
    {
        QList<json> seen;
        json data = pull(QString());
        while (data.at("questions").is_object()) {
            const json question = data.at("questions");
            seen.append(question);
            // Answer 2 is B, which even a question with only two options offers, so one value fits
            // the whole pass.
            EXPECT_EQ(submit(json{{"question_id", question.at("id")}, {"answer", 2}}).code(), 0);
            data = pull(QString::number(question.at("id").get<int>()));
        }
        return seen;
    }
};

// An option that is absent, not a string or empty counts as not offered.
bool offers(const json &question, const char *key)
{
    return question.contains(key) && question.at(key).is_string() && !question.at(key).get<std::string>().empty();
}

} // namespace

TEST_F(PsychologyTest, APassRunsThroughEveryQuestionOnce)
{
    const QList<json> questions = answerPass();
    ASSERT_GE(questions.size(), 6);
    QSet<int> ids;
    int twoAnswers = 0;
    for (const json &q : questions) {
        ids.insert(q.at("id").get<int>());
        EXPECT_FALSE(q.at("question").get<std::string>().empty());
        EXPECT_TRUE(offers(q, "answer_a"));
        EXPECT_TRUE(offers(q, "answer_b"));
        twoAnswers += offers(q, "answer_c") ? 0 : 1;
    }
    EXPECT_EQ(ids.size(), questions.size());
    EXPECT_GE(twoAnswers, 1);
    // The pass is over: no question, one completed pass.
    const json after = pull(QString::number(questions.last().at("id").get<int>()));
    EXPECT_TRUE(after.at("questions").is_null());
    EXPECT_EQ(after.at("complete_count").get<int>(), 1);
    // Every pull says how many questions the pass has.
    EXPECT_EQ(after.at("total_count").get<qsizetype>(), questions.size());
    EXPECT_EQ(pull(QString()).at("total_count").get<qsizetype>(), questions.size());
}

TEST_F(PsychologyTest, TwoPassesEndTheTestForGood)
{
    answerPass();
    EXPECT_EQ(pull(QString()).at("complete_count").get<int>(), 1);
    answerPass();
    const json done = pull(QString());
    EXPECT_EQ(done.at("complete_count").get<int>(), 2);
    EXPECT_TRUE(done.at("questions").is_null());
    const HttpResult refused = submit(json{{"question_id", 1}, {"answer", 1}});
    EXPECT_EQ(refused.code(), 7);
    // Other students' passes are their own.
    const QString other = client->login(server, 1);
    const HttpResult fresh = client->get(QStringLiteral("/student/psyc/pull"), {{"current_id", ""}}, other);
    EXPECT_EQ(fresh.data().at("complete_count").get<int>(), 0);
    EXPECT_TRUE(fresh.data().at("questions").is_object());
}

TEST_F(PsychologyTest, StartingAgainMidwayBeginsANewPass)
{
    const json first = pull(QString()).at("questions");
    ASSERT_EQ(submit(json{{"question_id", first.at("id")}, {"answer", 1}}).code(), 0);
    // An empty current_id leads back to the first question, even though it has just been answered.
    EXPECT_EQ(pull(QString()).at("questions").at("id"), first.at("id"));
    // Only a whole pass counts.
    EXPECT_EQ(pull(QString()).at("complete_count").get<int>(), 0);
}

TEST_F(PsychologyTest, BadAnswersAreRefused)
{
    // A question that offers only A and B.
    std::optional<json> twoAnswer;
    json data = pull(QString());
    // The pulls alone move through the questions; nothing is submitted on the way.
    while (data.at("questions").is_object() && !twoAnswer) {
        if (!offers(data.at("questions"), "answer_c"))
            twoAnswer = data.at("questions");
        data = pull(QString::number(data.at("questions").at("id").get<int>()));
    }
    ASSERT_TRUE(twoAnswer.has_value());
    const json id = twoAnswer->at("id");
    // Each body breaks one rule: 3 would be the missing C, 0 lies below the first option, "B" is
    // text, then a member is missing, the id is unknown, or the root is an array.
    const json bodies[] = {
        json{{"question_id", id}, {"answer", 3}},
        json{{"question_id", id}, {"answer", 0}},
        json{{"question_id", id}, {"answer", "B"}},
        json{{"question_id", id}},
        json{{"answer", 1}},
        json{{"question_id", 9999}, {"answer", 1}},
        json::array({1, 2}),
    };
    for (const json &body : bodies) {
        SCOPED_TRACE(body.dump());
        const HttpResult reply = submit(body);
        EXPECT_EQ(reply.code(), 7);
        EXPECT_FALSE(reply.msg().isEmpty());
    }
    // The same question still takes a valid answer, so the refusals came from the bodies.
    EXPECT_EQ(submit(json{{"question_id", id}, {"answer", 2}}).code(), 0);
}

TEST_F(PsychologyTest, AnUnknownCurrentIdIsAnError)
{
    for (const QString &id : {QStringLiteral("9999"), QStringLiteral("abc")}) {
        // Sent directly, because pull() expects code 0.
        const HttpResult reply = client->get(QStringLiteral("/student/psyc/pull"), {{"current_id", id}}, token);
        EXPECT_EQ(reply.code(), 7) << id.toStdString();
    }
}
