/*
 * Shows the categorised bank: a header with the total, category tabs, one page of question cards
 * and a pager. Clicks go to SelfResearchLogic, whose observables call the show methods back, and
 * these redraw from its current values. showBody() picks between spinner, bank and error for the
 * categories; showQuestions() does the same for the questions inside the bank. initState() builds
 * the widgets before it binds them, because the handlers use them without a check. Cards are
 * rebuilt when the page or its questions change, while ratings and opened answers are applied to
 * the standing cards.
 */
#include "view.h"

#include "app/home/features.h"

#include "../bank_widgets.h"
#include "app/home/head/logic.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/first_row_focus.h"
#include "common/app_providers.h"
#include "component/error_view/error_view.h"
#include "component/pagination/page_keys.h"
#include "gui/focus_rule.h"
#include "gui/icons.h"
#include "logic.h"
#include "rated_card.h"
#include "theme/theme_util.h"
#include "toolkit/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace subject_bank;
using self_research::SubjectModel;

namespace {

// Equal but for the student's rating: the cards can stay and update in place.
bool sameQuestions(const QList<SubjectModel> &a, const QList<SubjectModel> &b)
{
    // Both sides are compared with their rating set to 0: a question that goes from 0 to 4 stars
    // still counts as the same, while another text or another order does not.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a[i].copyWith(0) == b[i].copyWith(0)))
            return false;
    return true;
}

// Builds one of the two pager buttons. The icon carries a pixmap of its own for the disabled
// state, so it takes the pager's disabled tone and not the grey Qt would derive from the normal
// one.
QPushButton *pagerButton(const QString &text, const QString &icon, bool iconAfter, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    QIcon states;
    const int size = adapter().icon(20);
    states.addPixmap(MaterialIcons::pixmap(icon, size, UiTheme::banks().selfResearch.strong), QIcon::Normal);
    states.addPixmap(MaterialIcons::pixmap(icon, size, UiTheme::banks().pagerDisabled), QIcon::Disabled);
    button->setIcon(states);
    button->setIconSize(QSize(size, size));
    // A mirrored layout puts the icon behind the text, so the arrow of the next button points away
    // from its label.
    if (iconAfter)
        button->setLayoutDirection(Qt::RightToLeft);
    const BankColors &colours = UiTheme::banks();
    kit::styleButton(button,
                     {.ground = UiTheme::card(),
                      .text = colours.selfResearch.strong,
                      .border = colours.selfResearch.strong.lighter(160),
                      .hovered = colours.selfResearch.soft,
                      .radius = adapter().h(16),
                      .padding = QMargins(adapter().w(16), adapter().h(6), adapter().w(16), adapter().h(6)),
                      .fontPixels = adapter().text(14),
                      .fontWeight = 600,
                      .disabledText = colours.pagerDisabled,
                      .disabledBorder = colours.pagerDisabledBorder,
                      .disabledGround = colours.pagerDisabledGround});
    return button;
}

} // namespace

// Sets no more than the name; the layout, the controller and the bindings wait for initState().
SelfResearchPage::SelfResearchPage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("self_research_page"));
}

SidebarTreePtr SelfResearchPage::newThis()
{
    return newFeatureEntry(FeatureId::SelfResearch);
}

