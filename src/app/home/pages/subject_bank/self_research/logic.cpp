/*
 * Loads the category codes, then pages of questions per category, and keeps what the student has
 * opened or rated. Results go into observable members keyed by category or question id, from which
 * the view redraws. The requests are coroutines that run on without being awaited, so they catch
 * their failures themselves and test a QPointer to the controller after a wait before touching a
 * member. A tab switch arrives through TabController, settles currentIndex and loads the category
 * if it has no entry yet. The getters fall back to 0, 1 or an empty list while there is no current
 * category.
 */
#include "logic.h"

#include "api/subject_api.h"
#include "common/student_session.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/hint.h"

#include <algorithm>
#include <limits>

using self_research::SubjectModel;

void SelfResearchLogic::onInit()
{
    // Ratings and opened answers are the student's own: another student starts without them.
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, [this] {
        // Cleared before the reload, which adds ratings of 1 and above but removes none.
        userRatings.clear();
        shownAnswerIds.clear();
        refresh();
    });
    loadCategories();
}

void SelfResearchLogic::onClose()
{
    delete tabController.data();
}

QCoro::Task<> SelfResearchLogic::loadCategories()
{
    QPointer<SelfResearchLogic> self(this);
    isLoadingCategories = true;
    QString failure;
    bool failed = false;
    try {
        const json data = co_await SubjectApi::getSubjectCategories();
        if (!self)
            co_return;
        if (data.is_array() && !data.empty()) {
            // Gathered in a local list first: a code that is not an integer throws to the catch
            // below, and the categories and tabs already there stay as they are.
            QList<qint64> codes;
            for (const json &code : data) {
                if (!code.is_number_integer())
                    throw AppError(QStringLiteral("category code is %1, not an integer")
                                       .arg(QString::fromLatin1(code.type_name())));
                codes << code.get<qint64>();
            }
            categories.assign(codes);
            delete tabController.data();
            tabController = new TabController(int(codes.size()), this);
            connect(tabController, &TabController::changed, this, &SelfResearchLogic::_onTabChanged);
            currentIndex = 0;
            emit tabControllerChanged();
            // Not awaited: the question area shows its own loading state.
            loadSubjects(codes.first());
        } else {
            errorMessage = QStringLiteral("未找到题库分类");
        }
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    // A failed request lands here without having passed the check inside the try.
    if (!self)
        co_return;
    if (failed) {
        console(QStringLiteral("加载题库分类失败: %1").arg(failure));
        errorMessage = QStringLiteral("加载题库分类失败");
    }
    // Cleared last: loadSubjects() has by now run up to its first wait and set isLoading, so the
    // bank opens on its spinner and not on an empty list.
    isLoadingCategories = false;
}

// animateTo() signals twice; the first call arrives with indexIsChanging() true and is dropped, so
// one switch sets the index and loads once.
void SelfResearchLogic::_onTabChanged()
{
    if (!tabController || tabController->indexIsChanging())
        return;
    currentIndex = tabController->index();
    const std::optional<qint64> category = currentCategory();
    // A category with an entry, even the empty one of a failed load, is not reloaded.
    if (category && !subjectsByCategory.contains(*category))
        loadSubjects(*category);
}

QCoro::Task<> SelfResearchLogic::loadSubjects(qint64 category, std::optional<int> page)
{
    QPointer<SelfResearchLogic> self(this);
    isLoading = true;
    errorMessage = QString();
    // Without a page the category's stored page is used, or 1 before a first reply. The stored
    // page moves when a reply with a total arrives: if the request for page 4 fails on page 3,
    // refresh() asks for page 3 again.
    const int wanted = page.value_or(pageByCategory.contains(category) ? pageByCategory.value(category) : 1);
    QString failure;
    bool failed = false;
    try {
        const json data = co_await SubjectApi::getSubjectList(wanted, category, pageSize);
        if (!self)
            co_return;
        if (const std::optional<qint64> total = subject_bank::pageTotal(data)) {
            // Total and page are stored before the decryption, so header and pager can move on
            // while isLoading keeps the spinner over the questions.
            totalByCategory.insert(category, *total);
            pageByCategory.insert(category, wanted);
            std::optional<QList<SubjectModel>> parsed = subject_bank::pageRecords<SubjectModel>(data);
            if (!parsed) {
                subjectsByCategory.insert(category, {});
            } else {
                // A page holds what was asked for: a longer reply would build a card per
                // record (2000 held the window for seconds) and break the numbering.
                if (parsed->size() > pageSize)
                    parsed->resize(pageSize);
                const QList<SubjectModel> records = co_await subject_bank::decryptRecords(*parsed);
                if (!self)
                    co_return;
                // A record's 0 does not erase a rating kept here; 1 and above replaces it. This
                // comes before the list is stored, so a view redrawn by the list finds the ratings
                // in place.
                for (const SubjectModel &record : records)
                    if (record.userRating >= 1)
                        userRatings.insert(record.id, int(record.userRating));
                subjectsByCategory.insert(category, records);
            }
            shownAnswerIds.clear();
        }
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failed) {
        console(QStringLiteral("加载题目失败: %1").arg(failure));
        errorMessage = QStringLiteral("加载题目失败");
        subjectsByCategory.insert(category, {});
    }
    // Comes last, so the list or the error is in place when the spinner goes.
    isLoading = false;
}

// Does nothing on the last page, nor while no total is known, when totalPages() is 0.
void SelfResearchLogic::nextPage()
{
    if (const auto category = currentCategory(); category && currentPage() < totalPages())
        loadSubjects(*category, currentPage() + 1);
}

void SelfResearchLogic::previousPage()
{
    if (const auto category = currentCategory(); category && currentPage() > 1)
        loadSubjects(*category, currentPage() - 1);
}

void SelfResearchLogic::refresh()
{
    if (const auto category = currentCategory())
        loadSubjects(*category, currentPage());
}

void SelfResearchLogic::toggleAnswer(qint64 id)
{
    if (shownAnswerIds.contains(id))
        shownAnswerIds.remove(id);
    else
        shownAnswerIds.insert(id);
}

// The rating is recorded after the service has accepted it: on a failure the maps stay untouched
// and the stars can be tapped again.
QCoro::Task<> SelfResearchLogic::rateSubject(qint64 id, int rating)
{
    QPointer<SelfResearchLogic> self(this);
    QString failure;
    bool failed = false;
    try {
        co_await SubjectApi::rateSubject(rating, id);
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failed) {
        console(QStringLiteral("评分失败: %1").arg(failure));
        toHint(QStringLiteral("评分失败"));
        co_return;
    }
    toHint(QStringLiteral("评分成功"));
    userRatings.insert(id, rating);
    // The average and the count stay as loaded until the page is loaded again.
    if (const auto category = currentCategory(); category && subjectsByCategory.contains(*category)) {
        // A copy is changed and inserted again, so that the map holds the new record. If the tab
        // was switched meanwhile, ratingOf() still finds the rating in userRatings.
        QList<SubjectModel> list = subjectsByCategory.value(*category);
        for (SubjectModel &record : list) {
            if (record.id == id) {
                record = record.copyWith(rating);
                subjectsByCategory.insert(*category, list);
                break;
            }
        }
    }
}

std::optional<qint64> SelfResearchLogic::currentCategory() const
{
    // Index 0 with no categories loaded is out of range too, and gives nullopt.
    const int index = currentIndex.get();
    if (index < 0 || index >= categories.size())
        return std::nullopt;
    return categories.at(index);
}

qint64 SelfResearchLogic::currentTotal() const
{
    const auto category = currentCategory();
    return category ? totalByCategory.value(*category, 0) : 0;
}

int SelfResearchLogic::currentPage() const
{
    const auto category = currentCategory();
    return category ? pageByCategory.value(*category, 1) : 1;
}

int SelfResearchLogic::totalPages() const
{
    return pageCount(currentTotal(), pageSize);
}

// For 41 questions at 20 a page there are 2 full pages and a remainder of 1, so 3 pages; 40
// questions give exactly 2.
int SelfResearchLogic::pageCount(qint64 total, int size)
{
    if (total <= 0 || size <= 0)
        return 0;
    // Rounded up without adding to a total that may be near the largest integer, and
    // held to the pages an int counts: the service's total is not trusted to be small.
    const qint64 pages = total / size + (total % size != 0 ? 1 : 0);
    return int(std::min<qint64>(pages, std::numeric_limits<int>::max()));
}

QList<SubjectModel> SelfResearchLogic::currentSubjects() const
{
    const auto category = currentCategory();
    return category ? subjectsByCategory.value(*category) : QList<SubjectModel>();
}

int SelfResearchLogic::ratingOf(const SubjectModel &subject) const
{
    if (userRatings.contains(subject.id))
        return userRatings.value(subject.id);
    return int(subject.userRating);
}

// Codes 7, 9, 7 get the numbers 1, 2 and 1, since a repeated code is found at its first position.
QString SelfResearchLogic::tabLabel(int index) const
{
    if (index < 0 || index >= categories.size())
        return {};
    return QStringLiteral("题库%1").arg(categories.get().indexOf(categories.at(index)) + 1);
}
