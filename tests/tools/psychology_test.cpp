// The psychology questionnaire page and its controller against the backend.
#include "../support/keyboard_access.h"
#include "api/student_api.h"
#include "app/home/head/logic.h"
#include "app/home/pages/psyc/answer_button.h"
#include "app/home/pages/psyc/logic.h"
#include "app/home/pages/psyc/view.h"
#include "component/error_view/error_view.h"
#include "gui/navigator.h"
#include "support/faults.h"
#include "toolkit/registry.h"
#include "tools_fixture.h"

#include <QLabel>
#include <optional>

namespace {

// Drives the questionnaire page through clicks, keys and direct controller calls, then compares
// what it shows with the requests the development backend recorded. The tests share one rhythm:
// open the page, wait for the fetch to end with a view on screen, act, and wait again. Replies are
// replaced by faults queued per request path, so a fault has to be injected before the step that
// sends the request it is meant for. Tables of malformed pulls, pass ends and failed submissions
// run through parameterized bodies, and the last group repeats the flow from the keyboard and
// through accessible names.
const QString kPull = QStringLiteral("/student/psyc/pull");
const QString kSubmit = QStringLiteral("/student/psyc/submit");
const char *const kLetters[] = {"A", "B", "C"};
// Runs parallel to kLetters: index i ties the button letter, the reply field and the number i + 1
// expected in the submission.
const char *const kAnswerKeys[] = {"answer_a", "answer_b", "answer_c"};

// Leaves out "answer_c", so a question built here offers two buttons. The id is taken as json so
// that a number and a text can both be passed on untouched.
json question(const json &id, const char *text)
{
    return json{{"id", id}, {"question", text}, {"answer_a", "同意"}, {"answer_b", "不同意"}};
}

class PsychologyTest : public ToolsTest
{
protected:
    PsychologyPage *page = nullptr;
    PsychologyLogic *logic = nullptr;

    // Opens the page first and looks the controller up afterwards, since the tests expect the
    // registry to hold it once the page exists. It returns void because ASSERT_NE can only be used
    // in a void function.
    void openPage()
    {
        page = open<PsychologyPage>();
        logic = Registry::instance().find<PsychologyLogic>();
        ASSERT_NE(logic, nullptr);
    }
    // Waits until the fetch is over and one of the views shows; returns its name.
    QString settledView()
    {
        // Stays empty when the wait times out, so a caller's comparison with a view name fails
        // there too.
        QString name;
        waitUntil(
            [&] {
                // Checked before the views, so that a view still showing while a fetch runs does
                // not count as the settled one.
                if (logic->isLoading())
                    return false;
                for (const char *view : {"psy_question", "psy_finished", "psy_failed"})
                    if (shown(page, QLatin1String(view)))
                        name = QLatin1String(view);
                return !name.isEmpty();
            },
            "the fetch to end with a view shown");
        return name;
    }
    // Gives null when that letter's button is not on screen, which is how the tests tell that an
    // answer is not offered.
    AnswerButton *answer(int i) const
    {
        return shown<AnswerButton>(page, QStringLiteral("answer_%1").arg(QLatin1String(kLetters[i])));
    }
    QString questionText() const
    {
        // A hidden or absent label reads as an empty text, so a comparison fails instead of
        // dereferencing null.
        auto *label = shown<QLabel>(page, QStringLiteral("question_text"));
        return label ? label->text() : QString();
    }

