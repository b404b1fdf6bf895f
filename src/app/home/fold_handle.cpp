/*
 * Draws the fold handle and reports its state to assistive tools. `setExpanded` stores the one
 * flag that the arrow, the accessible name and the accessible state follow, then asks for a
 * repaint. The handle does not flip the flag on a press itself: whoever folds the sidebar has to
 * call `setExpanded`.
 */
#include "fold_handle.h"

#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

FoldHandle::FoldHandle(QWidget *parent) : TapArea(parent)
{
    setObjectName(QStringLiteral("sidebar_toggle"));
    setAccessibleName(QStringLiteral("收起侧边栏"));
    const int padding = adapter().f(2);
    // The box is 100 high; the whole column around it takes the click, so the
    // handle is an easy target even while the sidebar slides.
    setFixedWidth(adapter().icon(10) + 2 * padding);
    setMinimumHeight(boxHeight());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(UiTheme::home().foldShadow);
    shadow->setBlurRadius(adapter().getAdaptiveWidth(4) * 2); // Qt's radius spans the whole blur
    shadow->setOffset(0, adapter().getAdaptiveHeight(2));
    setGraphicsEffect(shadow);
}

void FoldHandle::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // Named for what a press does.
    setAccessibleName(expanded ? QStringLiteral("收起侧边栏") : QStringLiteral("展开侧边栏"));
    // These bits say which states changed, not their new values. Both are set because they flip
    // together; the values come from `describeState`, so `m_expanded` has to be stored first.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    notifyStateChanged(changed);
    update();
}

int FoldHandle::boxHeight() const
{
    return adapter().h(100);
}

void FoldHandle::describeState(QAccessible::State &state) const
{
    state.expandable = true;
    state.expanded = m_expanded;
    state.collapsed = !m_expanded;
}

QString FoldHandle::iconName() const
{
    return m_expanded ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
}

void FoldHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Limited to half the width so the corners stay round: at a width of 14 a radius of 12 becomes
    // 7.
    const qreal radius = qMin<qreal>(adapter().getAdaptiveWidth(12), width() / 2.0);
    // Centred in the column: a box of 100 in a height of 700 starts at 300.
    const QRectF box(0, (height() - boxHeight()) / 2.0, width(), boxHeight());
    p.setBrush(UiTheme::card());
    p.drawRoundedRect(box, radius, radius);
    // The veil goes over the card colour and under the arrow. A press wins over a hover, as both
    // can hold at once.
    if (isPressed() || isHovered()) {
        p.setBrush(isPressed() ? UiTheme::home().rowPressed : UiTheme::home().rowHovered);
        p.drawRoundedRect(box, radius, radius);
    }
    const QPixmap arrow = MaterialIcons::pixmap(iconName(), adapter().icon(10), UiTheme::icon(), devicePixelRatioF());
    // The pixmap's size is in device pixels: 20 pixels at a ratio of 2 take up 10 units of the
    // widget.
    const QSizeF size = QSizeF(arrow.size()) / arrow.devicePixelRatio();
    p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), arrow);
}
