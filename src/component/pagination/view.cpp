#include "view.h"

#include "common/app_providers.h"
#include "ex/ex_int.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"
#include "toolkit/timings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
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
                      .fontPixels = adapter().f(14),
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

    m_prev->installEventFilter(this);
    m_next->installEventFilter(this);
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->prev();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_logic)
            m_logic->next();
    });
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
    setFixedHeight(shown ? adapter().h(48) : 0);
    // A key that turns to the first or last page disables the focused button: the
    // focus moves to the other one instead of leaving the pager.
    QWidget *focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == m_prev || focus == m_next);
    const bool prevOn = page >= 2;
    const bool nextOn = page < count;
    if (prevOn)
        m_prev->setEnabled(true);
    if (nextOn)
        m_next->setEnabled(true);
    if (hadFocus && shown && !(focus == m_prev ? prevOn : nextOn)) {
        QPushButton *other = focus == m_prev ? m_next : m_prev;
        if (other->isEnabled())
            other->setFocus(Qt::OtherFocusReason);
    }
    m_prev->setEnabled(prevOn);
    m_next->setEnabled(nextOn);
}

QPushButton *PaginationPage::buttonForKey(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_PageUp)
        return m_prev;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_PageDown)
        return m_next;
    if (mods == Qt::AltModifier && event->key() == Qt::Key_Left)
        return m_prev;
    if (mods == Qt::AltModifier && event->key() == Qt::Key_Right)
        return m_next;
    return nullptr;
}

bool PaginationPage::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_prev || watched == m_next) && event->type() == QEvent::KeyPress) {
        if (QPushButton *button = buttonForKey(static_cast<QKeyEvent *>(event))) {
            // As the button would: nothing while it is disabled.
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