    // Answers every question of the pass shown, cycling through the offered
    // answers; returns the letters clicked, checking each question as shown.
    QStringList answerPass()
    {
        QStringList clicked;
        // Taken at the start so that the waits below count this pass alone; on a second call the
        // submissions of the first pass are already recorded.
        const qsizetype sentBefore = requests(kSubmit).size();
        // settledView waits for each fetch before the loop decides to go on. The limit of 50
        // answers ends the loop if the completion view does not come.
        while (settledView() == QLatin1String("psy_question") && clicked.size() < 50) {
            const json q = logic->currentQuestion();
            EXPECT_EQ(questionText(), qstr(q.at("question").get<std::string>()));
            QList<int> offered;
            for (int i = 0; i < 3; ++i) {
                const json *text = jsonMember(q, kAnswerKeys[i]);
                // An absent field, a null, another type or an empty text all mean no button; a
                // non-empty text means the button must be shown.
                const bool offers = text && text->is_string() && !text->get<std::string>().empty();
                EXPECT_EQ(answer(i) != nullptr, offers) << kLetters[i] << " of " << q.dump();
                // The button is tested again because the EXPECT above does not stop the pass when
                // it is missing.
                if (offers && answer(i)) {
                    EXPECT_EQ(answer(i)->text(),
                              QStringLiteral("%1. %2").arg(QLatin1String(kLetters[i]), qstr(text->get<std::string>())));
                    offered << i;
                }
            }
            // Without this exit the remainder below would divide by zero.
            if (offered.isEmpty())
                break;
            // The number of answers given so far picks the next one. With A, B and C offered, the
            // fifth question takes 4 % 3 = 1, so B; with A and B it takes 4 % 2 = 0, so A.
            const int pick = offered.at(clicked.size() % offered.size());
            clicked << QLatin1String(kLetters[pick]);
            // Read before the click, because the controller moves to another question once the
            // answer is through.
            const QString id = logic->currentId();
            click(answer(pick));
            // The answer is sent, then the next question (or the end) replaces this one.
            EXPECT_TRUE(waitUntil(
                [&] {
                    // The letter was appended before the click, so the count already includes this
                    // answer. Comparing the id keeps the wait from ending on the question just
                    // answered, should loading be false before the next pull starts.
                    return requests(kSubmit).size() == sentBefore + clicked.size() && !logic->isLoading()
                        && (logic->passFinished() || logic->currentId() != id);
                },
                "the answer sent and the next question or the end"));
        }
        return clicked;
    }
};

} // namespace

TEST_F(PsychologyTest, AFullPassIsAnsweredQuestionByQuestionToTheCompletionView)
{
    openPage();
    EXPECT_TRUE(shown(page, QStringLiteral("head_image")));
    const QStringList clicked = answerPass();
    ASSERT_EQ(settledView(), QStringLiteral("psy_finished"));
    EXPECT_TRUE(shown(page, QStringLiteral("retest"))) << "one pass done: another is offered";
    EXPECT_FALSE(logic->allPassesFinished());
    EXPECT_GE(clicked.size(), 6);

    // Each pull names the question answered last; each answer goes to the question shown.
    const auto pulls = requests(kPull);
    const auto submits = requests(kSubmit);
    ASSERT_EQ(submits.size(), clicked.size());
    // The opening pull brings the first question and each answer is followed by one more, the last
    // of which finds the end: eight answers would make nine pulls.
    ASSERT_EQ(pulls.size(), clicked.size() + 1);
    EXPECT_EQ(pulls.first().query.value(QStringLiteral("current_id")), QString());
    const int numbers[] = {1, 2, 3};
    for (int i = 0; i < submits.size(); ++i) {
        const json body = bodyOf(submits.at(i));
        ASSERT_TRUE(body.at("answer").is_number_integer());
        // The letter's distance from 'A' is the index: "C" gives 2, and numbers[2] is 3.
        EXPECT_EQ(body.at("answer").get<int>(), numbers[clicked.at(i).at(0).unicode() - 'A']);
        // Pull i + 1 is the one that follows submission i. The id is turned into text because a
        // query value is text while the body may hold a number.
        EXPECT_EQ(pulls.at(i + 1).query.value(QStringLiteral("current_id")), jsonDisplay(body.at("question_id")));
    }
    // The questions without a third answer showed only A and B (checked in answerPass).
    EXPECT_LT(clicked.count(QStringLiteral("C")), clicked.size());
}

TEST_F(PsychologyTest, TheSecondPassEndsWithoutAnotherTry)
{
    openPage();
    answerPass();
    ASSERT_EQ(settledView(), QStringLiteral("psy_finished"));
    // Starts the second pass; the requests of the first stay recorded, so the check on current_id
    // looks at the last pull.
    click(shown(page, QStringLiteral("retest")));
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(requests(kPull).last().query.value(QStringLiteral("current_id")), QString())
        << "a new pass starts from no current question";
    answerPass();
    ASSERT_EQ(settledView(), QStringLiteral("psy_finished"));
    EXPECT_TRUE(logic->allPassesFinished());
    // The button is found by name even while hidden, and isVisibleTo asks about its state relative
    // to the page, not whether the page itself is on screen.
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("retest"))->isVisibleTo(page), false);
}

