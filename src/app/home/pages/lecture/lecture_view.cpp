/*
 * Builds the lecture list pane and keeps it in step with LectureLogic. Requests go out through
 * callbacks: the search button and the pager ask the controller for a page, and the table's rows
 * ask it for a chapter tree. Results come back through its observables: isLoading and lectures
 * lead to showTable, total leads to buildPager. The callbacks check a QPointer before they call
 * the controller, since widgets and controller do not share a lifetime.
 */
#include "lecture_view.h"

#include "app/home/pages/common/first_row_focus.h"
#include "common/app_providers.h"
#include "component/pagination/view.h"
#include "component/progress/progress_ring.h"
#include "component/search/search_box_widget.h"
#include "component/search/search_button_widget.h"
#include "component/table/data_table.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

LectureTableView::LectureTableView(QWidget *parent) : QWidget(parent)
{
    m_logic = Registry::instance().put<LectureLogic>();
    LectureLogic *logic = m_logic;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Search: Enter only stores the keyword; the button searches from page 1.
    auto *search = new QHBoxLayout;
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(0);
    search->addSpacing(adapter().w(10));
    m_searchBox = new SearchBoxWidget(
        QStringLiteral("输入讲义名称"),
        [guard = QPointer<LectureLogic>(logic)](const QString &text) {
            if (guard)
                guard->keyword = text;
        },
        &logic->keyword, adapter().getAdaptiveWidth(170), 34, this);
    m_searchBox->setObjectName(QStringLiteral("keywords"));
    search->addWidget(m_searchBox, 0, Qt::AlignVCenter);
    search->addSpacing(adapter().w(10));
    m_searchButton = new SearchButtonWidget(
        [this, guard = QPointer<LectureLogic>(logic)] {
            // Has to come before search(), because find() reads the keyword from the controller
            // and not from the box.
            m_searchBox->storeKeyword(); // the text in the box, whether or not Enter was pressed
            if (guard)
                guard->search();
        },
        adapter().getAdaptiveWidth(55), adapter().getAdaptiveHeight(30), this);
    m_searchButton->setObjectName(QStringLiteral("search"));
    search->addWidget(m_searchButton, 0, Qt::AlignVCenter);
    search->addStretch(1);
    column->addLayout(search);

    // 2. Gap, thin rule, gap.
    column->addSpacing(qRound(ThemeUtil::height()));
    column->addWidget(kit::lineH(1, this));
    column->addSpacing(qRound(ThemeUtil::height()));

    // 3. The spinner or the table.
    m_stack = new QStackedWidget(this);
    // The spinner's box is added to the stack first and the table's box second; showTable relies
    // on these positions, 0 and 1.
    auto *spinnerBox = new QWidget(m_stack);
    auto *spinnerLayout = new QHBoxLayout(spinnerBox);
    // A small white arc turning while the page loads.
    ProgressRing::Style busy;
    busy.color = UiTheme::study().tableSpinner;
    busy.motion = ProgressRing::Motion::Turn;
    busy.strokeShare = 0.1;
    busy.cap = Qt::RoundCap;
    busy.inset = 1;
    busy.turnSpan = 270;
    busy.turnMs = 720;
    m_spinner = new ProgressRing(busy, spinnerBox);
    // The width scale is used for both sides, so the ring stays round when width and height scale
    // differently.
    m_spinner->setFixedSize(adapter().w(24), adapter().w(24));
    m_spinner->setObjectName(QStringLiteral("lecture_loading"));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerBox);
    auto *tableBox = new QWidget(m_stack);
    auto *tableLayout = new QHBoxLayout(tableBox);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new DataTable(tableBox);
    m_table->setObjectName(QStringLiteral("lecture_table"));
    m_table->setAccessibleName(QStringLiteral("讲义列表"));
    // The two columns with a width in LectureLogic::onInit, 160 and 110, add up to this 270 before
    // scaling. Change them together.
    m_table->setFixedWidth(adapter().w(270));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A search without matches says so in the table, under its header.
    m_noMatch =
        kit::textLabel(QStringLiteral("没有找到匹配的讲义"),
                       kit::centredText(adapter().text(14), UiTheme::controls().tableText), m_table->viewport());
    m_noMatch->setObjectName(QStringLiteral("lecture_no_match"));
    // The label lies in the viewport, where the rows would be, and the layout lets it follow the
    // viewport's width without any resize handling.
    auto *noMatchLayout = new QVBoxLayout(m_table->viewport());
    noMatchLayout->setContentsMargins(adapter().w(8), adapter().h(24), adapter().w(8), 0);
    noMatchLayout->addWidget(m_noMatch, 0, Qt::AlignTop);
    m_noMatch->hide();
    tableLayout->addWidget(m_table, 0, Qt::AlignLeft);
    tableLayout->addStretch(1);
    m_stack->addWidget(tableBox);
    column->addWidget(m_stack, 1);

    // 4. The pager, rebuilt with every new total; 5. the bottom gap.
    m_pagerSlot = new QWidget(this);
    m_pagerSlot->setObjectName(QStringLiteral("pagination_slot"));
    auto *pagerLayout = new QHBoxLayout(m_pagerSlot);
    pagerLayout->setContentsMargins(0, 0, adapter().w(50), 0);
    column->addWidget(m_pagerSlot);
    column->addSpacing(adapter().h(30));

    // The keyboard starts on the table's first row.
    m_firstFocus = new FirstRowFocus(this, [this]() -> QWidget * {
        const bool rows = m_table->source() && m_table->source()->rowCount() > 0;
        return rows && isShowingTable() ? m_table : nullptr;
    });
    // These bindings come last: showTable uses m_stack, m_noMatch and m_firstFocus, and buildPager
    // needs the layout of m_pagerSlot. A reply fills lectures while isLoading is still true, so
    // that change only meets the spinner branch; the rows are drawn when isLoading turns false.
    bindNow(logic->isLoading, this, [this] { showTable(); });
    onChange(logic->lectures, this, [this] { showTable(); });
    bindNow(logic->total, this, [this] { buildPager(); });
}

