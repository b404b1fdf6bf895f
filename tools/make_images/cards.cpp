// The four landing cards: a shared light frame, each with its own tint and scene.
#include "card_scenes.h"
#include "draw_util.h"
#include "palette.h"
#include "pictures.h"

namespace pictures {
namespace {

struct CardTone
{
    QColor top, bottom, glow, sparkle;
};

using Scene = void (*)(QPainter &);

QImage card(const CardTone &tone, Scene scene)
{
    const double s = 520;
    QImage img = art::canvas({520, 520}, false);
    QPainter p(&img);
    art::setupPainter(p);
    p.fillRect(img.rect(), art::linear({0, 0}, {s, s}, {{0, tone.top}, {1, tone.bottom}}));

    // Light pools: a large one behind the scene, a small one in the top-right corner.
    art::glow(p, {392, 330}, 230, pal::alpha(tone.glow, 0.75));
    art::glow(p, {500, 40}, 150, pal::alpha(tone.glow, 0.45));

    // A calm wave along the bottom edge.
    p.setPen(Qt::NoPen);
    p.setBrush(pal::alpha(tone.glow, 0.45));
    p.drawPath(art::wave(0, s, 488, 7, 380, 0.8, s));

    p.setBrush(pal::alpha(tone.sparkle, 0.55));
    p.drawPath(art::sparkle({468, 150}, 11));
    p.drawPath(art::sparkle({300, 120}, 7));
    p.setBrush(pal::alpha(tone.sparkle, 0.35));
    p.drawEllipse(QPointF(492, 226), 5, 5);
    p.drawEllipse(QPointF(352, 78), 4, 4);

    scene(p);
    return img;
}

} // namespace

QImage examCard()
{
    return card({QColor(0xFF, 0xFA, 0xF6), QColor(0xFB, 0xE6, 0xDD), QColor(0xFF, 0xFF, 0xFF), pal::coral},
                scenes::interviewDesk);
}

QImage lectureCard()
{
    return card({QColor(0xF7, 0xFB, 0xFF), QColor(0xDF, 0xEC, 0xF9), QColor(0xFF, 0xFF, 0xFF), pal::water},
                scenes::openBook);
}

QImage noteCard()
{
    return card({QColor(0xF6, 0xFB, 0xFC), QColor(0xDC, 0xEE, 0xF2), QColor(0xFF, 0xFF, 0xFF), pal::sage},
                scenes::questionBooklet);
}

QImage psychologyCard()
{
    return card({QColor(0xFC, 0xF9, 0xFF), QColor(0xEC, 0xE3, 0xF8), QColor(0xFF, 0xFF, 0xFF), pal::lavenderDeep},
                scenes::mindAndHeart);
}

} // namespace pictures