TEST_F(PsychologyTest, ThreeFailingPullsRetryThenReportTheFault)
{
    devserver::Fault fault;
    fault.code = 7;
    fault.msg = QStringLiteral("题库维护中");
    // Three failures use up the attempts of one load, so the pull after the retry button gets the
    // backend's real reply.
    fault.times = 3;
    server->injectFault(kPull, fault);
    // Created before the page opens, because opening it starts the pull and the first attempt
    // already writes a line.
    ConsoleCapture console;
    openPage();
    ASSERT_TRUE(
        waitUntil([&] { return toasts->contains(QStringLiteral("服务出了点问题")); }, "the page's fault toast"));
    EXPECT_EQ(settledView(), QStringLiteral("psy_failed"));
    auto *failed = shown<ErrorView>(page, QStringLiteral("psy_failed"));
    EXPECT_EQ(failed->message(), QStringLiteral("加载题目失败，请重试"));
    // Each attempt showed the service's message; the page's own toast came last.
    EXPECT_EQ(toasts->texts().count(QStringLiteral("题库维护中")), 3);
    EXPECT_EQ(toasts->texts().last(), QStringLiteral("服务出了点问题"));

    const auto pulls = requests(kPull);
    ASSERT_EQ(pulls.size(), 3);
    // Compares arrival times of neighbouring pulls; a gap up to 5 ms short of the retry delay
    // still passes.
    for (int i = 1; i < pulls.size(); ++i)
        EXPECT_GE(pulls.at(i).atMs - pulls.at(i - 1).atMs, kRetryMs - 5) << "attempts wait between them";
    const QStringList expected = {
        QStringLiteral("Attempt 1 failed, retrying..."), QStringLiteral("Attempt 2 failed, retrying..."),
        QStringLiteral("All attempts failed: 题库维护中"), QStringLiteral("Error in studentList: 题库维护中")};
    // Keeps just the expected lines in the order they came, so other console output does not
    // matter while a repeated, missing or swapped line fails.
    QStringList seen;
    for (const QString &line : console.lines())
        if (expected.contains(line))
            seen << line;
    EXPECT_EQ(seen, expected);

    // "重试" asks again, with the pull's attempts: the fault is spent, so the first answers.
    failed->retryButton()->click();
    // settledView is polled inside a wait because right after the click it may still report the
    // failure view, if the new fetch has not begun.
    ASSERT_TRUE(waitUntil([&] { return settledView() == QStringLiteral("psy_question"); }, "the question after 重试"));
    EXPECT_EQ(requests(kPull).size(), 4);
}

TEST_F(PsychologyTest, APullThatSucceedsOnItsLastAttemptShowsTheQuestion)
{
    devserver::Fault fault;
    // Fails at the HTTP level instead of with a service code, and is retried the same way. Two
    // failures and one success make three pulls and two retry lines, with no final failure line.
    fault.httpStatus = 502;
    fault.times = 2;
    server->injectFault(kPull, fault);
    ConsoleCapture console;
    openPage();
    EXPECT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(requests(kPull).size(), 3);
    EXPECT_FALSE(toasts->contains(QStringLiteral("服务出了点问题")));
    EXPECT_EQ(console.matching(QStringLiteral("failed, retrying...")).size(), 2);
    EXPECT_TRUE(console.matching(QStringLiteral("All attempts failed")).isEmpty());
}

namespace {

// One reply whose data the page must reject. PrintTo is picked up by GoogleTest, so a failing case
// prints its name and JSON.
struct MalformedPull
{
    const char *name;
    json data;
    friend void PrintTo(const MalformedPull &c, std::ostream *os) { *os << c.name << ' ' << c.data.dump(); }
};

// The first four rows are no object at all; the next three hold "questions" of a wrong type. The
// last has a good question and a count given as text, which is enough to reject the whole reply. A
// non-empty list is malformed, whereas an empty one ends the pass, as kPassEnds shows.
const MalformedPull kMalformedPulls[] = {
    {"Null", nullptr},
    {"List", json::array({1})},
    {"Text", "题目"},
    {"Number", 5},
    {"QuestionsText", json{{"questions", "第一题"}}},
    {"QuestionsList", json{{"questions", json::array({question(1, "题")})}}},
    {"QuestionsNumber", json{{"questions", 7}}},
    {"CountText", json{{"questions", question(9, "题")}, {"complete_count", "两次"}}},
};

// Adds the parameter to the fixture; the TEST_F cases of the base fixture are not run again for
// it.
class PsychologyMalformedPullTest : public PsychologyTest, public ::testing::WithParamInterface<MalformedPull>
{ };

} // namespace

