#pragma once
// The psychology questionnaire: one question at a time from the service, which
// decides when a pass ends and counts the completed passes (two end the test).
#include "common/json.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QString>

#include <qcoro/qcorotask.h>

class PsychologyLogic : public Controller
{
    Q_OBJECT
public:
    static constexpr int kPassesForGood = 2;
    // The most questions a pass may say it has: a larger "total_count" is not believed.
    static constexpr int kMaxTotalCount = 10000;

    Observable<bool> isLoading{false};         // a question is being fetched
    Observable<bool> passFinished{false};      // the service has no further question in this pass
    Observable<bool> allPassesFinished{false}; // two passes done; set back only for another student
    Observable<json> currentQuestion{nullptr}; // the question object, or null
    // The questions in the current pass as the last question's reply says
    // ("total_count"); 0 when it did not say, or said something unbelievable.
    Observable<int> totalCount{0};

    void onInit() override;

    // Fetches the question after the current one (one fetch at a time).
    QCoro::Task<> loadNextQuestion();
    // Sends the answer ("A", "B" or "C") to the current question, then fetches the next.
    QCoro::Task<> submitAnswer(QString letter);
    // "再测一次": starts a new pass.
    void resetTest();

    // "A" → 1, "B" → 2, "C" → 3 (any case); anything else → 1.
    static int _convertAnswerToNumber(const QString &letter);
    // The text form of the current question's "id" ("" without one).
    QString currentId() const;
    // A reply's "total_count" when it is an integer from 1 to kMaxTotalCount, else 0.
    static int totalCountOf(const json &reply);
};
