/*
 * Draws four illustrations with a QPainter supplied by the caller. Each scene uses fixed
 * coordinates gathered around x 400 and does not scale itself to the target, so the caller's
 * painter has to suit them. Shapes go down from back to front, and a shape's shadow is drawn
 * before its fill. Rotated or clipped parts sit between save and restore, but pen and brush are
 * left changed when a scene returns, so code that draws afterwards must set its own.
 */
#include "card_scenes.h"

#include "draw_util.h"
#include "palette.h"

#include <QTransform>

namespace scenes {
namespace {

// The common shadow tint, used at alphas from 0.12 to 0.16. The heart's shadow has a colour of its
// own.
const QColor shade{0x1E, 0x33, 0x4A};

// Draws a soft patch under an object by giving art::shadow an ellipse with no offset and never
// filling it. Call it first, so that the object covers its middle.
void groundShadow(QPainter &p, QPointF centre, double rx, double ry)
{
    QPainterPath ellipse;
    ellipse.addEllipse(centre, rx, ry);
    art::shadow(p, ellipse, {0, 0}, 12, pal::alpha(shade, 0.16));
}

QPen roundPen(QColor c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

void interviewDesk(QPainter &p)
{
    groundShadow(p, {392, 470}, 140, 14);

    // Desk: top surface, front panel and its lower shadow line.
    QPainterPath top;
    // The top narrows towards the back, from 230 wide to 194. Its front corners, 282 and 512 at y
    // 404, are also the panel's upper corners and must move with them.
    top.moveTo(300, 378);
    top.lineTo(494, 378);
    top.lineTo(512, 404);
    top.lineTo(282, 404);
    top.closeSubpath();
    QPainterPath front;
    front.addRoundedRect(QRectF(282, 404, 230, 58), 6, 6);
    // One shadow for both parts joined; separate ones would let the top cast a shadow on the
    // panel.
    art::shadow(p, front.united(top), {0, 8}, 10, pal::alpha(shade, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({0, 404}, {0, 462}, {{0, pal::wood}, {1, pal::woodDark}}));
    p.drawPath(front);
    p.setBrush(art::linear({0, 378}, {0, 404}, {{0, QColor(0xF3, 0xDC, 0xBD)}, {1, pal::wood}}));
    p.drawPath(top);
    p.setBrush(pal::alpha(Qt::white, 0.35));
    p.drawRect(QRectF(300, 404, 194, 3));

    // Name plate on the desk.
    QPainterPath plate;
    // The foot of the plate at y 392 lies within the desk top, which runs from 378 to 404, so the
    // plate appears to stand on it.
    plate.moveTo(318, 392);
    plate.lineTo(324, 360);
    plate.lineTo(384, 360);
    plate.lineTo(390, 392);
    plate.closeSubpath();
    p.setBrush(pal::paper);
    p.setPen(roundPen(pal::alpha(pal::woodDark, 0.45), 1.5));
    p.drawPath(plate);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::coral);
    p.drawRoundedRect(QRectF(332, 372, 44, 6), 3, 3);

    // Desk microphone: base, gooseneck and head.
    p.setBrush(art::linear({0, 380}, {0, 396}, {{0, QColor(0x55, 0x66, 0x7A)}, {1, pal::slate}}));
    p.drawEllipse(QPointF(444, 388), 30, 9);
    p.setBrush(QColor(0xF2, 0x6B, 0x5B));
    p.drawEllipse(QPointF(462, 388), 3, 2.2);
    QPainterPath neck;
    neck.moveTo(444, 386);
    // The neck ends just inside the lower end of the tilted head, which is drawn later and hides
    // the joint. Moving either one means adjusting the other.
    neck.cubicTo(446, 340, 436, 300, 412, 268);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(pal::slate, 7));
    p.drawPath(neck);
    p.setPen(roundPen(QColor(0x6B, 0x7B, 0x8E), 2));
    // A thin highlight along the same curve: 1.5 to the left and 2 wide, it stays within the 7
    // wide neck.
    p.drawPath(neck.translated(-1.5, 0));

    p.save();
    // The head is drawn upright around its own origin, and the negative angle leans its top to the
    // left. The restore further down is needed because the bubble uses scene coordinates again.
    p.translate(398, 248);
    p.rotate(-38);
    QPainterPath head;
    head.addRoundedRect(QRectF(-22, -38, 44, 66), 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({-22, 0}, {22, 0},
                           {{0, QColor(0x6E, 0x80, 0x96)}, {0.45, QColor(0x8E, 0x9E, 0xB2)}, {1, pal::slate}}));
    p.drawPath(head);
    p.setPen(roundPen(pal::alpha(Qt::white, 0.35), 2));
    for (double y = -24; y <= 10; y += 8)
        p.drawLine(QPointF(-13, y), QPointF(13, y));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::coral);
    // The ring is 46 wide against the head's 44, so it stands out by 1 on each side.
    p.drawRoundedRect(QRectF(-23, 18, 46, 8), 4, 4);
    p.restore();