// Without a question on screen: the failure text.
TEST_P(PsychologyMalformedPullTest, AMalformedFirstReplyReportsTheFault)
{
    // Queued before the page opens, because the first pull starts with it.
    server->injectFault(kPull, dataFault(GetParam().data));
    openPage();
    ASSERT_TRUE(waitUntil([&] { return toasts->contains(QStringLiteral("服务出了点问题")); }, "the fault toast"));
    EXPECT_FALSE(logic->isLoading());
    EXPECT_EQ(requests(kSubmit).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, PsychologyMalformedPullTest, ::testing::ValuesIn(kMalformedPulls), CaseName());

TEST_F(PsychologyTest, AMalformedNextReplyKeepsThePreviousQuestion)
{
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    const QString before = questionText();
    // Queued only once the first question is up, so it meets the pull that follows the answer.
    server->injectFault(kPull, dataFault(json{{"questions", json::array({1, 2})}}));
    click(answer(0));
    ASSERT_TRUE(waitUntil([&] { return toasts->contains(QStringLiteral("服务出了点问题")); }, "the fault toast"));
    // With a question already on screen a bad reply leaves that question in place, and the failure
    // view is not used.
    EXPECT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(questionText(), before);
}

namespace {

// A reply that ends the pass, with `retest` telling whether another try must be offered.
struct PassEnd
{
    const char *name;
    json data;
    bool retest;
    friend void PrintTo(const PassEnd &c, std::ostream *os) { *os << c.name << ' ' << c.data.dump(); }
};

// Null, absent, empty text, empty object and empty list in "questions" all mean there is no
// further question. A count of 0 or 1, or none at all, still offers another try; 2 and 3 do not.
const PassEnd kPassEnds[] = {
    {"NullQuestionsOnePassDone", json{{"questions", nullptr}, {"complete_count", 1}}, true},
    {"NoQuestionsOnePassDone", json{{"complete_count", 1}}, true},
    {"EmptyTextNoPassDone", json{{"questions", ""}, {"complete_count", 0}}, true},
    {"EmptyObjectNoCount", json{{"questions", json::object()}}, true},
    {"EmptyListOnePassDone", json{{"questions", json::array()}, {"complete_count", 1}}, true},
    {"NullQuestionsTwoPassesDone", json{{"questions", nullptr}, {"complete_count", 2}}, false},
    {"NoQuestionsThreePassesDone", json{{"complete_count", 3}}, false},
};

class PsychologyPassEndTest : public PsychologyTest, public ::testing::WithParamInterface<PassEnd>
{ };

} // namespace

TEST_P(PsychologyPassEndTest, NoFurtherQuestionEndsThePassAndTheCountDecidesAnotherTry)
{
    server->injectFault(kPull, dataFault(GetParam().data));
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_finished"));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("retest"))->isVisibleTo(page), GetParam().retest);
    // An ended pass is a normal result, so no fault toast may appear.
    EXPECT_TRUE(toasts->texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, PsychologyPassEndTest, ::testing::ValuesIn(kPassEnds), CaseName());

TEST_F(PsychologyTest, AnswersAfterTwoPassesAreRefusedWithoutSending)
{
    // The reply carries a question although two passes are done: the page shows it, and the
    // refusal comes only when it is answered.
    server->injectFault(kPull, dataFault(json{{"questions", question(4, "第二轮之后的题")}, {"complete_count", 2}}));
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(questionText(), QStringLiteral("第二轮之后的题"));
    EXPECT_FALSE(answer(2)) << "no third answer offered";
    click(answer(1));
    ASSERT_TRUE(waitUntil([&] { return !toasts->texts().isEmpty(); }, "the refusal toast"));
    // The toast alone does not prove that nothing was sent, so the recorded requests are watched
    // for a while longer.
    EXPECT_TRUE(expectQuiet("a submission", [&] { return !requests(kSubmit).isEmpty(); }));
    EXPECT_EQ(toasts->texts(), QStringList{QStringLiteral("您已回答完两轮答题，无需再测试")});
    EXPECT_EQ(requests(kSubmit).size(), 0);
}

TEST_F(PsychologyTest, AnswerLettersAreSentAsIntegers)
{
    struct Case
    {
        const char *letter;
        int number;
    };
    // Case does not matter, and a letter outside A to C as well as an empty one is sent as 1.
    const Case cases[] = {{"b", 2}, {"B", 2}, {"a", 1}, {"A", 1}, {"c", 3}, {"C", 3}, {"x", 1}, {"", 1}};
    openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letter);
        ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
        // Kept before submitting, because the controller has moved on by the time the body is
        // checked.
        const json id = logic->currentQuestion().at("id");
        const int before = requests(kSubmit).size();
        // Calls the controller directly, since letters such as "x" have no button and "C" may not
        // be offered by the question shown.
        run(logic->submitAnswer(QLatin1String(c.letter)));
        ASSERT_EQ(requests(kSubmit).size(), before + 1);
        const json body = bodyOf(requests(kSubmit).last());
        EXPECT_EQ(body.at("question_id"), id);
        ASSERT_TRUE(body.at("answer").is_number_integer()) << body.dump();
        EXPECT_EQ(body.at("answer").get<int>(), c.number);
        // The cases may outlast the pass, so a finished one is started over to give the next case
        // a question. settledView also waits here for the pull that follows the submission.
        if (settledView() == QLatin1String("psy_finished"))
            logic->resetTest();
    }
}

