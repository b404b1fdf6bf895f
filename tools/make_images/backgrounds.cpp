// Page backgrounds: one family of soft gradients with light pools, rings, waves
// and a few drifting leaves. The interview, lecture and question-book pages put
// white and pale-yellow labels straight on their backgrounds, so those are a calm
// mid blue; the psychology page puts dark and grey text on its own, so it is light.
#include "draw_util.h"
#include "palette.h"
#include "pictures.h"

#include <cstdio>

namespace pictures {
namespace {

// Backgrounds are reduced to 256 colours when at most 1 pixel in 1000 moves by
// more than 3 of 255 in some channel (antialiased edges of the ornaments, in
// practice): it nearly halves the file.
constexpr int kPaletteTolerance = 3;
constexpr double kPaletteFarOffShare = 0.001;

struct PageTone
{
    QPointF gradientFrom, gradientTo; // in fractions of the picture
    QColor from, to;
    QColor light;    // light pools
    QColor warm;     // one warm pool for life
    QColor ornament; // rings and leaves
    QColor waveNear, waveFar;
    double decoration; // overall strength of the ornaments
};

QImage page(QSize size, const PageTone &t)
{
    const double w = size.width(), h = size.height();
    QImage img = art::canvas(size, false);
    QPainter p(&img);
    art::setupPainter(p);
    p.fillRect(img.rect(),
               art::linear({t.gradientFrom.x() * w, t.gradientFrom.y() * h},
                           {t.gradientTo.x() * w, t.gradientTo.y() * h}, {{0, t.from}, {1, t.to}}));
    const double k = t.decoration;
    art::glow(p, {0.12 * w, 0.05 * h}, 0.45 * w, pal::alpha(t.light, 0.22 * k));
    art::glow(p, {0.06 * w, 0.98 * h}, 0.30 * w, pal::alpha(t.warm, 0.14 * k));
    art::glow(p, {0.84 * w, 0.70 * h}, 0.30 * w, pal::alpha(t.light, 0.10 * k));
    art::glow(p, {0.32 * w, 0.60 * h}, 0.16 * w, pal::alpha(t.light, 0.10 * k));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::alpha(t.ornament, 0.09 * k), 1.5));
    p.drawEllipse(QPointF(0.70 * w, 0.18 * h), 0.16 * w, 0.16 * w);
    p.setPen(QPen(pal::alpha(t.ornament, 0.06 * k), 1.5));
    p.drawEllipse(QPointF(0.74 * w, 0.22 * h), 0.22 * w, 0.22 * w);
    p.setPen(Qt::NoPen);

    p.setBrush(pal::alpha(t.waveFar, 0.10 * k));
    p.drawPath(art::wave(0, w, 0.84 * h, 0.018 * h, 0.62 * w, 0.4, h));
    p.setBrush(pal::alpha(t.waveFar, 0.10 * k));
    p.drawPath(art::wave(0, w, 0.89 * h, 0.014 * h, 0.45 * w, 2.0, h));
    p.setBrush(pal::alpha(t.waveNear, 0.14 * k));
    p.drawPath(art::wave(0, w, 0.94 * h, 0.012 * h, 0.33 * w, 4.1, h));

    struct Leaf
    {
        double x, y, size, turn, alpha;
    };
    const Leaf leaves[] = {{0.42, 0.07, 0.018, -20, 0.16},
                           {0.50, 0.13, 0.011, 30, 0.12},
                           {0.57, 0.05, 0.008, 65, 0.10},
                           {0.88, 0.86, 0.014, -35, 0.12}};
    for (const Leaf &l : leaves) {
        p.setBrush(pal::alpha(t.ornament, l.alpha * k));
        p.drawPath(art::mapleLeaf({l.x * w, l.y * h}, l.size * w, l.turn));
    }
    p.end();
    // Written as true colour all the same: Qt loads a palette PNG as an indexed
    // image, and QImage::scaled on one gives speckled, unsmoothed results.
    double farOff = 0;
    const QImage reduced = art::toPalette(img, kPaletteTolerance, &farOff);
    if (farOff <= kPaletteFarOffShare)
        return reduced.convertToFormat(QImage::Format_RGB32);
    std::fprintf(stderr, "a page background keeps its full colours (%.2f %% of pixels would change)\n", farOff * 100);
    return img;
}

// The blue pages end in darker water, so white labels near the bottom (the
// pager) stay readable.
const QColor deepWater{0x1A, 0x43, 0x6C};

} // namespace

QImage examPageBackground()
{
    return page({1440, 796},
                {{0.7, 0.0},
                 {0.2, 1.0},
                 QColor(0x2B, 0x5B, 0x8F),
                 QColor(0x4C, 0x84, 0xBB),
                 Qt::white,
                 pal::sky,
                 Qt::white,
                 deepWater,
                 pal::waterDeep,
                 1.0});
}

QImage lecturePageBackground()
{
    return page({1440, 810},
                {{0.1, 1.0},
                 {0.9, 0.0},
                 QColor(0x33, 0x64, 0x96),
                 QColor(0x5C, 0x91, 0xC6),
                 Qt::white,
                 pal::sky,
                 Qt::white,
                 deepWater,
                 pal::waterDeep,
                 0.9});
}

QImage notePageBackground()
{
    return page({1440, 810},
                {{0.1, 1.0},
                 {0.9, 0.0},
                 QColor(0x2F, 0x66, 0x8E),
                 QColor(0x58, 0x95, 0xC0),
                 Qt::white,
                 pal::sage,
                 Qt::white,
                 deepWater,
                 pal::waterDeep,
                 0.9});
}

QImage psyPageBackground()
{
    return page({1440, 810},
                {{0.0, 0.0},
                 {1.0, 1.0},
                 QColor(0xF4, 0xF0, 0xFB),
                 QColor(0xE6, 0xF1, 0xF5),
                 Qt::white,
                 pal::sage,
                 pal::lavenderDeep,
                 pal::lavender,
                 pal::sky,
                 1.0});
}

} // namespace pictures