    // Speech bubble with three dots.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(400, 168, 96, 58), 20, 20);
    QPainterPath tail;
    // The tail's upper corners, at y 220 and 224, lie inside the bubble, whose bottom is at 226.
    // That overlap lets the union form one outline with no seam.
    tail.moveTo(420, 220);
    tail.lineTo(410, 244);
    tail.lineTo(440, 224);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    art::shadow(p, bubble, {0, 5}, 8, pal::alpha(shade, 0.12));
    p.setBrush(Qt::white);
    p.drawPath(bubble);
    p.setBrush(pal::coral);
    // Centres at 426, 448 and 470, so the middle dot is at the centre of the 96 wide bubble.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(426 + 22 * i, 197), 6, 6);
}

void openBook(QPainter &p)
{
    groundShadow(p, {401, 452}, 128, 14);
    const double spine = 401;

    auto page = [&](double side, double lift) {
        // `side` mirrors the page about the spine. `lift` is subtracted from y, so a negative lift
        // moves the page down.
        auto pt = [&](double dx, double y) { return QPointF(spine + side * dx, y - lift); };
        QPainterPath path;
        path.moveTo(pt(0, 318));
        path.cubicTo(pt(30, 296), pt(72, 290), pt(104, 298));
        path.lineTo(pt(104, 410));
        path.cubicTo(pt(72, 402), pt(30, 408), pt(0, 428));
        path.closeSubpath();
        return path;
    };

    // Cover, then a few page edges, then the top pages.
    QPainterPath cover;
    // The halves meet along the spine and are joined, so the cover casts one shadow. They reach
    // 112 from the spine and the pages 104, leaving a border of 8.
    for (double side : {-1.0, 1.0}) {
        QPainterPath c;
        c.moveTo(spine, 330);
        c.lineTo(spine + side * 112, 306);
        c.lineTo(spine + side * 112, 424);
        c.lineTo(spine, 444);
        c.closeSubpath();
        cover = cover.united(c);
    }
    art::shadow(p, cover, {0, 6}, 10, pal::alpha(shade, 0.16));
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({0, 306}, {0, 444}, {{0, pal::water}, {1, pal::waterDeep}}));
    p.drawPath(cover);
    // Lifts of -8, -4 and 0, lowest first: each sheet leaves a strip 4 high of the one beneath it,
    // which gives the block its thickness. Reversing the order would hide the top page.
    for (double side : {-1.0, 1.0}) {
        p.setBrush(pal::sand);
        p.drawPath(page(side, -8));
        p.setBrush(QColor(0xF8, 0xF0, 0xE4));
        p.drawPath(page(side, -4));
        // The gradient runs outwards from the spine on either side, so both pages are darkest at
        // the fold.
        p.setBrush(art::linear({spine, 0}, {spine + side * 104, 0},
                               {{0, QColor(0xF2, 0xEA, 0xDD)}, {0.25, pal::paper}, {1, Qt::white}}));
        p.drawPath(page(side, 0));
    }

