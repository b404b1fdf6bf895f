/*
 * Builds the row of two buttons and ties it to the shared controller. A click calls the
 * controller's prev() or next(), which changes the page and asks the host for it; the change of
 * the observables then calls redraw(), which sets the row's visibility, its height and the
 * buttons' states. The current page lives in the controller, so a rebuilt view carries on from
 * there.
 */
#include "view.h"

#include "common/app_providers.h"
#include "ex/ex_int.h"
#include "gui/accessible.h"
#include "logic.h"
#include "page_keys.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton *pagerButton(const QString &text, const QString &name, QWidget *parent)
{
    const ControlColors &colours = UiTheme::controls();
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(adapter().w(80), adapter().h(34));
    kit::styleButton(button,
                     {.text = colours.pagerLabel,
                      .border = colours.pagerBorder,
                      .hovered = colours.pagerHovered,
                      .pressed = colours.pagerPressed,
                      .radius = adapter().f(5),
                      .fontPixels = adapter().text(14),
                      .disabledText = colours.pagerDisabled,
                      .disabledBorder = colours.pagerDisabledBorder});
    return button;
}

} // namespace

PaginationPage::PaginationPage(OnChange onChange, int total, QWidget *parent)
    : QWidget(parent), m_tag(PaginationLogic::kTag)
{
    setObjectName(QStringLiteral("pagination"));
    m_logic = Registry::instance().put<PaginationLogic>(m_tag);
    // Total and callback replace those of an earlier view, while the page stays. The total is a
    // plain number that triggers no redraw; it takes effect when the delayed reload() recounts the
    // pages.
    m_logic->total = total;
    m_logic->onChange = std::move(onChange);
    // Tied to the controller, not to this view: a rebuild before it fires still reloads.
    QPointer<PaginationLogic> logic = m_logic;
    toDelay(timings().lectures.pageReloadDelayMs, m_logic, [logic] {
        if (logic)
            logic->reload();
    });

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("pagination_row"));
    m_row->setFixedHeight(adapter().h(48));
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int gap = qRound(ThemeUtil::width());
    const int margin = adapter().w(5);
    m_prev = pagerButton(QStringLiteral("上一页"), QStringLiteral("prev_page"), m_row);
    m_next = pagerButton(QStringLiteral("下一页"), QStringLiteral("next_page"), m_row);
    row->addSpacing(gap);
    row->addSpacing(margin);
    row->addWidget(m_prev);
    row->addSpacing(margin + gap + margin);
    row->addWidget(m_next);
    row->addSpacing(margin);
    outer->addStretch(1);
    outer->addWidget(m_row, 0, m_alignment | Qt::AlignVCenter);

    m_keys = new PageKeys(m_prev, m_next, this);
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->prev();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->next();
    });
    // Bound last, because redraw() uses m_row and m_keys. The `::` on the following call is needed
    // since the constructor's parameter onChange hides the free function of that name.
    bindNow(m_logic->page, this, [this] { redraw(); });
    ::onChange(m_logic->pageCount, this, [this] { redraw(); });
}

void PaginationPage::redraw()
{
    if (!m_logic)
        return;
    const int page = m_logic->page();
    const int count = m_logic->pageCount();
    // One page or none: nothing at all, not even room.
    const bool shown = count > 1;
    m_row->setVisible(shown);
    // Hiding the row does not shrink this widget by itself, so its own height goes to 0 too.
    setFixedHeight(shown ? adapter().h(48) : 0);
    // Of three pages, the first enables only "next", the second both and the third only
    // "previous". A page beyond the count, such as 5 of 3, still leaves the way back open.
    m_keys->setEnabled(page >= 2, page < count);
    // Another page of the list is heard once, with where it stands (the page it
    // opens on is not news).
    if (shown && m_drawnPage > 0 && page != m_drawnPage)
        announcePage(this, page, count);
    // Remembered even when nothing was announced. A later redraw caused by the page count alone
    // then finds the same page and stays silent.
    m_drawnPage = page;
}