// Runs in three steps that depend on each other: fetch the controller, build all the widgets, then
// bind the controller's values to them.
void SelfResearchPage::initState()
{
    Registry::instance().put<HeadLogic>(); // the header bar's controller
    m_logic = Registry::instance().put<SelfResearchLogic>();
    // The keyboard starts on the first question card.
    m_firstFocus = new FirstRowFocus(this, [this]() -> QWidget * {
        // An entry can be null, so the first card still there is taken; with no card there is
        // nothing to focus.
        for (const auto &card : std::as_const(m_cards))
            if (card)
                return card;
        return nullptr;
    });
    const Accent accent = UiTheme::banks().selfResearch;

    // The ground is painted from the palette, because a plain style sheet on the page would pass
    // down to its children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, UiTheme::surface());
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    m_categoriesLoading = new QWidget(m_body);
    m_categoriesLoading->setObjectName(QStringLiteral("categories_loading"));
    auto *spinRow = new QHBoxLayout(m_categoriesLoading);
    spinRow->addWidget(makeSpinner(accent.strong, adapter().icon(36), m_categoriesLoading), 0, Qt::AlignCenter);
    m_body->addWidget(m_categoriesLoading);

    // Creates the tabs, the question area and the pager, which the bindings below use as soon as
    // they run.
    m_bank = buildBank();
    m_body->addWidget(m_bank);

    m_categoriesError = new ErrorView(accent.strong, m_body);
    m_categoriesError->setObjectName(QStringLiteral("categories_error_view"));
    m_categoriesError->retryButton()->setObjectName(QStringLiteral("categories_retry_button"));
    // Retries the category request; the questions have an error view and a retry of their own
    // inside the bank.
    connect(m_categoriesError, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->loadCategories();
    });
    m_body->addWidget(m_categoriesError);

    SelfResearchLogic *logic = m_logic;
    // Redraws what depends on the current category as a whole. The total, the page and the list
    // are all looked up by that category, so a change of tab has to refresh the three together.
    auto questions = [this] {
        showHeader();
        showQuestions();
        showPager();
    };
    connect(logic, &SelfResearchLogic::tabControllerChanged, this, [this] { rebuildTabs(); });
    // Also run at once, for categories the controller may already hold; with none it leaves the
    // bar empty.
    rebuildTabs();
    bindNow(logic->isLoadingCategories, this, [this] { showBody(); });
    onChange(logic->categories, this, [this] { showBody(); });
    // Both levels read this one message: showBody() while there are no categories, showQuestions()
    // when the current list is empty.
    onChange(logic->errorMessage, this, [this, questions] {
        showBody();
        questions();
    });
    bindNow(logic->currentIndex, this, [this, questions] {
        showTab();
        questions();
    });
    onChange(logic->totalByCategory, this, questions);
    onChange(logic->pageByCategory, this, questions);
    // Total and page have observers of their own, so a new list or a change of the loading state
    // redraws just the question area.
    onChange(logic->subjectsByCategory, this, [this] { showQuestions(); });
    onChange(logic->isLoading, this, [this] { showQuestions(); });
    // A rating or an opened answer changes standing cards and needs no rebuild, which keeps the
    // scroll position.
    onChange(logic->userRatings, this, [this] { showRatings(); });
    onChange(logic->shownAnswerIds, this, [this] { showAnswers(); });
}

QWidget *SelfResearchPage::buildBank()
{
    const Accent accent = UiTheme::banks().selfResearch;
    auto *bank = new QWidget(m_body);
    bank->setObjectName(QStringLiteral("bank_layout"));
    auto *column = new QVBoxLayout(bank);
    column->setContentsMargins(adapter().w(24), adapter().h(16), adapter().w(24), adapter().h(14));
    column->setSpacing(adapter().h(12));

    auto *refresh = new QPushButton(bank);
    refresh->setObjectName(QStringLiteral("refresh_button"));
    kit::styleTextButton(refresh, QString(), QStringLiteral("refresh"), accent.strong, accent.soft);
    refresh->setToolTip(QStringLiteral("刷新题目"));
    refresh->setAccessibleName(QStringLiteral("刷新题目")); // an icon only: named for what it does
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->refresh();
    });
    // Made before the header panel, which takes it into its row and becomes its parent;
    // showHeader() writes its text.
    m_total = totalPill(accent, bank);
    column->addWidget(
        headerPanel(QStringLiteral("library_books"), QStringLiteral("专业题库学习"), accent, {refresh, m_total}, bank));

    QFrame *tabsAndArea = panel(QStringLiteral("content_panel"), bank);
    auto *inner = new QVBoxLayout(tabsAndArea);
    inner->setContentsMargins(adapter().w(6), adapter().h(4), adapter().w(6), adapter().h(6));
    inner->setSpacing(adapter().h(4));
    m_tabs = new QTabBar(tabsAndArea);
    m_tabs->setObjectName(QStringLiteral("category_tabs"));
    // Tabs keep the width of their labels, and scroll buttons appear when they no longer fit.
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setCursor(Qt::PointingHandCursor);
    // Unselected tabs carry a transparent border as thick as the coloured one of the selected tab,
    // so the labels do not shift when the selection moves. Both places marked %5 are filled by a
    // single arg() call, so the order of the calls has to match the numbers.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab{background:transparent;color:%1;font-size:%2px;font-weight:500;"
                                         "padding:%3px %4px;border:none;border-bottom:3px solid transparent;}"
                                         "QTabBar::tab:selected{color:%5;font-weight:700;border-bottom:3px solid %5;}"
                                         "QTabBar::tab:hover:!selected{color:%6;}")
                              .arg(cssColor(UiTheme::banks().muted))
                              .arg(adapter().f(16))
                              .arg(adapter().h(10))
                              .arg(adapter().w(18))
                              .arg(cssColor(accent.strong))
                              .arg(cssColor(UiTheme::banks().tabHovered)));
    // A click takes the long way round: the tab controller changes, the logic sets currentIndex,
    // and showTab() then selects the tab that is already current. The index is -1 when the bar has
    // no tab left, which is no choice to pass on.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_logic && m_logic->tabController && index >= 0)
            m_logic->tabController->animateTo(index);
    });
    inner->addWidget(m_tabs);
    auto *rule = new QFrame(tabsAndArea);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(UiTheme::banks().panelBorder)));
    inner->addWidget(rule);
    // Takes the spare height inside the panel, so the tabs and the rule keep their own height.
    inner->addWidget(buildQuestionArea(), 1);
    column->addWidget(tabsAndArea, 1);
    column->addWidget(buildPager());
    return bank;
}

