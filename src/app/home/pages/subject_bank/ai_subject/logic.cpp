#include "logic.h"

#include "api/subject_api.h"
#include "common/student_session.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/timings.h"

#include <QPointer>

using ai_subject::SubjectModel;

void AISubjectLogic::onInit()
{
    // The questions drawn for the earlier student, and the answers opened, go with them.
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, [this] {
        shownAnswerIds.clear();
        subjectsByType.clear();
        totalByType.clear();
        subjects.clear();
        total = 0;
        loadSubjects();
    });
    loadSubjects();
}

QCoro::Task<> AISubjectLogic::loadSubjects(int retryCount)
{
    co_await _pass(currentType.get(), retryCount);
}

QCoro::Task<> AISubjectLogic::_pass(int type, int retryCount)
{
    QPointer<AISubjectLogic> self(this);
    isLoading = true;
    errorMessage = QString();

    QString failure;
    bool failed = false;
    try {
        const json data = co_await SubjectApi::getAISubjectList(1, pageSize, type, timings().aiBank.requestTimeoutMs);
        if (!self)
            co_return;
        co_await _receive(type, data);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!self)
        co_return;

    if (failed) {
        console(QStringLiteral("加载题目失败 (尝试 %1/2): %2").arg(retryCount + 1).arg(failure));
        if (retryCount == 0) {
            // The retry belongs to this pass: loading stays on until it has ended.
            console(QStringLiteral("正在重试..."));
            co_await sleep(timings().aiBank.retryDelayMs);
            if (!self)
                co_return;
            co_await _pass(type, 1);
            if (!self)
                co_return;
        } else if (type == currentType.get()) {
            errorMessage = QStringLiteral("加载题目失败");
            subjects.clear();
        }
    }
    isLoading = false;
}

QCoro::Task<> AISubjectLogic::_receive(int type, json data)
{
    QPointer<AISubjectLogic> self(this);
    const std::optional<qint64> received = subject_bank::pageTotal(data);
    if (!received)
        co_return;
    // A pass that ends after the student has moved to the other type only fills
    // its own type's cache; the list on screen belongs to the type shown.
    const qint64 newTotal = *received;
    std::optional<QList<SubjectModel>> parsed = subject_bank::pageRecords<SubjectModel>(data);
    // A batch holds what was asked for: a longer reply would build a card per record.
    if (parsed && parsed->size() > pageSize)
        parsed->resize(pageSize);
    if (!parsed) {
        if (type == currentType.get()) {
            total = newTotal;
            subjects.clear();
        }
    } else {
        const QList<SubjectModel> records = co_await subject_bank::decryptRecords(*parsed);
        if (!self)
            co_return;
        subjectsByType.insert(type, records);
        totalByType.insert(type, newTotal);
        if (type == currentType.get()) {
            total = newTotal;
            subjects.assign(records);
        }
    }
    if (type == currentType.get())
        shownAnswerIds.clear();
}

void AISubjectLogic::switchType(int type)
{
    if (type == currentType.get())
        return;
    currentType = type;
    const QList<SubjectModel> cached = subjectsByType.value(type);
    if (!cached.isEmpty()) {
        subjects.assign(cached);
        total = totalByType.value(type, 0);
        return;
    }
    loadSubjects();
}

void AISubjectLogic::toggleAnswer(qint64 id)
{
    if (shownAnswerIds.contains(id))
        shownAnswerIds.remove(id);
    else
        shownAnswerIds.insert(id);
}
