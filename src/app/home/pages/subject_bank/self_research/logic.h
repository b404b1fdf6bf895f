#pragma once
// The categorised bank's controller: categories as tabs, pages of 20 questions per
// category, uncovered answers and the student's star ratings.
#include "subject_model.h"
#include "tab_controller.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QPointer>
#include <optional>

#include <qcoro/qcorotask.h>

class SelfResearchLogic : public Controller
{
    Q_OBJECT
public:
    using SubjectModel = self_research::SubjectModel;

    QPointer<TabController> tabController; // one tab per category, once they arrive
    ObservableList<qint64> categories;
    Observable<int> currentIndex{0};
    ObservableMap<qint64, QList<SubjectModel>> subjectsByCategory;
    ObservableMap<qint64, qint64> totalByCategory;
    ObservableMap<qint64, int> pageByCategory;
    ObservableMap<qint64, int> userRatings; // never cleared
    int pageSize = 20;
    Observable<bool> isLoading{false};
    Observable<bool> isLoadingCategories{true};
    Observable<QString> errorMessage;
    ObservableSet<qint64> shownAnswerIds;

    void onInit() override;
    void onClose() override;

    QCoro::Task<> loadCategories();
    QCoro::Task<> loadSubjects(qint64 category, std::optional<int> page = std::nullopt);
    void nextPage();
    void previousPage();
    void refresh();
    void toggleAnswer(qint64 id);
    QCoro::Task<> rateSubject(qint64 id, int rating);

    // Derived values of the current category.
    std::optional<qint64> currentCategory() const;
    qint64 currentTotal() const;
    int currentPage() const;
    int totalPages() const;
    // Pages of `size` questions that `total` questions fill: rounded up, 0 for none,
    // at most the largest int.
    static int pageCount(qint64 total, int size);
    QList<SubjectModel> currentSubjects() const;
    // The student's rating of a question: the recorded one, else the record's own.
    int ratingOf(const SubjectModel &subject) const;
    bool isRated(const SubjectModel &subject) const { return ratingOf(subject) > 0; }
    // "题库{k}": k is the code's first position among the categories plus 1.
    QString tabLabel(int index) const;

signals:
    // A new tab controller replaced the old one (the tab bar rebuilds).
    void tabControllerChanged();

private:
    void _onTabChanged();
};