QWidget *SelfResearchPage::buildQuestionArea()
{
    const Accent accent = UiTheme::banks().selfResearch;
    // Created without a parent: the layout in buildBank() adopts it when the returned widget is
    // added.
    m_area = new QStackedWidget;
    m_loading = new QWidget(m_area);
    m_loading->setObjectName(QStringLiteral("loading_view"));
    auto *spinRow = new QHBoxLayout(m_loading);
    spinRow->addWidget(makeSpinner(accent.strong, adapter().icon(32), m_loading), 0, Qt::AlignCenter);
    m_area->addWidget(m_loading);

    // The view for a category without questions. Its text is fixed and it is given no action, so
    // its button stays hidden.
    m_state = new StateView(m_area);
    m_state->setObjectName(QStringLiteral("state_view"));
    m_state->setIcon(QStringLiteral("assignment"), UiTheme::banks().muted);
    m_state->setText(QStringLiteral("暂无题目"), UiTheme::banks().muted);
    m_area->addWidget(m_state);
    m_error = new ErrorView(UiTheme::banks().selfResearch.strong, m_area);
    // Loads the current category at its stored page again, without touching the categories.
    connect(m_error, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->refresh();
    });
    m_area->addWidget(m_error);

    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(QStringLiteral("subject_list"));
    styleListArea(m_scroll);
    m_area->addWidget(m_scroll);
    return m_area;
}

// Builds the pager with both buttons beside the page label. The clicks carry no page number: the
// logic works out the target and ignores a step beyond either end.
QWidget *SelfResearchPage::buildPager()
{
    m_pager = new QWidget(m_bank);
    m_pager->setObjectName(QStringLiteral("pager"));
    auto *row = new QHBoxLayout(m_pager);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(adapter().w(16));
    m_previous = pagerButton(QStringLiteral("上一页"), QStringLiteral("chevron_left"), false, m_pager);
    m_previous->setObjectName(QStringLiteral("prev_page"));
    m_next = pagerButton(QStringLiteral("下一页"), QStringLiteral("chevron_right"), true, m_pager);
    m_next->setObjectName(QStringLiteral("next_page"));
    m_pageLabel = new QLabel(m_pager);
    m_pageLabel->setObjectName(QStringLiteral("page_label"));
    m_pageLabel->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:600;")
                                   .arg(cssColor(UiTheme::banks().pageLabel))
                                   .arg(adapter().f(15)));
    // Knows both buttons, so showPager() reports through it which directions are open.
    m_pageKeys = new PageKeys(m_previous, m_next, m_pager);
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->previousPage();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->nextPage();
    });
    // This stretch and the one after the last button share the spare width and keep the group
    // centred.
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addStretch(1);
    return m_pager;
}

// The order of the tests matters. Loading comes first, so a retry shows the spinner in place of
// the old error; existing categories come next, so a failed question load leaves the bank in view
// and is reported inside it.
void SelfResearchPage::showBody()
{
    if (!m_logic)
        return;
    if (m_logic->isLoadingCategories.get()) {
        m_body->setCurrentWidget(m_categoriesLoading);
    } else if (!m_logic->categories.isEmpty()) {
        m_body->setCurrentWidget(m_bank);
    } else {
        const QString error = m_logic->errorMessage.get();
        m_categoriesError->setMessage(error.isEmpty() ? QStringLiteral("暂无题库分类") : error);
        m_body->setCurrentWidget(m_categoriesError);
    }
}

void SelfResearchPage::rebuildTabs()
{
    if (!m_logic)
        return;
    // Removing and adding tabs changes the bar's current index. Unblocked, those signals would
    // reach animateTo() and switch the category, or load one, during the rebuild.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int i = 0; i < m_logic->categories.size(); ++i)
        m_tabs->addTab(m_logic->tabLabel(i));
    // A tab bar that is not on screen does not announce its new size by itself.
    m_tabs->updateGeometry();
    // Selects the logic's index again. The blocker inside showTab() restores the state it found,
    // so the signals stay blocked until this method ends.
    showTab();
}

void SelfResearchPage::showTab()
{
    if (!m_logic)
        return;
    // The selection follows the logic here, so it must not be sent back as if the student had
    // clicked.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(m_logic->currentIndex.get());
}

// Reads 0 until a first reply has brought the category's total.
void SelfResearchPage::showHeader()
{
    if (m_logic)
        m_total->setText(QStringLiteral("共 %1 题").arg(m_logic->currentTotal()));
}

