#pragma once
// The AI question bank's controller: batches of five generated questions per type,
// one retry per loading pass, a cache per type, and the uncovered answers.
#include "subject_model.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QMap>

#include <qcoro/qcorotask.h>

class AISubjectLogic : public Controller
{
    Q_OBJECT
public:
    static constexpr int kJobType = 1;   // "岗位题目"
    static constexpr int kMajorType = 2; // "专业题目"

    ObservableList<ai_subject::SubjectModel> subjects;
    QMap<int, QList<ai_subject::SubjectModel>> subjectsByType;
    QMap<int, qint64> totalByType;
    int pageSize = 5;
    Observable<qint64> total{0};
    Observable<bool> isLoading{false};
    Observable<QString> errorMessage;
    ObservableSet<qint64> shownAnswerIds;
    Observable<int> currentType{kJobType};

    void onInit() override;

    // One loading pass for the current type (a failed first attempt is retried once).
    QCoro::Task<> loadSubjects(int retryCount = 0);
    void switchType(int type);
    void toggleAnswer(qint64 id);

private:
    QCoro::Task<> _pass(int type, int retryCount);
    // Applies a reply's data for `type`; throws on malformed data.
    QCoro::Task<> _receive(int type, json data);
};
