/*
 * Draws a text field with an outline and a label that rests inside while the field is empty and
 * floats on the top edge once it has focus or text. The typing is done by a frameless QLineEdit
 * child; this widget paints the outline and label beneath it. The child's focus and text changes
 * trigger repaints, and paintEvent() works out the look afresh from the child's state.
 * setMetrics() fixes font, height and the child's place, on which the painting relies.
 */
#include "outlined_field.h"

#include "gui/focus_ring.h"
#include "theme/ui_theme.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
// The floating label is drawn at three quarters of the text size.
constexpr qreal kFloatingScale = 0.75;
// Free space on each side of the floating label, between its text and the ends of the outline.
constexpr int kLabelGapPadding = 4;
} // namespace

OutlinedField::OutlinedField(const QString &label, const QString &hint, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_label(label), m_hint(hint)
{
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Its outline thickens in the primary colour on focus: no second ring around it.
    FocusRing::setOwnFocusLook(m_edit);
    // Painted, the label and hint are no text a screen reader finds: name the edit.
    m_edit->setAccessibleName(label);
    m_edit->setAccessibleDescription(hint);
    // Focus events go to the edit and not to this widget, so they are watched from outside.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setCursor(Qt::IBeamCursor);
    // Text set without focus also makes the label float, so a focus change alone is not enough to
    // repaint.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { update(); });
    // Applies the default metrics, so the field has a height and a placed edit before a caller
    // sets its own.
    setMetrics(m_metrics);
}

void OutlinedField::setMetrics(const Metrics &metrics)
{
    // Stored first, because topInset() and placeEdit() below read the member.
    m_metrics = metrics;
    QFont font = this->font();
    font.setPixelSize(metrics.fontPx);
    m_edit->setFont(font);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1;"
                                         " lineedit-password-character: 8226; }")
                              .arg(UiTheme::onBackground().name()));
    setFixedHeight(topInset() + 2 * metrics.paddingY + QFontMetrics(font).height());
    // Called directly, since a change of the horizontal padding alone causes no resize event.
    placeEdit();
    update();
}

bool OutlinedField::labelFloats() const
{
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

QFont OutlinedField::labelFont(bool floating) const
{
    QFont font = m_edit->font();
    // A text size of 16 gives a floating label of 12. QFont does not accept a pixel size of 0,
    // hence the lower limit of 1.
    font.setPixelSize(qMax(1, qRound(m_metrics.fontPx * (floating ? kFloatingScale : 1.0))));
    return font;
}

// Half the label height, rounded up: 15 gives 8.
int OutlinedField::topInset() const
{
    // Room above the outline for the upper half of the floating label.
    return (QFontMetrics(labelFont(true)).height() + 1) / 2;
}

void OutlinedField::placeEdit()
{
    const int lineHeight = QFontMetrics(m_edit->font()).height();
    const int inset = topInset();
    // Centres the line in the box below the inset. With height 56, inset 8 and a line of 20 the
    // edit starts at 8 + 28 / 2 = 22. In a very narrow field the width stops at 0.
    m_edit->setGeometry(m_metrics.paddingX, inset + (height() - inset - lineHeight) / 2,
                        qMax(0, width() - 2 * m_metrics.paddingX), lineHeight);
}

// Without focus an empty field shows its label in the edit's place, and a placeholder would be
// drawn over it.
void OutlinedField::updateHint()
{
    // The hint belongs to the floating label's state: only while focused.
    m_edit->setPlaceholderText(m_edit->hasFocus() ? m_hint : QString());
}

void OutlinedField::resizeEvent(QResizeEvent *event)
{
    placeEdit();
    QWidget::resizeEvent(event);
}

bool OutlinedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateHint();
        update();
    }
    // The event is only observed; the edit still gets it.
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void OutlinedField::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void OutlinedField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_edit->hasFocus();
    const bool floating = labelFloats();
    const qreal border = focused ? m_metrics.focusedBorder : 1.0;
    const QColor outline =
        focused ? UiTheme::primary() : (m_hovered ? UiTheme::onBackground() : UiTheme::onBackgroundCopy(0.5));

    const QFont small = labelFont(true);
    const QFontMetrics smallMetrics(small);
    const int inset = topInset();
    // A pen is centred on its path, so the box is pulled in by half the border to keep the whole
    // stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, inset + border / 2, -border / 2, -border / 2);

    // The outline, with a gap in its top edge where the floating label sits.
    QPainterPath outlinePath;
    outlinePath.addRoundedRect(box, m_metrics.radius, m_metrics.radius);
    p.save();
    if (floating && !m_label.isEmpty()) {
        // With a padding of 12 and a label 40 wide the gap runs from 8 to 56.
        const qreal gapLeft = m_metrics.paddingX - kLabelGapPadding;
        const qreal gapWidth = smallMetrics.horizontalAdvance(m_label) + 2 * kLabelGapPadding;
        QPainterPath clip;
        clip.addRect(QRectF(rect()));
        QPainterPath gap;
        // Reaches one pixel below the stroke, so the full thickness of the top edge is cut, also
        // with the thicker focused border.
        gap.addRect(QRectF(gapLeft, 0, gapWidth, inset + border + 1));
        p.setClipPath(clip.subtracted(gap));
    }
    p.setPen(QPen(outline, border));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outlinePath);
    // Lifts the clip again, which would otherwise cut away the label drawn in the gap.
    p.restore();

    if (m_label.isEmpty())
        return;
    const QColor labelColour = focused ? UiTheme::primary() : UiTheme::icon();
    p.setPen(labelColour);
    if (floating) {
        p.setFont(small);
        // Puts the middle of the label on the top of the box. With inset 8, ascent 12 and height
        // 15 the baseline is 12.5, and the label spans 0.5 to 15.5.
        const qreal baseline = inset + smallMetrics.ascent() - smallMetrics.height() / 2.0;
        p.drawText(QPointF(m_metrics.paddingX, baseline), m_label);
    } else {
        p.setFont(labelFont(false));
        // Uses the edit's own geometry, so the resting label sits where the typed text will
        // appear; it shows through the edit's transparent background.
        p.drawText(m_edit->geometry(), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }
}
