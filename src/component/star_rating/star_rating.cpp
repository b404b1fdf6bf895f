/*
 * Shows a rating as a row of star glyphs, with partly filled ones for fractions, and lets the
 * reader pick a star when a callback is set. Three numbers are kept apart: m_rating is what is
 * drawn, m_choice is the star picked from the keyboard, and m_own is the reader's own rating,
 * which is only spoken. A tap or Enter just calls the callback; the drawn stars change when the
 * host calls setRating. Changes to the choice, the own rating and the active state are also
 * announced to assistive technology.
 */
#include "star_rating.h"

#include "gui/focus_ring.h"
#include "gui/icons.h"
#include "theme/ui_theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

StarRating::StarRating(double rating, double size, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent), m_rating(rating), m_size(size), m_clippers(kStarCount), m_clips(kStarCount)
{
    installStarRatingAccessibility();
    setObjectName(QStringLiteral("star_rating"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

void StarRating::setRating(double rating)
{
    if (rating == m_rating)
        return;
    m_rating = rating;
    update();
}

void StarRating::setOnTap(std::function<void(int)> onTap)
{
    // Must be read before the callback is replaced, or the comparison below would find no change.
    const bool wasInteractive = isInteractive();
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Only an active row is a Tab stop; a mouse click leaves no focus ring behind.
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    // Swapping one callback for another keeps the row active, so nothing is repainted or
    // announced.
    if (wasInteractive != isInteractive()) {
        update();
        QAccessibleEvent changed(this, QAccessible::StateChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void StarRating::setOwnRating(int stars)
{
    stars = qBound(0, stars, kStarCount);
    if (stars == m_own)
        return;
    // No repaint follows, because paintEvent does not draw this number.
    m_own = stars;
    QAccessibleValueChangeEvent changed(this, m_own);
    QAccessible::updateAccessibility(&changed);
}

// An inactive row speaks the reader's own rating if there is one, else the drawn rating to three
// significant digits (4.666 becomes 4.67). An active row speaks the keyboard choice, not the drawn
// rating.
QString StarRating::valueText() const
{
    if (!isInteractive() && m_own > 0)
        return QStringLiteral("我的评分%1星").arg(m_own);
    if (!isInteractive())
        return QStringLiteral("%1星").arg(m_rating, 0, 'g', 3);
    return m_choice > 0 ? QStringLiteral("%1星").arg(m_choice) : QStringLiteral("未选择");
}

void StarRating::setChoice(int choice)
{
    // The lower limit is 1, so once a star is chosen the keys cannot return to no choice.
    choice = qBound(1, choice, kStarCount);
    if (choice == m_choice)
        return;
    m_choice = choice;
    update();
    QAccessibleValueChangeEvent changed(this, m_choice);
    QAccessible::updateAccessibility(&changed);
}

// For 3.4 the first three stars are full, the fourth is partial with fraction 0.4 and the rest are
// empty. A whole rating such as 3.0 gives no partial star, since 3.0 is not above 3.
QList<StarRating::Star> StarRating::starsFor(double rating)
{
    QList<Star> stars;
    for (int i = 0; i < kStarCount; ++i) {
        if (rating >= i + 1)
            stars << Star{Fill::Full, 1.0};
        else if (rating > i)
            stars << Star{Fill::Partial, rating - i};
        else
            stars << Star{Fill::Empty, 0.0};
    }
    return stars;
}

QSize StarRating::sizeHint() const
{
    const int side = qRound(m_size);
    return {side * kStarCount, side};
}

void StarRating::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    if (hasFocus() && isInteractive() && m_choice > 0) {
        // The stars chosen from the keyboard: a bar under them (the application's
        // ring shows the focus itself).
        const qreal bar = qMax<qreal>(2, m_size / 10);
        // The bar stops 2 pixels short at both ends: three stars of size 20 give a bar from 2 to
        // 58.
        p.fillRect(QRectF(2, height() - bar, m_choice * m_size - 4, bar), FocusRing::colors().ring);
    }
    p.setFont(MaterialIcons::font(m_size));
    const QString filled = MaterialIcons::glyph(QStringLiteral("star"));
    const QString outlined = MaterialIcons::glyph(QStringLiteral("star_border"));
    const QList<Star> stars = starsFor(m_rating);
    const QSizeF box(m_size, m_size);
    for (int i = 0; i < kStarCount; ++i) {
        const QRectF cell(QPointF(i * m_size, (height() - m_size) / 2), box);
        const Star &star = stars.at(i);
        if (star.fill == Fill::Full) {
            p.setPen(UiTheme::controls().starFilled);
            p.drawText(cell, Qt::AlignCenter, filled);
            continue;
        }
        // The outline is drawn whole first; a partial star then gets the filled glyph over it,
        // clipped to its share.
        p.setPen(UiTheme::controls().starEmpty);
        p.drawText(cell, Qt::AlignCenter, outlined);
        if (star.fill == Fill::Partial) {
            const _HalfClipper clipper(star.fraction);
            // Each star keeps its last clipper and clip rectangle, so repainting an unchanged
            // rating does not compute the clip again.
            if (clipper.shouldReclip(m_clippers[i])) { // a partial star always has a fraction above 0
                m_clippers[i] = clipper;
                m_clips[i] = clipper.getClip(box);
            }
            p.save();
            // The kept clip is relative to a single star's box, so it is moved to this star's
            // cell. Without the restore below, it would also cut the stars drawn after it.
            p.setClipRect(m_clips[i].translated(cell.topLeft()));
            p.setPen(UiTheme::controls().starFilled);
            p.drawText(cell, Qt::AlignCenter, filled);
            p.restore();
        }
    }
}

void StarRating::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the row before letting go cancels the tap.
    if (!m_onTap || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // With stars of size 20, x = 45 gives index 2 and reports 3. The range check below covers a
    // widget laid out wider than its stars.
    const int index = int(std::floor(event->position().x() / m_size));
    if (index >= 0 && index < kStarCount)
        m_onTap(index + 1);
}

void StarRating::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is ignored so that arrows and Enter on the number pad work too. Other
    // modified keys go to the base class, leaving shortcuts such as Ctrl+Left to the rest of the
    // window.
    if (!isInteractive() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // Before any choice this asks for -1, which setChoice raises to 1, so the first arrow
        // press in either direction picks the first star.
        setChoice(m_choice - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        setChoice(m_choice + 1);
        return;
    case Qt::Key_Home:
        setChoice(1);
        return;
    case Qt::Key_End:
        setChoice(kStarCount);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The same report as a tap on the chosen star; nothing before a choice.
        if (m_choice > 0)
            m_onTap(m_choice);
        return;
    default:
        return QWidget::keyPressEvent(event);
    }
}

// Both focus handlers repaint because the bar under the chosen stars is drawn only while the row
// has focus.
void StarRating::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void StarRating::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
