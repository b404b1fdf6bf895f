#include "star_rating.h"

#include "theme/ui_theme.h"
#include "toolkit/icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

StarRating::StarRating(double rating, double size, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent), m_rating(rating), m_size(size), m_clippers(kStarCount), m_clips(kStarCount)
{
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
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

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
    p.setRenderHint(QPainter::TextAntialiasing);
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
        p.setPen(UiTheme::controls().starEmpty);
        p.drawText(cell, Qt::AlignCenter, outlined);
        if (star.fill == Fill::Partial) {
            const _HalfClipper clipper(star.fraction);
            if (clipper.shouldReclip(m_clippers[i])) { // a partial star always has a fraction above 0
                m_clippers[i] = clipper;
                m_clips[i] = clipper.getClip(box);
            }
            p.save();
            p.setClipRect(m_clips[i].translated(cell.topLeft()));
            p.setPen(UiTheme::controls().starFilled);
            p.drawText(cell, Qt::AlignCenter, filled);
            p.restore();
        }
    }
}

void StarRating::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_onTap || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const int index = int(std::floor(event->position().x() / m_size));
    if (index >= 0 && index < kStarCount)
        m_onTap(index + 1);
}
