#include "bank_widgets.h"

#include "common/app_providers.h"
#include "theme/theme_util.h"
#include "toolkit/icons.h"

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

PillLabel::PillLabel(const QString &text, const QColor &ground, const QColor &ink, double fontSize, bool bold,
                     QWidget *parent)
    : QLabel(text, parent), m_ground(ground)
{
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:%1;font-size:%2px;font-weight:%3;padding:%4px %5px;}")
            .arg(cssColor(ink))
            .arg(adapter().f(fontSize))
            .arg(bold ? 700 : 500)
            .arg(qMax(2, adapter().h(4)))
            .arg(adapter().w(12)));
}

void PillLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        const qreal radius = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
}

void styleListArea(QScrollArea *area)
{
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;}"
                       "QScrollBar:vertical{background:transparent;width:10px;margin:4px 2px 4px 0;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:4px;min-height:40px;}"
                       "QScrollBar::handle:vertical:hover{background:%2;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(cssColor(UiTheme::banks().scrollHandle), cssColor(UiTheme::banks().scrollHandleHovered)));
}

// ---- panels and buttons ------------------------------------------------------------

QFrame *panel(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border-radius:%3px;border:1px solid %4;}")
                             .arg(objectName, cssColor(UiTheme::card()))
                             .arg(adapter().w(12))
                             .arg(cssColor(UiTheme::banks().panelBorder)));
    return frame;
}

void styleFilledButton(QPushButton *button, const QString &text, const QString &icon, const QColor &ground)
{
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    const int iconSize = adapter().icon(18);
    button->setIcon(MaterialIcons::icon(icon, iconSize, UiTheme::banks().onBadge));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;"
                                         "padding:%4px %5px;font-size:%6px;font-weight:600;}"
                                         "QPushButton:hover{background:%7;}QPushButton:pressed{background:%8;}")
                              .arg(cssColor(ground), cssColor(UiTheme::banks().onBadge))
                              .arg(adapter().h(20))
                              .arg(adapter().h(9))
                              .arg(adapter().w(26))
                              .arg(adapter().f(15))
                              .arg(cssColor(ground.lighter(115)), cssColor(ground.darker(110))));
}

QPushButton *filledButton(const QString &text, const QString &icon, const QColor &ground, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    styleFilledButton(button, text, icon, ground);
    return button;
}

void styleTextButton(QPushButton *button, const QString &text, const QString &icon, const QColor &color,
                     const QColor &hoverGround)
{
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    const int iconSize = adapter().icon(18);
    button->setIcon(MaterialIcons::icon(icon, iconSize, color));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:none;border-radius:%2px;"
                                         "padding:%3px %4px;font-size:%5px;font-weight:600;}"
                                         "QPushButton:hover{background:%6;}")
                              .arg(cssColor(color))
                              .arg(adapter().h(8))
                              .arg(adapter().h(5))
                              .arg(adapter().w(10))
                              .arg(adapter().f(14))
                              .arg(cssColor(hoverGround)));
}

PillLabel *totalPill(const Accent &accent, QWidget *parent)
{
    auto *label = new PillLabel(QString(), accent.soft, accent.strong, 14, true, parent);
    label->setObjectName(QStringLiteral("total_label"));
    return label;
}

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
    m_button->hide();
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch(1);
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

void StateView::setAction(const QString &text, const QString &icon, const QColor &color, bool iconOnly)
{
    if (iconOnly) {
        styleTextButton(m_button, QString(), icon, color, UiTheme::banks().iconButtonHovered);
        m_button->setIconSize(QSize(adapter().icon(26), adapter().icon(26)));
        m_button->setIcon(MaterialIcons::icon(icon, adapter().icon(26), color));
        m_button->setToolTip(text);
    } else {
        styleFilledButton(m_button, text, icon, color);
        m_button->setToolTip(QString());
    }
    m_button->show();
}

void StateView::clearAction()
{
    m_button->hide();
}

} // namespace subject_bank