TEST_F(PsychologyTest, TheQuestionIdTravelsBackUnchanged)
{
    server->injectFault(kPull, dataFault(json{{"questions", question("q-7", "文字编号的题")}, {"complete_count", 0}}));
    // The submission gets an injected reply as well, so the test does not depend on the backend
    // knowing the id "q-7".
    server->injectFault(kSubmit, dataFault(json{{"complete_count", 0}}));
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    click(answer(1));
    ASSERT_TRUE(waitUntil([&] { return requests(kPull).size() >= 2; }, "the pull after the answer"));
    const json body = bodyOf(requests(kSubmit).first());
    // Compared as json, so an id that came as text must go back as text.
    EXPECT_EQ(body.at("question_id"), json("q-7"));
    EXPECT_EQ(requests(kPull).at(1).query.value(QStringLiteral("current_id")), QStringLiteral("q-7"));
}

namespace {

// A submission that fails in one of two ways: with a fault the service refuses it, without one the
// page's own check stops it. `question` is what the first pull delivers and `consoleLine` is the
// line that must be logged.
struct FailedSubmission
{
    const char *name;
    std::optional<devserver::Fault> fault; // on the submission
    json question;
    QString consoleLine;
    friend void PrintTo(const FailedSubmission &c, std::ostream *os) { *os << c.name; }
};

const FailedSubmission kFailedSubmissions[] = {
    {"ServiceRefuses", errorFault(7, QStringLiteral("提交失败")), question(2, "被拒绝的答案"),
     QStringLiteral("Error in psyc submit: 提交失败")},
    {"QuestionWithoutId", std::nullopt, json{{"question", "无编号的题"}, {"answer_a", "甲"}, {"answer_b", "乙"}},
     QStringLiteral("Error in psyc submit: Missing required field: question_id")},
};

class PsychologyFailedSubmissionTest : public PsychologyTest, public ::testing::WithParamInterface<FailedSubmission>
{ };

} // namespace

TEST_P(PsychologyFailedSubmissionTest, AFailedSubmissionKeepsTheQuestion)
{
    const FailedSubmission &c = GetParam();
    server->injectFault(kPull, dataFault(json{{"questions", c.question}}));
    if (c.fault)
        server->injectFault(kSubmit, *c.fault);
    ConsoleCapture console;
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    const QString text = questionText();
    click(answer(0));
    ASSERT_TRUE(
        waitUntil([&] { return toasts->contains(QStringLiteral("服务出了点小问题")); }, "the submit fault toast"));
    EXPECT_TRUE(console.contains(c.consoleLine)) << console.all().toStdString();
    // A refused answer did reach the backend, so it counts as one request; an answer without a
    // question id is stopped before sending.
    EXPECT_EQ(requests(kSubmit).size(), c.fault ? 1 : 0);
    EXPECT_EQ(requests(kPull).size(), 1) << "no next question fetched";
    EXPECT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(questionText(), text);
}

INSTANTIATE_TEST_SUITE_P(Replies, PsychologyFailedSubmissionTest, ::testing::ValuesIn(kFailedSubmissions), CaseName());