// Chooses what the question area shows. The cards are left alone while the spinner or an empty
// view covers them, so coming back to the same page of the same questions needs no rebuild.
void SelfResearchPage::showQuestions()
{
    if (!m_logic)
        return;
    const QList<SubjectModel> subjects = m_logic->currentSubjects();
    if (m_logic->isLoading.get()) {
        m_area->setCurrentWidget(m_loading);
    } else if (subjects.isEmpty()) {
        // An empty list has two meanings: with a message the load failed and can be retried,
        // without one there are no questions.
        const QString error = m_logic->errorMessage.get();
        m_error->setMessage(error);
        m_area->setCurrentWidget(error.isEmpty() ? static_cast<QWidget *>(m_state) : m_error);
    } else {
        const int page = m_logic->currentPage();
        // The page counts as well as the questions, because the card numbers are derived from it:
        // the same list on page 2 would have to start at 21, not 1, with 20 to a page.
        const bool rebuild = page != m_shownPage || !sameQuestions(subjects, m_shown);
        // Stored before the rebuild: rebuildCards() ends in showAnswers(), which pairs the new
        // cards with m_shown by position.
        m_shown = subjects;
        if (rebuild)
            rebuildCards(subjects, page);
        // Needed with and without a rebuild: new cards have no rating set yet, and standing ones
        // may have an outdated one.
        showRatings();
        m_area->setCurrentWidget(m_scroll);
    }
    m_firstFocus->rowsChanged();
}

// Builds a fresh host with one card per question and swaps it into the scroll area. The caller
// must have set m_shown to the same list and applies the ratings afterwards.
void SelfResearchPage::rebuildCards(const QList<SubjectModel> &subjects, int page)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("subject_list_host"));
    host->setStyleSheet(QStringLiteral("QWidget#subject_list_host{background:transparent;}"));
    auto *list = new QVBoxLayout(host);
    list->setContentsMargins(adapter().w(10), adapter().h(10), adapter().w(10), adapter().h(10));
    list->setSpacing(adapter().h(12));
    // Emptied before setWidget() below, which deletes the old host together with its cards.
    m_cards.clear();
    // Page 3 at 20 a page gives 40, so its cards are numbered from 41.
    const int first = (page - 1) * m_logic->pageSize; // numbering continues across pages
    for (int i = 0; i < subjects.size(); ++i) {
        auto *card = new RatedCard(first + i + 1, subjects.at(i), host);
        // Captured by value, so the click still names its question after the list has been
        // replaced.
        const qint64 id = subjects.at(i).id;
        connect(card, &SubjectCard::toggleRequested, this, [this, id] {
            if (m_logic)
                m_logic->toggleAnswer(id);
        });
        list->addWidget(card);
        m_cards << card;
    }
    // Takes the spare height, so a few cards stay at the top and are not spread out.
    list->addStretch(1);
    // Comes after the layout is in place, as QScrollArea requires; the area takes ownership of the
    // host.
    m_scroll->setWidget(host);
    placeTabStopsAfter(m_tabs, host); // read after the category tabs, before the pager
    m_shownPage = page;
    // New cards start without the logic's state, so answers that are open there are opened here
    // again.
    showAnswers();
}

void SelfResearchPage::showRatings()
{
    if (!m_logic)
        return;
    // Cards and questions are paired by position, so the loop stops at the end of the shorter
    // list.
    for (int i = 0; i < m_cards.size() && i < m_shown.size(); ++i) {
        if (!m_cards[i])
            continue;
        const SubjectModel &subject = m_shown.at(i);
        const qint64 id = subject.id;
        m_cards[i]->setAverage(subject.avgRating);
        // The handler is passed each time, but setUserRating() keeps it just for a rating of 0. A
        // tap leads to rateSubject(); once that succeeds, the change of userRatings comes back
        // here and makes the stars inert.
        m_cards[i]->setUserRating(m_logic->ratingOf(subject), [this, id](int stars) {
            if (m_logic)
                m_logic->rateSubject(id, stars);
        });
    }
}

// Sets both states, so clearing shownAnswerIds closes the answers that were open.
void SelfResearchPage::showAnswers()
{
    if (!m_logic)
        return;
    for (int i = 0; i < m_cards.size() && i < m_shown.size(); ++i)
        if (m_cards[i])
            m_cards[i]->setAnswerShown(m_logic->shownAnswerIds.contains(m_shown.at(i).id));
}

void SelfResearchPage::showPager()
{
    if (!m_logic)
        return;
    const int pages = m_logic->totalPages();
    const int page = m_logic->currentPage();
    // With a total of 0 there are no pages, and the pager is hidden.
    m_pager->setVisible(pages > 0);
    m_pageLabel->setText(QStringLiteral("第 %1 页").arg(page));
    // With 45 questions on 3 pages, page 1 opens only the way forward, page 2 both ways and page 3
    // only the way back.
    m_pageKeys->setEnabled(page >= 2, page < pages);
}
