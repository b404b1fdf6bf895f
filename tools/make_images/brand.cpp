// The brand mark, the program logo, the study pages' header band and the cat head.
#include "draw_util.h"
#include "palette.h"
#include "pictures.h"

namespace pictures {
namespace {

// The brand mark inside the square `r`: a maple leaf over an open book on a
// rounded water-blue tile.
void drawBrandMark(QPainter &p, QRectF r)
{
    // Everything below is in fractions of the width, so `r` has to be square: its height is not
    // read. In the logo's tile (12, 10, 232, 232), at(0.5, 0.36) is (128, 93.52).
    const double s = r.width();
    auto at = [&](double x, double y) { return QPointF(r.left() + x * s, r.top() + y * s); };

    QPainterPath tile;
    tile.addRoundedRect(r, 0.23 * s, 0.23 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(art::linear(r.topLeft(), r.bottomRight(), {{0, QColor(0x5A, 0x9A, 0xD2)}, {1, pal::waterDeep}}));
    p.drawPath(tile);
    p.save();
    // The glow's radius is three quarters of the tile and its centre sits near a corner, so it
    // would spill outside without the clip. The restore lifts the clip again for the book and
    // leaf.
    p.setClipPath(tile);
    art::glow(p, at(0.22, 0.12), 0.75 * s, pal::alpha(Qt::white, 0.28));
    p.restore();

    // Open book: a darker cover under two curved pages.
    auto page = [&](double side) {
        // Mirrors x about the spine at 0.5. With side 1, 0.15 stays 0.15, the left page; with side
        // -1 it becomes 0.85, the right page.
        auto pt = [&](double x, double y) { return at(0.5 + side * (x - 0.5), y); };
        QPainterPath path;
        path.moveTo(pt(0.5, 0.60));
        path.cubicTo(pt(0.41, 0.53), pt(0.26, 0.52), pt(0.15, 0.565));
        path.lineTo(pt(0.15, 0.775));
        path.cubicTo(pt(0.27, 0.735), pt(0.41, 0.745), pt(0.5, 0.815));
        path.closeSubpath();
        return path;
    };
    // One joined outline lets the cover and the page gradient treat both pages as a single shape.
    const QPainterPath pages = page(1).united(page(-1));
    p.setBrush(QColor(0x1D, 0x46, 0x70));
    // The cover is the same outline moved down, about 8 pixels at size 232. It must be drawn
    // before the pages, which leave only its lower strip in view.
    p.drawPath(pages.translated(0, 0.035 * s));
    p.setBrush(art::linear(at(0, 0.52), at(0, 0.82), {{0, pal::paper}, {1, pal::sand}}));
    p.drawPath(pages);
    // Widths scale with the mark but never go below one pixel. At the banner's size of 104 this
    // pen is about 1.25 wide; the floor would take over below a size of about 83.
    p.setPen(QPen(pal::alpha(pal::woodDark, 0.55), std::max(1.0, 0.012 * s), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(0.5, 0.605), at(0.5, 0.81));
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            // Rows at 0.615, 0.665 and 0.715. They start 0.07 from the spine and end at 0.28,
            // inside the page edge at 0.35.
            const double y = 0.615 + i * 0.05;
            QPainterPath line;
            line.moveTo(at(0.5 + side * 0.07, y + 0.01));
            line.quadTo(at(0.5 + side * 0.17, y - 0.015), at(0.5 + side * 0.28, y - 0.005));
            p.setPen(QPen(pal::alpha(pal::water, 0.35), std::max(1.0, 0.014 * s), Qt::SolidLine, Qt::RoundCap));
            p.drawPath(line);
        }

    // Maple leaf rising from the spine.
    p.setPen(Qt::NoPen);
    const QPainterPath leaf = art::mapleLeaf(at(0.5, 0.36), 0.25 * s, 0);
    p.setBrush(pal::alpha(QColor(0x10, 0x2A, 0x45), 0.25));
    // The leaf's shadow is a faint copy moved slightly down, not a blur, and has to come before
    // the leaf itself.
    p.drawPath(leaf.translated(0, 0.012 * s));
    p.setBrush(art::linear(at(0.5, 0.1), at(0.5, 0.6), {{0, pal::amber}, {1, pal::maple}}));
    p.drawPath(leaf);
    p.setPen(QPen(pal::alpha(pal::mapleDeep, 0.55), std::max(1.0, 0.01 * s), Qt::SolidLine, Qt::RoundCap));
    // The middle vein starts a little below the point given to mapleLeaf; the two side veins
    // branch from that point.
    p.drawLine(at(0.5, 0.39), at(0.5, 0.17));
    p.drawLine(at(0.5, 0.36), at(0.39, 0.27));
    p.drawLine(at(0.5, 0.36), at(0.61, 0.27));
}

} // namespace

QImage appLogo()
{
    QImage img = art::canvas({256, 256}, true);
    QPainter p(&img);
    art::setupPainter(p);
    // The tile leaves 12 pixels at the sides, 10 above and 14 below. The larger gap below suits
    // the shadow, which is moved 3 down.
    const QRectF tile(12, 10, 232, 232);
    QPainterPath outline;
    // The corner radius repeats the 0.23 used in drawBrandMark. Change both together, or the
    // shadow's corners will no longer follow the tile.
    outline.addRoundedRect(tile, 0.23 * 232, 0.23 * 232);
    art::shadow(p, outline, {0, 3}, 6, pal::alpha(QColor(0x10, 0x2A, 0x45), 0.30));
    drawBrandMark(p, tile);
    return img;
}

QImage bannerLogo()
{
    const int w = 2880, h = 160;
    QImage img = art::canvas({w, h}, false);
    QPainter p(&img);
    art::setupPainter(p);
    p.fillRect(
        img.rect(),
        art::linear({0, 0}, {double(w), 0},
                    {{0, QColor(0xDA, 0xE9, 0xF7)}, {0.45, QColor(0xEE, 0xF5, 0xFB)}, {1, QColor(0xFB, 0xF7, 0xF1)}}));
    art::glow(p, {760, 20}, 520, pal::alpha(Qt::white, 0.55));

    // Water lines that fade out well before the head image on the right.
    const QLinearGradient fade = art::linear(
        {0, 0}, {2500, 0},
        {{0, pal::alpha(pal::water, 0.10)}, {0.7, pal::alpha(pal::water, 0.06)}, {1, pal::alpha(pal::water, 0.0)}});
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    // Both waves stop at x 2500, exactly where the gradient reaches zero alpha, so no cut edge
    // shows. Move the two ends together.
    p.drawPath(art::wave(0, 2500, 132, 7, 640, 0.6, h));
    p.drawPath(art::wave(0, 2500, 142, 6, 420, 2.1, h));

    // A few drifting leaves in the middle of the band.
    struct Leaf
    {
        double x, y, size, turn, alpha;
    };
    const Leaf leaves[] = {
        {1480, 52, 22, -18, 0.16}, {1700, 104, 15, 24, 0.12}, {1960, 60, 18, 40, 0.10}, {2230, 96, 12, -30, 0.08}};
    for (const Leaf &l : leaves) {
        p.setBrush(pal::alpha(pal::maple, l.alpha));
        p.drawPath(art::mapleLeaf({l.x, l.y}, l.size, l.turn));
    }

    // 28 above and below centres the 104 pixel mark in the 160 pixel band.
    drawBrandMark(p, QRectF(56, 28, 104, 104));

    QFont name = art::brandFont(58, QFont::Bold);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(name);
    p.setPen(pal::ink);
    const QRectF nameBox(190, 0, 400, h);
    QRectF used;
    // `used` receives the rectangle the text really took up. The divider and tagline are placed
    // from it and so follow the width of whichever font is found: a name ending at 440 puts the
    // divider at 470 and the tagline at 500.
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("澄枫教育"), &used);

