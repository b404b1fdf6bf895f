/*
 * Builds a column of tool buttons around a zoom label and turns their clicks into the panel's own
 * signals; it changes no zoom itself. The host answers those signals and calls setZoom,
 * setTopAction and the outline setters to make the panel show the new state. The shadow is a
 * separate sibling widget, so visibility, geometry and stacking are passed on to it by setVisible
 * and event.
 */
#include "zoom_panel.h"

#include "document_session.h"
#include "gui/icons.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"
#include "zoom_panel_shadow.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

ZoomPanel::ZoomPanel(ZoomPanelStyle style, QWidget *parent) : QFrame(parent), m_style(std::move(style))
{
    setObjectName(m_style.namePrefix + QStringLiteral("_panel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ZoomPanel { background: %1; border-radius: %2px; }"
                                 "QToolButton { border: none; border-radius: %3px; background: transparent; }"
                                 "QToolButton:hover { background: %4; }"
                                 "QToolButton:pressed { background: %5; }")
                      .arg(cssColor(UiTheme::document().zoomCard))
                      .arg(m_style.radius)
                      .arg(qRound(m_style.iconSize * 0.4))
                      .arg(cssColor(UiTheme::document().zoomHovered), cssColor(UiTheme::document().zoomPressed)));
    // The shadow is a child of the panel's parent because a child of the panel would be cut off at
    // the card's edge. Without a parent there is none, so each later use tests m_shadow.
    if (parent) {
        m_shadow = new ZoomPanelShadow(UiTheme::document().zoomShadow, m_style.radius, parent);
        m_shadow->stackUnder(this);
    }

    auto *column = new QVBoxLayout(this);
    // A third of the radius is added above and below to keep the end buttons clear of the rounded
    // corners: radius 12 and padding 4 give 8 there and 4 at the sides.
    column->setContentsMargins(m_style.padding, m_style.padding + m_style.radius / 3, m_style.padding,
                               m_style.padding + m_style.radius / 3);
    column->setSpacing(2);

    // Has no tooltip or accessible name until setTopAction supplies them.
    m_top = button(QStringLiteral("fullscreen"), QStringLiteral("fullscreen"), QString(), QString());
    m_zoomIn = button(QStringLiteral("zoom_in"), QStringLiteral("add"), QStringLiteral("放大"), m_style.zoomInTip);
    m_label = new QLabel(this);
    m_label->setObjectName(m_style.namePrefix + QStringLiteral("_zoom_label"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(m_style.labelPixelSize);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(UiTheme::onBackground())));
    // Wide enough for "300%", so the card keeps its width while zooming.
    m_label->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("300%")) + 4);
    m_label->setAccessibleDescription(QStringLiteral("缩放比例"));
    m_zoomOut =
        button(QStringLiteral("zoom_out"), QStringLiteral("remove"), QStringLiteral("缩小"), m_style.zoomOutTip);
    m_reset = button(QStringLiteral("zoom_reset"), QStringLiteral("refresh"), QStringLiteral("重置缩放"),
                     QStringLiteral("重置缩放"));

    column->addWidget(m_top, 0, Qt::AlignHCenter);
    column->addWidget(divider());
    column->addWidget(m_zoomIn, 0, Qt::AlignHCenter);
    column->addWidget(m_label);
    column->addWidget(m_zoomOut, 0, Qt::AlignHCenter);
    column->addWidget(divider());
    column->addWidget(m_reset, 0, Qt::AlignHCenter);
    column->addWidget(divider());
    m_find = button(QStringLiteral("find"), QStringLiteral("search"), QStringLiteral("查找"),
                    QStringLiteral("查找 (Ctrl+F)"));
    m_outline =
        button(QStringLiteral("outline"), QStringLiteral("toc"), QStringLiteral("目录"), QStringLiteral("目录"));
    // A click flips the checked state by itself before the signal goes out; setOutlineShown then
    // sets it to what is really shown.
    m_outline->setCheckable(true);
    m_outline->setVisible(false);
    column->addWidget(m_find, 0, Qt::AlignHCenter);
    column->addWidget(m_outline, 0, Qt::AlignHCenter);

    connect(m_top, &QToolButton::clicked, this, &ZoomPanel::topClicked);
    connect(m_zoomIn, &QToolButton::clicked, this, &ZoomPanel::zoomInClicked);
    connect(m_zoomOut, &QToolButton::clicked, this, &ZoomPanel::zoomOutClicked);
    connect(m_reset, &QToolButton::clicked, this, &ZoomPanel::resetClicked);
    connect(m_find, &QToolButton::clicked, this, &ZoomPanel::findClicked);
    connect(m_outline, &QToolButton::clicked, this, &ZoomPanel::outlineClicked);
    // Must come after the label and both zoom buttons exist, since it writes to all three. With
    // the default minimum of 1.0 the panel starts with zoom out disabled.
    setZoom(1.0);
}