bool LectureTableView::isShowingTable() const
{
    // The stack holds the box around the table, not the table itself, hence the comparison with
    // its parent.
    return m_stack->currentWidget() == m_table->parentWidget();
}

void LectureTableView::showTable()
{
    if (!m_logic)
        return;
    if (m_logic->isLoading()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    // A fresh source for every drawing after a load: no row stays highlighted.
    const auto loadChapters = [logic = m_logic](const QString &id) {
        if (logic)
            logic->loadDirectoryTree(id);
    };
    m_table->setSource(new LectureDataSource(loadChapters, m_logic->columns, m_logic->lectures.get()));
    // An empty list alone is not enough: after a failed request, or a reply without a list,
    // answered is still false and the table stays empty without claiming that nothing matched.
    m_noMatch->setVisible(m_logic->answered() && m_logic->lectures.isEmpty());
    m_stack->setCurrentIndex(1);
    // Called after the page switch, because the constructor's lambda yields no widget until the
    // table is the current page.
    m_firstFocus->rowsChanged();
}

// Replaces the pager by one made for the current total. The old one is detached before the new one
// enters the slot's layout, and by the time deleteLater frees it m_pager already points to its
// successor.
void LectureTableView::buildPager()
{
    if (!m_logic)
        return;
    if (m_pager) {
        // Out of the tree at once (tests and layouts see only the new one), freed later.
        m_pager->hide();
        m_pager->setParent(nullptr);
        m_pager->deleteLater();
    }
    QPointer<LectureLogic> guard(m_logic);
    m_pager = new PaginationPage(
        [guard](int size, int page) {
            // The page asked for here is not final: find() goes to page 1 instead if the keyword
            // has changed since the last request.
            if (guard)
                guard->find(size, page);
        },
        m_logic->total(), m_pagerSlot);
    m_pagerSlot->layout()->addWidget(m_pager);
}