    const double divider = used.right() + 30;
    p.setPen(QPen(pal::alpha(pal::inkSoft, 0.35), 2));
    p.drawLine(QPointF(divider, 56), QPointF(divider, 104));

    QFont tag = art::brandFont(28, QFont::Normal);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(tag);
    p.setPen(pal::inkSoft);
    p.drawText(QRectF(divider + 30, 0, 600, h), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("面试备考 · 在线学习"));

    p.setPen(QPen(pal::alpha(pal::water, 0.18), 2));
    // A 2 pixel pen centred on h - 1 covers 158 to 160, so the whole line stays inside the
    // picture.
    p.drawLine(QPointF(0, h - 1), QPointF(w, h - 1));
    return img;
}

QImage catHead()
{
    // Painted from back to front on a filled square: shoulders, ears, head, then the face. Later
    // shapes hide the joins of earlier ones, so the order matters.
    QImage img = art::canvas({128, 128}, false);
    QPainter p(&img);
    art::setupPainter(p);
    QRadialGradient bg(QPointF(64, 56), 90);
    bg.setColorAt(0, pal::frost);
    bg.setColorAt(1, pal::mist);
    p.fillRect(img.rect(), bg);

    const QColor fur(0xF4, 0xB2, 0x6A), furDark(0xD9, 0x8A, 0x45), line(0x6B, 0x4A, 0x3A);
    p.setPen(QPen(furDark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Shoulders, then ears behind the head.
    p.setBrush(fur);
    // Only the top of this ellipse is in the picture: it spans 108 to 160, and the image ends at
    // 128. Its top touches the chin, which is also at 108.
    p.drawEllipse(QPointF(64, 134), 44, 26);
    for (double side : {-1.0, 1.0}) {
        // Mirrors about the middle line: 28 stays 28 for side 1 and becomes 100 for side -1.
        auto x = [&](double v) { return 64 + side * (v - 64); };
        QPainterPath ear;
        ear.moveTo(x(28), 60);
        ear.quadTo(x(26), 30, x(35), 19);
        ear.quadTo(x(48), 26, x(60), 40);
        ear.closeSubpath();
        p.setBrush(fur);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(x(33), 52);
        inner.quadTo(x(32), 34, x(37), 27);
        inner.quadTo(x(46), 32, x(52), 40);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(pal::rose);
        p.drawPath(inner);
        // Brings the outline back after the borderless inner ear, for the second ear and for the
        // head.
        p.setPen(QPen(furDark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    p.setBrush(art::linear({0, 36}, {0, 108}, {{0, QColor(0xF7, 0xC0, 0x80)}, {1, fur}}));
    // The ears' lower corners, such as (28, 60) and (60, 40), lie inside this ellipse, so it
    // covers their closing edges.
    p.drawEllipse(QPointF(64, 73), 42, 35);

    p.setPen(Qt::NoPen);
    p.setBrush(furDark);
    // The first pair fixes the element type for the other two. A quadratic curve goes only halfway
    // to its control point: length 12 puts the control at 53.4 and the stripe's end at 46.2.
    for (auto [x, len] : {std::pair{56.0, 9.0}, {64.0, 12.0}, {72.0, 9.0}}) {
        QPainterPath stripe;
        stripe.moveTo(x - 2.2, 39);
        stripe.quadTo(x, 39 + len * 1.2, x + 2.2, 39);
        stripe.closeSubpath();
        p.drawPath(stripe);
    }

    p.setBrush(pal::alpha(pal::rose, 0.55));
    p.drawEllipse(QPointF(38, 86), 7, 5);
    p.drawEllipse(QPointF(90, 86), 7, 5);
    p.setBrush(QColor(0xFF, 0xF3, 0xE2));
    // The two muzzle ellipses overlap and have no outline, so they read as one shape.
    p.drawEllipse(QPointF(57, 88), 10, 8);
    p.drawEllipse(QPointF(71, 88), 10, 8);

    for (double x : {48.0, 80.0}) {
        p.setBrush(QColor(0x3A, 0x2C, 0x28));
        p.drawEllipse(QPointF(x, 70), 5.8, 7.2);
        p.setBrush(Qt::white);
        // The highlight moves right in both eyes instead of being mirrored, as if from a single
        // light.
        p.drawEllipse(QPointF(x + 1.8, 67), 2.2, 2.2);
    }

    QPainterPath nose;
    nose.moveTo(59.5, 80);
    nose.lineTo(68.5, 80);
    nose.quadTo(64, 87, 64, 86);
    nose.closeSubpath();
    p.setBrush(QColor(0xE5, 0x82, 0x86));
    p.setPen(QPen(QColor(0xE5, 0x82, 0x86), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(nose);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    mouth.moveTo(64, 85);
    mouth.lineTo(64, 88);
    // A second subpath, so the short line under the nose is not joined to the left end of the
    // smile.
    mouth.moveTo(57.5, 89.5);
    mouth.quadTo(61, 93, 64, 88);
    mouth.quadTo(67, 93, 70.5, 89.5);
    p.drawPath(mouth);

    p.setPen(QPen(pal::alpha(line, 0.55), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            const double y = 86 + 4 * i;
            // The inner ends are 4 apart, but the outer ends lie at 81, 90 and 99, which spreads
            // the whiskers like a fan.
            p.drawLine(QPointF(64 + side * 16, y), QPointF(64 + side * 40, y - 5 + 5 * i));
        }
    return img;
}

} // namespace pictures
