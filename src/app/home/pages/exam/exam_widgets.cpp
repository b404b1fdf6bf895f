/*
 * Paints two rounded controls by hand on top of Qt's own behaviour. The button takes clicks and
 * text from QAbstractButton and draws its face, pointer tint and label itself. The code field
 * draws its box and hint first, then lets QLineEdit paint the text and cursor over them, which
 * works because the field's own frame is off and its base colour is transparent.
 */
#include "exam_widgets.h"

#include "common/app_providers.h"
#include "gui/enter_press.h"
#include "gui/focus_ring.h"
#include "theme/ui_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>

GradientButton::GradientButton(const QString &label, QSize size, qreal radius, int labelPx, QWidget *parent)
    : QAbstractButton(parent), m_size(size), m_radius(radius), m_labelPx(labelPx)
{
    setText(label);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
}

void GradientButton::setColors(const QColor &bottom, const QColor &label)
{
    // The constructor sets neither colour, so both are invalid until the first call here.
    m_bottom = bottom;
    m_label = label;
    update();
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Runs upwards: position 0 is the bottom edge, position 1 the top.
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, m_bottom);
    gradient.setColorAt(1, UiTheme::interview().buttonTop);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(face, gradient);
    // The tint lies over the gradient but under the label, and a pressed button shows only the
    // pressed tint even with the pointer on it.
    if (isDown())
        p.fillPath(face, UiTheme::interview().buttonPressed);
    else if (underMouse() && isEnabled())
        p.fillPath(face, UiTheme::interview().buttonHovered);
    QFont f = font();
    f.setPixelSize(m_labelPx);
    p.setFont(f);
    p.setPen(m_label);
    p.drawText(rect(), Qt::AlignCenter, text());
}

void GradientButton::keyPressEvent(QKeyEvent *event)
{
    if (!enterPresses(this, event))
        QAbstractButton::keyPressEvent(event);
}

CodeField::CodeField(QSize size, QWidget *parent)
    : QLineEdit(parent)
    , m_hint(QStringLiteral("请输入登录码"))
    , m_radius(adapter().getAdaptiveWidth(8))
    , m_hintPx(adapter().text(14))
{
    setFixedSize(size);
    setMaxLength(kMaxLength);
    // The pattern also accepts the empty text, so the field can be cleared.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Its red outline thickens on focus: no second ring around it.
    FocusRing::setOwnFocusLook(this);
    // The painted hint is no text a screen reader finds.
    setAccessibleName(QStringLiteral("登录码"));
    setAccessibleDescription(m_hint);
    QFont f = font();
    f.setPixelSize(adapter().f(16));
    setFont(f);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, UiTheme::interview().codeText);
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    const int side = adapter().f(15);
    setTextMargins(side, 0, side, 0);
}

void CodeField::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end before QLineEdit opens its own on the same widget, hence the inner
        // block.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = outlineWidth();
        // A stroke lies half on each side of its path. Moving the box in by half the pen, 0.4 at a
        // width of 0.8, keeps the whole outline inside the widget.
        const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        QPainterPath path;
        path.addRoundedRect(box, m_radius, m_radius);
        p.fillPath(path, UiTheme::card());
        p.setPen(QPen(UiTheme::interview().codeOutline, pen));
        p.drawPath(path);
        if (text().isEmpty()) {
            QFont f(QStringLiteral("PingFang SC"));
            f.setPixelSize(m_hintPx);
            f.setWeight(QFont::Normal);
            p.setFont(f);
            p.setPen(UiTheme::interview().codeHint);
            p.drawText(rect().adjusted(adapter().f(15), 0, -adapter().f(15), 0), Qt::AlignVCenter | Qt::AlignLeft,
                       m_hint);
        }
    }
    QLineEdit::paintEvent(event);
}
