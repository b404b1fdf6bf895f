/*
 * Runs the questionnaire as a loop of fetch, answer and fetch again. loadNextQuestion sends the
 * current question's id and stores the reply in the observables; submitAnswer sends the chosen
 * answer and, once that succeeds, calls loadNextQuestion. A new pass or another student starts by
 * clearing the current question, which empties the id sent. Failures end in a hint and leave the
 * stored question as it was before the failing step.
 */
#include "logic.h"

#include "api/student_api.h"
#include "common/student_session.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/hint.h"

#include <QPointer>

namespace {

const QString kLoadFailed = QStringLiteral("服务出了点问题");
const QString kSubmitFailed = QStringLiteral("服务出了点小问题");
const QString kAllPassesDone = QStringLiteral("您已回答完两轮答题，无需再测试");

// True for a "questions" member that holds no question: absent, null, or an empty
// text, list or object.
bool isEmptyQuestion(const json *questions)
{
    if (!questions || questions->is_null())
        return true;
    if (questions->is_string())
        return questions->get_ref<const std::string &>().empty();
    if (questions->is_array() || questions->is_object())
        return questions->empty();
    // Numbers, booleans and non-empty texts or lists count as present, so loadNextQuestion reports
    // them as errors instead of ending the pass.
    return false;
}

} // namespace

void PsychologyLogic::onInit()
{
    // The service keeps each student's passes: another student starts from their own.
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, [this] {
        allPassesFinished = false;
        passFinished = false;
        currentQuestion = json(nullptr);
        loadNextQuestion();
    });
    loadNextQuestion();
}

QString PsychologyLogic::currentId() const
{
    const json *id = jsonMember(currentQuestion(), "id");
    if (!id || id->is_null())
        return QString();
    return jsonDisplay(*id);
}

int PsychologyLogic::totalCountOf(const json &reply)
{
    const json *total = jsonMember(reply, "total_count");
    // Only an integer is a count (not true, 12.0 or "12"); an optional hint, so a
    // wrong one is ignored rather than failing the question.
    if (!total || !total->is_number_integer() || *total < 1 || *total > kMaxTotalCount)
        return 0;
    return total->get<int>();
}

QCoro::Task<> PsychologyLogic::loadNextQuestion()
{
    if (isLoading())
        co_return;
    isLoading = true;
    // The controller may be destroyed while the request is out; after each co_await this pointer
    // is tested before a member is touched.
    QPointer<PsychologyLogic> self(this);
    const HttpUtil::Params query{{QStringLiteral("current_id"), currentId()}};
    bool failed = false;
    try {
        const json reply = co_await StudentApi::questionPull(query);
        if (!self)
            co_return;
        isLoading = false;
        if (!reply.is_object())
            throw AppError(QStringLiteral("The question reply is not an object"));
        const json *questions = jsonMember(reply, "questions");
        if (isEmptyQuestion(questions)) {
            // The last question stays in currentQuestion, so a finished pass is told by this flag
            // and not by a null question.
            passFinished = true;
        } else {
            if (!questions->is_object())
                throw AppError(QStringLiteral("\"questions\" is not an object"));
            // Before the question: its place is read out with the total it belongs to.
            totalCount = totalCountOf(reply);
            currentQuestion = *questions;
        }
        // Read for both kinds of reply, with or without a question. The flag is only ever raised
        // here: a lower count later does not clear it.
        const json *count = jsonMember(reply, "complete_count");
        if (count && !count->is_null()) {
            if (!count->is_number())
                throw AppError(QStringLiteral("\"complete_count\" is not a number"));
            if (count->get<double>() >= kPassesForGood)
                allPassesFinished = true;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        console(QStringLiteral("Error loading question: %1").arg(errorText(e)));
        failed = true;
    }
    if (failed) {
        isLoading = false;
        toHint(kLoadFailed);
    }
}

QCoro::Task<> PsychologyLogic::submitAnswer(QString letter)
{
    if (isLoading() || currentQuestion().is_null())
        co_return;
    if (allPassesFinished()) {
        toHint(kAllPassesDone);
        co_return;
    }
    const json *id = jsonMember(currentQuestion(), "id");
    json body = {{"question_id", id ? *id : json(nullptr)}, {"answer", _convertAnswerToNumber(letter)}};
    QPointer<PsychologyLogic> self(this);
    bool sent = false;
    try {
        co_await StudentApi::submit(std::move(body));
        sent = true;
    } catch (const std::exception &) {
        // StudentApi has printed the error.
    }
    if (!self)
        co_return;
    // The fetch is not awaited; a QCoro task runs on after its handle is dropped. It sends the id
    // of the question just answered, which is still the current one. If sending failed, that
    // question stays and can be answered again.
    if (sent)
        loadNextQuestion();
    else
        toHint(kSubmitFailed);
}

void PsychologyLogic::resetTest()
{
    passFinished = false;
    // Without this the fetch would send the last question's id and carry on from there instead of
    // from the beginning.
    currentQuestion = json(nullptr);
    loadNextQuestion();
}

int PsychologyLogic::_convertAnswerToNumber(const QString &letter)
{
    const QString upper = letter.toUpper();
    if (upper == QLatin1String("B"))
        return 2;
    if (upper == QLatin1String("C"))
        return 3;
    return 1;
}