    // Lines of text on both pages.
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 6; ++i) {
            const double y = 322 + 15 * i;
            // The last row is tested first because 5 is odd and would otherwise get 70. The
            // lengths are 78, 70, 78, 70, 78 and 46.
            const double len = (i == 5) ? 46 : (i % 2 ? 70 : 78);
            QPainterPath line;
            // The slope eases down the page: the first row starts 8 below its outer end, the last
            // one 5.
            line.moveTo(spine + side * 16, y + 8 - i * 0.6);
            line.quadTo(spine + side * (16 + len / 2), y - 2, spine + side * (16 + len), y);
            p.setBrush(Qt::NoBrush);
            // The first row is bluer and stronger than the rest, like a heading.
            p.setPen(roundPen(pal::alpha(i == 0 ? pal::water : pal::inkSoft, i == 0 ? 0.55 : 0.28), 4));
            p.drawPath(line);
        }

    // Ribbon bookmark hanging from the spine.
    QPainterPath ribbon;
    ribbon.moveTo(spine + 4, 424);
    ribbon.lineTo(spine + 16, 424);
    ribbon.lineTo(spine + 18, 470);
    // This point is higher than the two beside it, which cuts the notch in the ribbon's end.
    ribbon.lineTo(spine + 11, 462);
    ribbon.lineTo(spine + 4, 472);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal::maple);
    p.drawPath(ribbon);

    // A maple leaf drifting above the book.
    const QPainterPath leaf = art::mapleLeaf({436, 226}, 36, 16);
    art::shadow(p, leaf, {0, 5}, 6, pal::alpha(shade, 0.12));
    p.setBrush(art::linear({408, 190}, {458, 260}, {{0, pal::amber}, {1, pal::maple}}));
    p.drawPath(leaf);
}

