// The interview page's small pictures: the waiting illustration and the question icon.
#include "draw_util.h"
#include "palette.h"
#include "pictures.h"

namespace pictures {

// Painted back to front with fixed coordinates on a 380x380 canvas: pool, ground shadow,
// clipboard, hourglass, then the small accents. Each step covers what lies under it, so moving one
// changes what is hidden.
QImage noQuestions()
{
    QImage img = art::canvas({380, 380}, false);
    QPainter p(&img);
    art::setupPainter(p);
    QRadialGradient pool(QPointF(190, 200), 158);
    // The gradient's radius equals the ellipse's, so the last stop, white, falls exactly on the
    // rim and the pool has no hard edge.
    pool.setColorAt(0, pal::mist);
    pool.setColorAt(0.8, pal::frost);
    pool.setColorAt(1, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(pool);
    p.drawEllipse(QPointF(190, 200), 158, 158);

    const QColor shade(0x1E, 0x33, 0x4A);
    QPainterPath ground;
    ground.addEllipse(QPointF(200, 322), 104, 10);
    art::shadow(p, ground, {0, 0}, 10, pal::alpha(shade, 0.14));

    // An empty clipboard.
    QPainterPath board;
    board.addRoundedRect(QRectF(112, 92, 150, 214), 16, 16);
    art::shadow(p, board, {0, 7}, 10, pal::alpha(shade, 0.18));
    p.setBrush(art::linear({112, 92}, {262, 306}, {{0, QColor(0xE6, 0xCB, 0xA6)}, {1, pal::woodDark}}));
    p.drawPath(board);
    p.setBrush(Qt::white);
    // The sheet keeps a margin of 14 to the board at the left, right and bottom; the wider gap
    // above leaves room for the clip.
    p.drawRoundedRect(QRectF(126, 118, 122, 174), 6, 6);
    p.setPen(QPen(pal::alpha(pal::inkSoft, 0.22), 4, Qt::DashLine, Qt::RoundCap));
    // Rows fall at y 150, 178, 206, 234 and 262, inside the sheet that ends at 292; the last one
    // stops at x 196 instead of 232.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(142, 150 + 28 * i), QPointF(i == 4 ? 196 : 232, 150 + 28 * i));
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({0, 78}, {0, 112}, {{0, QColor(0x5A, 0x9A, 0xD2)}, {1, pal::waterDeep}}));
    p.drawRoundedRect(QRectF(152, 80, 70, 30), 9, 9);
    p.setBrush(pal::mist);
    p.drawEllipse(QPointF(187, 88), 6, 6);

    // An hourglass beside it, its sand half run through.
    const QPointF hg(272, 262);
    QPainterPath glass;
    // The outline runs clockwise from the top left, as offsets from the neck's centre hg: 26 to
    // each side at the ends, 5 at the neck.
    glass.moveTo(hg + QPointF(-26, -40));
    glass.lineTo(hg + QPointF(26, -40));
    glass.cubicTo(hg + QPointF(26, -14), hg + QPointF(5, -8), hg + QPointF(5, 0));
    glass.cubicTo(hg + QPointF(5, 8), hg + QPointF(26, 14), hg + QPointF(26, 40));
    glass.lineTo(hg + QPointF(-26, 40));
    glass.cubicTo(hg + QPointF(-26, 14), hg + QPointF(-5, 8), hg + QPointF(-5, 0));
    glass.cubicTo(hg + QPointF(-5, -8), hg + QPointF(-26, -14), hg + QPointF(-26, -40));
    glass.closeSubpath();
    p.setBrush(pal::alpha(Qt::white, 0.85));
    p.drawPath(glass);
    p.save();
    // The pile is drawn out to 30 sideways and 42 down, past the glass's 26 and 40, and the clip
    // trims it to the curved wall. The restore below drops the clip, or the outline and end caps
    // would be cut too.
    p.setClipPath(glass);
    p.setBrush(pal::amber);
    QPainterPath top;
    top.moveTo(hg + QPointF(-22, -22));
    top.quadTo(hg + QPointF(0, -27), hg + QPointF(22, -22));
    top.lineTo(hg + QPointF(0, 0));
    top.closeSubpath();
    p.drawPath(top);
    QPainterPath pile;
    pile.moveTo(hg + QPointF(-30, 42));
    // A quadratic curve only goes halfway to its control point: between 42 and 8 the peak lies at
    // 25, just where the falling grains, drawn to 26, end.
    pile.quadTo(hg + QPointF(0, 8), hg + QPointF(30, 42));
    pile.closeSubpath();
    p.drawPath(pile);
    p.restore();
    p.setPen(QPen(pal::amber, 2.2, Qt::DotLine, Qt::RoundCap));
    p.drawLine(hg + QPointF(0, 2), hg + QPointF(0, 26));
    p.setPen(QPen(pal::water, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::waterDeep);
    p.drawRoundedRect(QRectF(hg.x() - 34, hg.y() - 50, 68, 11), 5, 5);
    p.drawRoundedRect(QRectF(hg.x() - 34, hg.y() + 39, 68, 11), 5, 5);

    p.setBrush(pal::alpha(pal::sky, 0.9));
    p.drawPath(art::sparkle({88, 128}, 10));
    p.drawPath(art::sparkle({300, 110}, 7));
    p.setBrush(pal::alpha(pal::amber, 0.7));
    p.drawEllipse(QPointF(92, 246), 4, 4);
    p.drawEllipse(QPointF(318, 168), 3, 3);
    return img;
}

QImage questionIcon()
{
    QImage img = art::canvas({48, 48}, true);
    QPainter p(&img);
    art::setupPainter(p);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 3, 42, 35), 11, 11);
    QPainterPath tail;
    tail.moveTo(10, 34);
    tail.lineTo(8, 45);
    tail.lineTo(21, 36);
    tail.closeSubpath();
    // The tail overlaps the bubble, and a path fills by the odd-even rule by default, so merely
    // adding it would leave a hole there; uniting them gives one solid outline.
    bubble = bubble.united(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({0, 3}, {0, 45}, {{0, QColor(0x5A, 0x9A, 0xD2)}, {1, pal::water}}));
    p.drawPath(bubble);
    p.setFont(art::brandFont(28, QFont::Bold));
    p.setPen(Qt::white);
    // The text box is centred at y 19.5 and the bubble at 20.5, which lifts the glyph by one
    // pixel.
    p.drawText(QRectF(3, 1, 42, 37), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}

} // namespace pictures