TEST_F(PsychologyTest, OneFetchAtATimeAndNoAnswersDuringIt)
{
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    // Only a delay is set, so the backend's own reply arrives, 300 ms late. It is queued after the
    // first question and therefore slows the second pull.
    devserver::Fault slow;
    slow.delayMs = 300;
    server->injectFault(kPull, slow);
    click(answer(0));
    ASSERT_TRUE(waitUntil([&] { return logic->isLoading(); }, "the slow pull to start"));
    EXPECT_TRUE(shown(page, QStringLiteral("psy_loading")));
    // Both calls bypass the page and reach the controller while it is loading; each must be
    // dropped, not held back for later.
    logic->loadNextQuestion();
    logic->submitAnswer(QStringLiteral("B"));
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    // Watching goes on after the load has ended, so a call that was merely postponed would show
    // up. The opening pull and the one after the answer make two; the click makes the single
    // submission.
    EXPECT_TRUE(expectQuiet("a third pull or a second submission",
                            [&] { return requests(kPull).size() > 2 || requests(kSubmit).size() > 1; }));
    EXPECT_EQ(requests(kPull).size(), 2);
    EXPECT_EQ(requests(kSubmit).size(), 1);
}

TEST_F(PsychologyTest, TheHeadImageOpensTheHeadMenu)
{
    openPage();
    click(shown(page, QStringLiteral("head_image")));
    EXPECT_TRUE(
        waitUntil([] { return Navigator::instance().topName() == HeadLogic::kMenuRoute; }, "the head menu route"));
}

TEST_F(PsychologyTest, ReopeningThePageShowsTheSameState)
{
    openPage();
    answerPass();
    ASSERT_EQ(settledView(), QStringLiteral("psy_finished"));
    // The count to hold: the second page must show the finished state without asking the backend
    // again.
    const int pulls = requests(kPull).size();
    Navigator::instance().push([] { return new PsychologyPage; });
    // From here `page` is the second page, so that shown() does not look at the first one beneath
    // it. The cast relies on the route pushed just before holding a PsychologyPage.
    page = static_cast<PsychologyPage *>(Navigator::instance().topContent());
    ASSERT_TRUE(waitUntil([&] { return shown(page, QStringLiteral("psy_finished")); }, "the completion view again"));
    EXPECT_TRUE(expectQuiet("another pull", [&] { return requests(kPull).size() != pulls; }));
    EXPECT_EQ(Registry::instance().find<PsychologyLogic>(), logic);
    EXPECT_TRUE(shown(page, QStringLiteral("psy_finished")));
    EXPECT_EQ(requests(kPull).size(), pulls);
}

// The questionnaire from the keyboard: Tab reads the head image, then the answers
// offered, each with the question; Enter answers, and the focus comes back to the
// first answer of the next question.
class PsychologyKeysTest : public PsychologyTest
{ };