// Makes and styles a button but does not place it; the constructor adds it to the column. The name
// gets the style's prefix, so two panels with different prefixes can be told apart.
QToolButton *ZoomPanel::button(const QString &name, const QString &icon, const QString &accessibleName,
                               const QString &tooltip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(m_style.namePrefix + QStringLiteral("_") + name);
    b->setIcon(MaterialIcons::icon(icon, m_style.iconSize, UiTheme::icon()));
    b->setIconSize(QSize(qRound(m_style.iconSize), qRound(m_style.iconSize)));
    // The square leaves room around the icon for the hover background: an icon of 24 gives a side
    // of 38.
    const int side = qRound(m_style.iconSize * 1.6);
    b->setFixedSize(side, side);
    b->setToolTip(tooltip);
    b->setAccessibleName(accessibleName);
    b->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the keys with the pages.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QFrame *ZoomPanel::divider()
{
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(UiTheme::border())));
    return line;
}

void ZoomPanel::setTopAction(const QString &icon, const QString &tooltip)
{
    m_top->setIcon(MaterialIcons::icon(icon, m_style.iconSize, UiTheme::icon()));
    m_top->setToolTip(tooltip);
    m_top->setAccessibleName(tooltip);
}

// Each call puts one button straight after the previous one, so the list must stay in the column's
// order. The outline button is chained even while hidden, as Tab passes over hidden widgets.
void ZoomPanel::placeAfterInTabOrder(QWidget *before)
{
    QWidget *previous = before;
    for (QWidget *b : {m_top, m_zoomIn, m_zoomOut, m_reset, m_find, m_outline}) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
}

// The limits are compared exactly: with the defaults, 1.0 disables zoom out, 2.0 disables zoom in,
// and 1.5 leaves both enabled.
void ZoomPanel::setZoom(double zoom)
{
    m_label->setText(percentText(zoom));
    m_zoomIn->setEnabled(zoom < m_style.maxZoom);
    m_zoomOut->setEnabled(zoom > m_style.minZoom);
}

QString ZoomPanel::percentText(double zoom)
{
    // Rounding down means 1.999 reads 199%, not 200%.
    return QStringLiteral("%1%").arg(qint64(std::floor(zoom * 100 + 1e-6)));
}

double ZoomPanel::step(double zoom, double delta, double max)
{
    return DocumentSession::stepZoom(zoom, delta, max);
}

// Returned even while hidden: a widget chained after the find button instead would come before the
// outline button once that appears.
QWidget *ZoomPanel::lastButton() const
{
    return m_outline;
}

void ZoomPanel::setOutlineAvailable(bool available)
{
    m_outline->setVisible(available);
    // The card shrinks or grows with the button; the resize event then takes the shadow along.
    adjustSize();
}

void ZoomPanel::setOutlineShown(bool shown)
{
    // setChecked does not emit clicked, so a host may call this while handling outlineClicked
    // without a loop.
    m_outline->setChecked(shown);
    m_outline->setToolTip(shown ? QStringLiteral("隐藏目录") : QStringLiteral("目录"));
}

// Hiding the card alone would leave its shadow on the pages, as a sibling is not hidden with it.
void ZoomPanel::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    if (m_shadow)
        m_shadow->setVisible(visible);
}

bool ZoomPanel::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    if (m_shadow) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            m_shadow->follow(geometry());
            break;
        // Raising the card would otherwise leave the shadow behind widgets the card now covers.
        // Restacking the shadow sends this event to the shadow, not to the panel, so it does not
        // repeat.
        case QEvent::ZOrderChange:
            m_shadow->stackUnder(this);
            break;
        default:
            break;
        }
    }
    return handled;
}