void questionBooklet(QPainter &p)
{
    groundShadow(p, {404, 462}, 116, 14);

    p.save();
    // From here to the restore the booklet is drawn in its own coordinates around the origin, then
    // turned 6 degrees and shrunk a little as a whole.
    p.translate(404, 334);
    p.rotate(6);
    p.scale(0.94, 0.94);
    const QRectF sheet(-86, -112, 172, 226);
    QPainterPath body;
    body.addRoundedRect(sheet, 12, 12);
    QTransform t = p.transform();
    // art::shadow is given the outline already mapped through the painter's transform, while the
    // drawPath calls below take local coordinates. Keep the mapping for any shadow added inside a
    // rotated block.
    art::shadow(p, t.map(body), {0, 8}, 10, pal::alpha(shade, 0.16));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::waterDeep);
    // A blue sheet, moved left and down, shows behind the white one as the back cover.
    p.drawRoundedRect(sheet.translated(-6, 4), 12, 12);
    p.setBrush(Qt::white);
    p.drawPath(body);

    // Header band with a question mark badge.
    QPainterPath band;
    band.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 44), 12, 12);
    QPainterPath bandFoot;
    // Fills the lower half of the band, so only its top corners stay round and its foot meets the
    // sheet in a straight line.
    bandFoot.addRect(QRectF(sheet.left(), sheet.top() + 22, sheet.width(), 22));
    band = band.united(bandFoot);
    p.setBrush(art::linear({sheet.left(), 0}, {sheet.right(), 0}, {{0, pal::water}, {1, QColor(0x5A, 0x9A, 0xD2)}}));
    p.drawPath(band);
    p.setBrush(pal::alpha(Qt::white, 0.9));
    p.drawEllipse(QPointF(sheet.left() + 26, sheet.top() + 22), 12, 12);
    p.setPen(roundPen(pal::water, 3.5));
    QPainterPath q;
    q.moveTo(sheet.left() + 21.5, sheet.top() + 18.5);
    q.cubicTo(sheet.left() + 21.5, sheet.top() + 12, sheet.left() + 31, sheet.top() + 12, sheet.left() + 30.5,
              sheet.top() + 18.5);
    q.quadTo(sheet.left() + 30, sheet.top() + 22, sheet.left() + 26, sheet.top() + 24);
    q.lineTo(sheet.left() + 26, sheet.top() + 26);
    p.setBrush(Qt::NoBrush);
    p.drawPath(q);
    // With a round cap, a single point comes out as a dot as wide as the pen.
    p.drawPoint(QPointF(sheet.left() + 26, sheet.top() + 31));
    p.setPen(roundPen(pal::alpha(Qt::white, 0.85), 5));
    p.drawLine(QPointF(sheet.left() + 50, sheet.top() + 22), QPointF(sheet.left() + 120, sheet.top() + 22));

    // Three questions: two ticked, one still open.
    for (int i = 0; i < 3; ++i) {
        // Row centres at -38, 12 and 62 in the booklet's coordinates.
        const double y = sheet.top() + 74 + 50 * i;
        const QRectF box(sheet.left() + 18, y - 13, 26, 26);
        const bool ticked = i < 2;
        p.setPen(roundPen(ticked ? pal::sage : pal::alpha(pal::inkSoft, 0.45), 2.5));
        p.setBrush(ticked ? pal::alpha(pal::sage, 0.18) : Qt::white);
        p.drawRoundedRect(box, 6, 6);
        if (ticked) {
            QPainterPath tick;
            tick.moveTo(box.left() + 5, box.center().y() + 1);
            tick.lineTo(box.left() + 11, box.bottom() - 6);
            // The tick ends 4 beyond the box's corner on purpose, so it is drawn after the box.
            tick.lineTo(box.right() + 4, box.top() - 4);
            p.setPen(roundPen(QColor(0x4C, 0x9E, 0x82), 4.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        p.setPen(roundPen(pal::alpha(pal::inkSoft, 0.30), 5));
        p.drawLine(QPointF(box.right() + 14, y - 5), QPointF(sheet.right() - 18, y - 5));
        p.drawLine(QPointF(box.right() + 14, y + 8), QPointF(sheet.right() - 52, y + 8));
    }
    p.restore();

    // A pencil leaning on the booklet.
    p.save();
    p.translate(466, 402);
    // The pencil is laid out along the x axis with its tip at positive x; the turn points the tip
    // up and to the right.
    p.rotate(-58);
    const double len = 150, w = 20;
    QPainterPath pencil;
    pencil.addRoundedRect(QRectF(-len / 2, -w / 2, len, w), 4, 4);
    art::shadow(p, p.transform().map(pencil), {4, 6}, 6, pal::alpha(shade, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear({0, -w / 2}, {0, w / 2},
                           {{0, QColor(0xF7, 0xC9, 0x78)}, {0.5, pal::amber}, {1, QColor(0xD9, 0x96, 0x3C)}}));
    // The barrel starts at -49, the metal band covers -61 to -47 and the eraser -75 to -59. Each
    // overlaps its neighbour by 2, which prevents gaps, and the later part covers the join.
    p.drawRect(QRectF(-len / 2 + 26, -w / 2, len - 26, w));
    p.setBrush(QColor(0xB9, 0xC3, 0xCE));
    p.drawRect(QRectF(-len / 2 + 14, -w / 2, 14, w));
    p.setBrush(pal::rose);
    p.drawRoundedRect(QRectF(-len / 2, -w / 2, 16, w), 5, 5);
    QPainterPath tip;
    tip.moveTo(len / 2, -w / 2);
    tip.lineTo(len / 2 + 30, 0);
    tip.lineTo(len / 2, w / 2);
    tip.closeSubpath();
    p.setBrush(QColor(0xF1, 0xD9, 0xB5));
    p.drawPath(tip);
    QPainterPath lead;
    // The lead starts 10 before the point, where the 30 long cone is about 3.3 to each side, so
    // 3.4 meets its edges.
    lead.moveTo(len / 2 + 20, -3.4);
    lead.lineTo(len / 2 + 30, 0);
    lead.lineTo(len / 2 + 20, 3.4);
    lead.closeSubpath();
    p.setBrush(pal::slate);
    p.drawPath(lead);
    p.restore();
}

void mindAndHeart(QPainter &p)
{
    // Calm ripples around the head.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The rings have radii 118, 148 and 178 and alphas 0.16, 0.12 and 0.08, fading outwards.
        // The head is drawn over them later.
        p.setPen(QPen(pal::alpha(pal::lavenderDeep, 0.16 - 0.04 * i), 3));
        p.drawEllipse(QPointF(404, 320), 118 + 30 * i, 118 + 30 * i);
    }

    // A head in profile, facing the text on the left.
    const double W = 190, ox = 308, oy = 200;
    // Both axes use W as their unit, which keeps the proportions when the head is resized. The
    // heart's centre, at(0.56, 0.43), is (414.4, 281.7).
    auto at = [&](double u, double v) { return QPointF(ox + u * W, oy + v * W); };
    QPainterPath head;
    // The outline starts at the lower right, climbs the back of the neck, goes over the crown and
    // comes down the face, where u is smallest. Closing it gives the flat lower edge at v 1.72.
    head.moveTo(at(1.25, 1.72));
    head.cubicTo(at(1.22, 1.48), at(1.02, 1.40), at(0.84, 1.34));
    head.cubicTo(at(0.80, 1.12), at(0.78, 0.98), at(0.84, 0.86));
    head.cubicTo(at(0.96, 0.70), at(1.02, 0.45), at(0.94, 0.30));
    head.cubicTo(at(0.84, 0.08), at(0.62, -0.02), at(0.45, 0.0));
    head.cubicTo(at(0.28, 0.02), at(0.15, 0.14), at(0.13, 0.32));
    head.cubicTo(at(0.12, 0.40), at(0.15, 0.45), at(0.12, 0.50));
    head.quadTo(at(0.06, 0.60), at(0.04, 0.65));
    head.quadTo(at(0.05, 0.70), at(0.12, 0.71));
    head.lineTo(at(0.115, 0.76));
    head.quadTo(at(0.08, 0.79), at(0.12, 0.81));
    head.quadTo(at(0.10, 0.86), at(0.14, 0.90));
    head.quadTo(at(0.18, 0.97), at(0.30, 0.96));
    head.cubicTo(at(0.36, 0.98), at(0.34, 1.15), at(0.34, 1.30));
    head.cubicTo(at(0.16, 1.36), at(0.04, 1.46), at(0.02, 1.72));
    head.closeSubpath();
    art::shadow(p, head, {0, 8}, 12, pal::alpha(shade, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear(at(0.2, 0), at(0.9, 1.3), {{0, QColor(0xCF, 0xC2, 0xEE)}, {1, pal::lavenderDeep}}));
    p.drawPath(head);

    // A soft glow where the thoughts are, and the heart in it.
    p.save();
    // The glow's radius of 90 reaches past the crown, so it is clipped to the head. The sprout
    // stands outside the head and needs the clip gone.
    p.setClipPath(head);
    art::glow(p, at(0.55, 0.42), 90, pal::alpha(Qt::white, 0.55));
    p.restore();
    const QPainterPath h = art::heart(at(0.56, 0.43), 84);
    art::shadow(p, h, {0, 4}, 6, pal::alpha(QColor(0x7A, 0x3E, 0x6A), 0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(
        art::linear(at(0.4, 0.25), at(0.7, 0.65), {{0, QColor(0xF7, 0xB8, 0xC6)}, {1, QColor(0xE5, 0x73, 0x92)}}));
    p.drawPath(h);
    p.setBrush(pal::alpha(Qt::white, 0.6));
    p.drawEllipse(at(0.47, 0.36), 7, 5);

    // A small sprout on the crown: growth.
    p.setPen(roundPen(QColor(0x5E, 0xA4, 0x88), 4));
    p.setBrush(Qt::NoBrush);
    QPainterPath stalk;
    // The stalk starts on the crown, at v 0, and the leaves join it just below its tip.
    stalk.moveTo(at(0.55, 0.0));
    stalk.quadTo(at(0.55, -0.08), at(0.58, -0.14));
    p.drawPath(stalk);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::sage);
    for (double side : {-1.0, 1.0}) {
        QPainterPath leaf;
        const QPointF base = at(0.575, -0.12);
        leaf.moveTo(base);
        leaf.quadTo(base + QPointF(side * 10, -26), base + QPointF(side * 34, -22));
        leaf.quadTo(base + QPointF(side * 26, 0), base);
        p.drawPath(leaf);
    }

    p.setBrush(pal::alpha(pal::lavenderDeep, 0.5));
    // The sparkles use scene coordinates rather than at(), so they stay put if the head is moved
    // or resized.
    p.drawPath(art::sparkle({330, 236}, 9));
    p.drawPath(art::sparkle({492, 300}, 7));
}

} // namespace scenes