TEST_F(PsychologyKeysTest, TabReadsTheHeadImageThenTheAnswersOffered)
{
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    const json q = logic->currentQuestion();
    // The head image comes first, then one stop for each answer that has a text; an answer that is
    // not offered must not take a Tab stop.
    QList<AccessibleStop> expected = {{QAccessible::Button, QStringLiteral("个人菜单")}};
    for (int i = 0; i < 3; ++i) {
        const json *text = jsonMember(q, kAnswerKeys[i]);
        if (text && text->is_string() && !text->get<std::string>().empty())
            expected.append({QAccessible::Button,
                             QStringLiteral("%1. %2").arg(QLatin1String(kLetters[i]), qstr(text->get<std::string>()))});
    }
    auto *head = shown(page, QStringLiteral("head_image"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(tabWalkText(head, page), describe(expected));
    // The development backend says how many questions the pass has.
    ASSERT_GT(logic->totalCount(), 1);
    const QString position = QStringLiteral("第 1 题，共 %1 题").arg(logic->totalCount());
    // The description joins position and question, so a reader landing on an answer hears both
    // without visiting the labels.
    EXPECT_EQ(answer(0)->accessibleDescription(), position + QStringLiteral("：") + questionText());
    auto *shownPosition = shown<QLabel>(page, QStringLiteral("question_position"));
    ASSERT_NE(shownPosition, nullptr);
    EXPECT_EQ(shownPosition->text(), position);
}

TEST_F(PsychologyKeysTest, TheTotalIsReadOnlyWhenTheReplyGivesABelievableOne)
{
    struct Case
    {
        const char *name;
        // std::nullopt leaves the field out of the reply, while a json null sends it with a null
        // value; both end in a position without a total.
        std::optional<json> total;
        const char *position;
    };
    // Whole numbers from 1 to 10000 are believed. 12.0 is refused because json keeps it as a
    // floating-point number, and the huge unsigned value would become -1 in a signed 64-bit
    // integer.
    const Case cases[] = {
        {"twelve", 12, "第 1 题，共 12 题"},
        {"one", 1, "第 1 题，共 1 题"},
        {"the largest believed", 10000, "第 1 题，共 10000 题"},
        {"absent", std::nullopt, "第 1 题"},
        {"null", nullptr, "第 1 题"},
        {"text", "12", "第 1 题"},
        {"fraction", 12.0, "第 1 题"},
        {"true", true, "第 1 题"},
        {"zero", 0, "第 1 题"},
        {"negative", -3, "第 1 题"},
        {"absurd", 10001, "第 1 题"},
        {"past any integer", 1e30, "第 1 题"},
        {"huge unsigned", std::uint64_t(18446744073709551615ULL), "第 1 题"},
    };
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        json reply = {{"questions", question(7, "你喜欢独处吗？")}, {"complete_count", 0}};
        if (c.total)
            reply["total_count"] = *c.total;
        server->injectFault(kPull, dataFault(reply));
        // Starts the questions over, so each case is back at position 1 and its pull takes the
        // reply just queued.
        logic->resetTest();
        ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
        const QString position = QString::fromUtf8(c.position);
        EXPECT_EQ(answer(0)->accessibleDescription(), position + QStringLiteral("：你喜欢独处吗？"));
        EXPECT_EQ(accessibleFacts(shown<QLabel>(page, QStringLiteral("question_text"))).name,
                  position + QStringLiteral("：你喜欢独处吗？"));
        EXPECT_EQ(shown<QLabel>(page, QStringLiteral("question_position"))->text(), position);
    }
}

TEST_F(PsychologyKeysTest, ATotalBelowTheQuestionsAlreadyShownIsNotRead)
{
    server->injectFault(kPull, dataFault(json{{"questions", question(1, "第一题")}, {"total_count", 1}}));
    openPage();
    ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
    EXPECT_EQ(answer(0)->accessibleDescription(), QStringLiteral("第 1 题，共 1 题：第一题"));
    // Question 2 of 1 cannot be, so the total is dropped and the position is read alone.
    server->injectFault(kPull, dataFault(json{{"questions", question(2, "第二题")}, {"total_count", 1}}));
    click(answer(0));
    // Waits for the new id, because the first question is shown in the same view and would satisfy
    // a check on the view alone.
    ASSERT_TRUE(waitUntil([&] { return logic->currentId() == QStringLiteral("2") && !logic->isLoading(); },
                          "the second question"));
    EXPECT_EQ(answer(0)->accessibleDescription(), QStringLiteral("第 2 题：第二题"));
}

TEST_F(PsychologyKeysTest, EnterAnswersAndTheFocusMovesToTheNextQuestion)
{
    struct Case
    {
        const char *name;
        int answer;
        int key;
    };
    const Case cases[] = {
        {"enter on A", 0, Qt::Key_Return}, {"space on B", 1, Qt::Key_Space}, {"keypad enter on A", 0, Qt::Key_Enter}};
    openPage();
    // The position expected in the description; it grows by one with each answered case.
    int number = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(settledView(), QStringLiteral("psy_question"));
        EXPECT_TRUE(answer(0)->accessibleDescription().startsWith(
            QStringLiteral("第 %1 题，共 %2 题：").arg(number).arg(logic->totalCount())))
            << answer(0)->accessibleDescription().toStdString();
        ++number;
        const QString id = logic->currentId();
        const qsizetype sent = requests(kSubmit).size();
        // The key is pressed without naming a target, so the answer must hold the focus first.
        ASSERT_TRUE(focusOn(answer(c.answer)));
        press(c.key);
        ASSERT_TRUE(waitUntil(
            [&] {
                return requests(kSubmit).size() == sent + 1 && !logic->isLoading()
                    && (logic->passFinished() || logic->currentId() != id);
            },
            "the answer sent and the next question"));
        EXPECT_EQ(bodyOf(requests(kSubmit).last()).at("answer").get<int>(), c.answer + 1);
        if (logic->passFinished())
            break;
        // After B was chosen the focus must be on A again, not on the button in the place last
        // used.
        EXPECT_EQ(focused(), answer(0)) << "the focus on the next question's first answer";
    }
}
