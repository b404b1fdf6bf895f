/*
 * Builds and styles the widgets the question banks share, with sizes scaled through adapter() and
 * colours from the theme or the caller's accent. The free functions keep no link to a widget once
 * they return, so the caller changes it later through its own pointer. StateView keeps one icon,
 * one text and one button for its whole life: the setters restyle them in place, and a click on
 * the button leaves as actionClicked. Sizes and colours are read at the call that applies them.
 */
#include "bank_widgets.h"

#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme/theme_util.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace subject_bank {

// ---- Spinner --------------------------------------------------------------------

ProgressRing *makeSpinner(const QColor &color, int diameter, QWidget *parent)
{
    ProgressRing::Style style;
    style.color = color;
    style.motion = ProgressRing::Motion::Turn;
    style.strokeShare = 0.1;
    style.cap = Qt::RoundCap;
    style.trackWhileWaiting = true;
    style.turnSpan = 100;
    style.turnMs = 960;
    auto *ring = new ProgressRing(style, parent);
    ring->setFixedSize(diameter, diameter);
    return ring;
}

// ---- pills and areas ------------------------------------------------------------------

void styleListArea(QScrollArea *area)
{
    area->setFocusPolicy(Qt::NoFocus); // its cards take the focus, not the frame
    // The content is resized to the viewport's width; with the horizontal bar off there is no bar
    // to reach anything wider.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars take the application's look.
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
}

// ---- panels and buttons ------------------------------------------------------------

QFrame *panel(const QString &objectName, QWidget *parent)
{
    return kit::panel(objectName, UiTheme::card(), adapter().w(12), UiTheme::banks().panelBorder, parent);
}

// Starts without a text: the page that owns the pill writes the count when it knows it.
kit::PillLabel *totalPill(const Accent &accent, QWidget *parent)
{
    auto *label = new kit::PillLabel(QString(), accent.soft, accent.strong, 14, true, parent);
    label->setObjectName(QStringLiteral("total_label"));
    return label;
}

// The widgets in right may come with another parent: adding them to the row makes them children of
// the frame, which then owns them.
QFrame *headerPanel(const QString &icon, const QString &title, const Accent &accent, const QList<QWidget *> &right,
                    QWidget *parent)
{
    QFrame *frame = panel(QStringLiteral("header_panel"), parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(adapter().w(20), adapter().h(14), adapter().w(20), adapter().h(14));
    row->setSpacing(adapter().w(12));

    const int badge = adapter().icon(40);
    auto *iconBox = new IconLabel(icon, adapter().icon(24), accent.strong, frame);
    iconBox->setObjectName(QStringLiteral("header_icon"));
    iconBox->setFixedSize(badge, badge);
    iconBox->setAlignment(Qt::AlignCenter);
    // Half the side as radius turns the square badge into a circle: a side of 40 gives a radius of
    // 20.
    iconBox->setStyleSheet(
        QStringLiteral("background:%1;border-radius:%2px;").arg(cssColor(accent.soft)).arg(badge / 2));
    row->addWidget(iconBox);

    auto *titleLabel = new QLabel(title, frame);
    titleLabel->setObjectName(QStringLiteral("header_title"));
    titleLabel->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:700;")
                                  .arg(cssColor(UiTheme::onBackground()))
                                  .arg(adapter().f(20)));
    row->addWidget(titleLabel);
    row->addStretch(1);
    for (QWidget *w : right)
        row->addWidget(w);
    return frame;
}

// ---- StateView -----------------------------------------------------------------------

StateView::StateView(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(adapter().h(14));
    column->addStretch(1);
    m_icon = new IconLabel(QStringLiteral("error_outline"), adapter().icon(56), UiTheme::banks().error, this);
    m_icon->setObjectName(QStringLiteral("state_icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("state_text"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    m_button = new QPushButton(this);
    // Hidden until setAction() is called; a hidden button takes no room in the column.
    m_button->hide();
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Connected once here, so setAction() can restyle the button again and again without a click
    // being reported twice.
    connect(m_button, &QPushButton::clicked, this, &StateView::actionClicked);
}

void StateView::setIcon(const QString &name, const QColor &color)
{
    m_icon->setIcon(name);
    m_icon->setColor(color);
}

void StateView::setText(const QString &text, const QColor &color)
{
    m_text->setText(text);
    m_text->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;").arg(cssColor(color)).arg(adapter().f(16)));
}

QString StateView::text() const
{
    return m_text->text();
}

// Restyles the one button for either look. With iconOnly the text moves to the tooltip, since the
// button itself then shows none.
void StateView::setAction(const QString &text, const QString &icon, const QColor &color, bool iconOnly)
{
    if (iconOnly) {
        kit::styleTextButton(m_button, QString(), icon, color, UiTheme::banks().iconButtonHovered);
        // Set after the styling, so that this icon size and picture are the ones that stand.
        m_button->setIconSize(QSize(adapter().icon(26), adapter().icon(26)));
        m_button->setIcon(MaterialIcons::icon(icon, adapter().icon(26), color));
        m_button->setToolTip(text);
    } else {
        kit::styleFilledButton(m_button, text, icon, color, UiTheme::banks().onBadge);
        // Drops the tooltip that an earlier icon-only action may have left.
        m_button->setToolTip(QString());
    }
    m_button->show();
}

// Text and style stay on the hidden button; the next setAction() replaces them and shows it again.
void StateView::clearAction()
{
    m_button->hide();
}

} // namespace subject_bank
