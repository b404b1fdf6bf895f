#pragma once
// The categorised question bank screen: category tabs, a page of question cards
// with ratings, and the pager. Built, with its controller, when first shown.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "logic.h"
#include "subject_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ErrorView;
class RatedCard;
class FirstRowFocus;
class PageKeys;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace subject_bank {
class StateView;
} // namespace subject_bank

class SelfResearchPage : public LazyPage
{
    Q_OBJECT
public:
    explicit SelfResearchPage(QWidget *parent = nullptr);

    // The sidebar entry "专业题库" with a page of its own.
    static SidebarTreePtr newThis();

    SelfResearchLogic *logic() const { return m_logic; }

private:
    void initState() override;
    QWidget *buildBank();
    QWidget *buildQuestionArea();
    QWidget *buildPager();
    void showBody();
    void rebuildTabs();
    void showTab();
    void showHeader();
    void showQuestions();
    void rebuildCards(const QList<self_research::SubjectModel> &subjects, int page);
    void showRatings();
    void showAnswers();
    void showPager();

    QPointer<SelfResearchLogic> m_logic;
    QStackedWidget *m_body = nullptr;
    QWidget *m_categoriesLoading = nullptr;
    QWidget *m_bank = nullptr;
    ErrorView *m_categoriesError = nullptr;
    QLabel *m_total = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_area = nullptr;
    QWidget *m_loading = nullptr;
    subject_bank::StateView *m_state = nullptr; // "暂无题目"
    ErrorView *m_error = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pager = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
    PageKeys *m_pageKeys = nullptr;
    // What the cards show, to update them in place when only ratings change.
    QList<QPointer<RatedCard>> m_cards;
    FirstRowFocus *m_firstFocus = nullptr;
    QList<self_research::SubjectModel> m_shown;
    int m_shownPage = 0;
};
