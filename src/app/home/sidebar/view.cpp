/*
 * Draws the sidebar's rows and turns a click into a selection, a breadcrumb and a tab. The click
 * writes the shared selected name; every row watches that name and redraws itself, so the old row
 * loses its fill without the two rows knowing of each other. Hover takes the same route through
 * the controller's hoverName, which is why the page obtains the controller before it builds the
 * rows.
 */
#include "view.h"

#include "app/home/tab_bar/logic.h"
#include "common/app_providers.h"
#include "ex/ex_anim.h"
#include "gui/row_keys.h"
#include "logic.h"
#include "theme/ui_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

// m_entry has to stay declared before m_icon and m_label: both are built from it, after `entry`
// has been moved from.
SidebarRow::SidebarRow(SidebarTreePtr entry, SidebarLogic *logic, int left, QWidget *parent)
    : TapArea(parent)
    , m_entry(std::move(entry))
    , m_logic(logic)
    , m_icon(new AnimIcon(m_entry->icon, adapter().icon(24), m_entry->color, this))
    , m_label(new QLabel(m_entry->name, this))
{
    setObjectName(QStringLiteral("sidebar_row"));
    // Each entry opens its page as a tab: read as a tab, selected while its page is.
    setAccessibleName(m_entry->name);
    setAccessibleRole(QAccessible::PageTab);
    const int marginX = adapter().f(8);
    const int marginY = adapter().f(4);
    // Both margins are added so that the filled box keeps its full height: if h(50) gives 50 and
    // f(4) gives 4, the row is 58 high and tapRect() 50.
    setFixedHeight(adapter().h(50) + 2 * marginY);

    m_label->setObjectName(QStringLiteral("sidebar_label"));
    QFont font = m_label->font();
    font.setPixelSize(adapter().text(14));
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);

    // The row's outer margin lies outside its tap area and its filled box.
    setContentsMargins(marginX, marginY, marginX, marginY);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(left);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addSpacing(adapter().w(12));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(adapter().w(12));

    connect(this, &TapArea::clicked, this, [this] {
        SidebarLogic::selectName().set(m_entry->name);
        // This step returns early when the entry is already the breadcrumb's end, but the tab is
        // still asked for, so a click on the selected row reaches addPage again.
        SidebarLogic::selSidebarTree(m_entry);
        TabBarLogic::addPage(m_entry);
    });
    bindNow(SidebarLogic::selectName(), this, [this] { redraw(); });
    if (m_logic)
        onChange(m_logic->hoverName, this, [this] { redraw(); });
}

bool SidebarRow::isSelected() const
{
    return SidebarLogic::selectName()() == m_entry->name;
}

QRect SidebarRow::tapRect() const
{
    return contentsRect();
}

void SidebarRow::describeState(QAccessible::State &state) const
{
    state.selectable = true;
    state.selected = isSelected();
}

void SidebarRow::redraw()
{
    const bool selected = isSelected();
    // Redraws also come from hover changes and from the selection of other rows; only a real
    // change of this row is announced. `changed` marks which flag moved, while describeState gives
    // its value.
    if (selected != m_wasSelected) {
        m_wasSelected = selected;
        QAccessible::State changed;
        changed.selected = true;
        notifyStateChanged(changed);
    }
    m_icon->setColor(selected ? UiTheme::onPrimary() : m_entry->color);
    m_icon->toJump(m_logic && m_logic->hoverName() == m_entry->name);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, selected ? UiTheme::onPrimary() : UiTheme::onBackground());
    m_label->setPalette(palette);
    update();
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = adapter().getAdaptiveWidth(12);
    // Selection wins over press and hover, so the selected row shows no ink.
    if (isSelected()) {
        p.setBrush(UiTheme::primary());
        p.drawRoundedRect(QRectF(tapRect()), radius, radius);
    } else if (isPressed() || underMouse()) {
        // The tap area's ink.
        p.setBrush(isPressed() ? UiTheme::home().rowPressed : UiTheme::home().rowHovered);
        p.drawRoundedRect(QRectF(tapRect()), radius, radius);
    }
}

void SidebarRow::keyPressEvent(QKeyEvent *event)
{
    // Keys that move the focus stop here; the others go on to the tap area.
    if (row_keys::moveFocus(this, event))
        return event->accept();
    TapArea::keyPressEvent(event);
}

void SidebarRow::enterEvent(QEnterEvent *event)
{
    if (m_logic)
        m_logic->hoverName.set(m_entry->name);
    TapArea::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent *event)
{
    // Qt sends the old row's leave before the new row's enter, so clearing the name here does not
    // wipe the one the next row sets.
    if (m_logic)
        m_logic->hoverName.set(QString());
    TapArea::leaveEvent(event);
}

SidebarPage::SidebarPage(QWidget *parent) : QWidget(parent), m_logic(Registry::instance().put<SidebarLogic>())
{
    setObjectName(QStringLiteral("sidebar_page"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus); // its contents take the focus, not the frame
    scroll->setObjectName(QStringLiteral("sidebar_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const SidebarTreePtr &entry : SidebarLogic::treeList()) {
        // The row starts as a child of the page; adding it to the column hands it to `list`, so it
        // scrolls with the others.
        SidebarRow *row = _text(entry);
        column->addWidget(row);
        m_rows << row;
    }
    column->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll);
}

QSize SidebarPage::sizeHint() const
{
    return {adapter().w(50), QWidget::sizeHint().height()};
}

QSize SidebarPage::minimumSizeHint() const
{
    // Lets a surrounding layout squeeze the sidebar to nothing instead of stopping at the minimum
    // of its contents.
    return {0, 0};
}

int SidebarPage::getLeftSpace()
{
    return adapter().f(12);
}

SidebarRow *SidebarPage::_text(const SidebarTreePtr &entry, int left)
{
    return new SidebarRow(entry, m_logic, left, this);
}
