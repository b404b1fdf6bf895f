/*
 * Supplies the drawing primitives behind the generated pictures: canvases, a checked font,
 * gradients, vector shapes, soft light and shadow, and reduction to 256 colours. The shape
 * functions only build paths, so the caller chooses pen and brush, whereas glow and shadow paint
 * at once and restore the painter's state afterwards. A shadow is drawn on its own transparent
 * layer, blurred there by repeated box passes and then composited. Nothing is kept between calls.
 */
#include "draw_util.h"

#include <QFontInfo>
#include <QHash>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace art {

// With alpha the canvas starts fully transparent and `fill` is ignored; it matters only for an
// opaque canvas.
QImage canvas(QSize size, bool withAlpha, QColor fill)
{
    QImage image(size, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(withAlpha ? QColor(Qt::transparent) : fill);
    return image;
}

void setupPainter(QPainter &p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

QFont brandFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Qt silently substitutes another family for a missing one, so the resolved font is compared
    // with the requested one. Failing here stops pictures from being drawn with the wrong glyphs.
    if (QFontInfo(font).family() != QLatin1String("Noto Sans CJK SC"))
        throw std::runtime_error("font \"Noto Sans CJK SC\" is not installed (fonts-noto-cjk)");
    return font;
}

QLinearGradient linear(QPointF from, QPointF to, Stops stops)
{
    QLinearGradient g(from, to);
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

namespace {
// Point at `deg` clockwise from straight up, `r` away from the origin.
QPointF polar(double deg, double r)
{
    const double rad = deg * std::numbers::pi / 180.0;
    return {std::sin(rad) * r, -std::cos(rad) * r};
}
} // namespace

// Builds the leaf at unit size round the origin, with the top lobe's tip at distance 1, then maps
// it into place, so `size` is the length from centre to top tip.
QPainterPath mapleLeaf(QPointF centre, double size, double rotationDeg)
{
    struct Lobe
    {
        double angle, length;
        bool teeth;
    };
    // Right half, top to bottom; the left half mirrors it.
    const Lobe lobes[] = {{0, 1.0, true}, {60, 0.92, true}, {122, 0.56, false}};
    const double notch[] = {0.34, 0.30};

    std::vector<QPointF> right;
    for (int i = 0; i < 3; ++i) {
        const auto [a, len, teeth] = lobes[i];
        // The top lobe lies on the axis of symmetry, so its upper-side points are left out here
        // and come from the mirroring below.
        if (i > 0) {
            if (teeth)
                right.push_back(polar(a - 21, 0.74 * len)); // tooth on the upper side
            right.push_back(polar(a - 9, 0.58 * len));
        }
        right.push_back(polar(a, len)); // lobe tip
        right.push_back(polar(a + 9, 0.58 * len));
        if (teeth)
            right.push_back(polar(a + 21, 0.74 * len));
        // A notch sits two degrees past the middle of two neighbouring lobes: between 0 and 60 it
        // is at 32 degrees, radius 0.34; between 60 and 122 it is at 93 degrees, radius 0.30.
        if (i < 2)
            right.push_back(polar((a + lobes[i + 1].angle) / 2 + 2, notch[i]));
    }
    right.push_back(polar(170, 0.20)); // where the stem leaves

    QPainterPath path;
    path.moveTo(right.front());
    for (size_t i = 1; i < right.size(); ++i)
        path.lineTo(right[i]);
    // Walking back in reverse with x negated continues the outline from the stem up the left side
    // to the top, which keeps it one unbroken contour.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        path.lineTo(QPointF(-it->x(), it->y()));
    path.closeSubpath();

    QPainterPath stem;
    stem.moveTo(-0.035, 0.1);
    stem.quadTo(0.0, 0.45, 0.10, 0.78);
    stem.lineTo(0.16, 0.76);
    stem.quadTo(0.07, 0.45, 0.035, 0.1);
    stem.closeSubpath();
    // The stem starts inside the leaf. A real union is needed because a path fills by the odd-even
    // rule by default, and merely adding the stem would leave a hole where the two overlap.
    path = path.united(stem);

    // Qt applies these to a point in reverse order: scale, then rotate about the leaf's own
    // centre, then move. Reordering them would swing the leaf round the picture's origin.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(rotationDeg);
    t.scale(size, size);
    return t.map(path);
}

// `size` is a scale factor rather than a width: the heart comes out about 1.1 times `size` wide,
// and its lower tip lies 0.42 times `size` below `centre`.
QPainterPath heart(QPointF centre, double size)
{
    QPainterPath path;
    path.moveTo(0, 0.42);
    path.cubicTo(-0.18, 0.28, -0.58, 0.02, -0.55, -0.28);
    path.cubicTo(-0.52, -0.58, -0.12, -0.66, 0, -0.30);
    path.cubicTo(0.12, -0.66, 0.52, -0.58, 0.55, -0.28);
    path.cubicTo(0.58, 0.02, 0.18, 0.28, 0, 0.42);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(size, size);
    return t.map(path);
}

// Each side curves through a control point at the centre, which pulls it inwards and leaves four
// thin points, each `s` from the centre.
QPainterPath sparkle(QPointF c, double s)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - s);
    path.quadTo(c.x(), c.y(), c.x() + s, c.y());
    path.quadTo(c.x(), c.y(), c.x(), c.y() + s);
    path.quadTo(c.x(), c.y(), c.x() - s, c.y());
    path.quadTo(c.x(), c.y(), c.x(), c.y() - s);
    return path;
}

QPainterPath wave(double left, double right, double baseline, double amplitude, double wavelength, double phase,
                  double bottom)
{
    QPainterPath path;
    path.moveTo(left, bottom);
    // Sampled every 4 units and run past `right`, so the last sample lies beyond the edge even if
    // the width is no multiple of 4. For 0 to 1440 it falls at 1444.
    for (double x = left; x <= right + 4; x += 4) {
        const double y = baseline + amplitude * std::sin(2 * std::numbers::pi * x / wavelength + phase);
        path.lineTo(x, y);
    }
    path.lineTo(right + 4, bottom);
    path.closeSubpath();
    return path;
}

// Alpha falls to 45 % at 0.55 of the radius and to zero at the rim, so the circle shows no edge.
void glow(QPainter &p, QPointF centre, double radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    QColor mid = colour;
    mid.setAlphaF(colour.alphaF() * 0.45f);
    g.setColorAt(0.55, mid);
    QColor edge = colour;
    edge.setAlpha(0);
    g.setColorAt(1, edge);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// `shape` and `offset` count as device pixels: the painter's transform is dropped before the layer
// is drawn, so a caller that has moved or scaled its painter must map the shape first.
void shadow(QPainter &p, const QPainterPath &shape, QPointF offset, int blurRadius, QColor colour)
{
    // The margin must hold the whole blur, whose three passes each reach about half the radius.
    // For a radius of 8 they spread 12 pixels and the margin is 24.
    const QRectF area = shape.boundingRect().adjusted(-3 * blurRadius, -3 * blurRadius, 3 * blurRadius, 3 * blurRadius);
    // Rounding the size can lose a fraction of a pixel; the extra one makes up for it.
    QImage layer(area.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur writes to the layer's pixels directly.
        QPainter lp(&layer);
        setupPainter(lp);
        lp.translate(-area.topLeft());
        lp.setPen(Qt::NoPen);
        lp.setBrush(colour);
        lp.drawPath(shape);
    }
    blur(layer, blurRadius);
    p.save();
    p.resetTransform();
    p.drawImage(area.topLeft() + offset, layer);
    p.restore();
}

namespace {
// One pass of a box blur along rows (horizontal) or columns.
void boxPass(QImage &img, int r, bool horizontal)
{
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    std::vector<int> acc(4);
    // The line is copied first because results overwrite the image while the sliding window still
    // needs the old values.
    std::vector<QRgb> line(len);
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(img.scanLine(i))[l];
        };
        for (int i = 0; i < len; ++i)
            line[i] = px(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Indices past an end repeat the edge pixel, so the window always holds 2r + 1 values.
            // With r = 1, the first pixel averages itself twice and its neighbour once.
            const QRgb c = line[std::clamp(i, 0, len - 1)];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // The sum is filled once for pixel 0; each later step adds one pixel and drops one, so the
        // cost per pixel doesn't grow with the radius.
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        const int n = 2 * r + 1;
        for (int i = 0; i < len; ++i) {
            px(i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
            add(i + r + 1, 1);
            add(i - r, -1);
        }
    }
}
} // namespace

void blur(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    // The passes read pixels as 32-bit words, so other formats are converted, which changes the
    // caller's image format. Averaging premultiplied values keeps transparent pixels from tinting
    // the edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = std::max(1, radius / 2);
    // Three box blurs in a row come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

namespace {
struct ColourCount
{
    QRgb rgb;
    qint64 count;
};

int channel(QRgb c, int axis)
{
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}
} // namespace

// Median-cut reduction. `farOff` must not be null; it receives the share of pixels, from 0 to 1,
// that move by more than `tolerance` in some channel. The image needs at least one pixel, as
// averages and share divide by pixel counts. A picture with at most 256 colours keeps them
// exactly.
QImage toPalette(const QImage &image, int tolerance, double *farOff)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        // The top byte of an RGB32 pixel carries no meaning, so it is forced to 0xFF; the lookup
        // at the end must use the same mask to find its key.
        for (int x = 0; x < src.width(); ++x)
            ++histogram[line[x] | 0xFF000000u];
    }
    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        colours.push_back({it.key(), it.value()});
    // QHash order changes from run to run; the same drawing must give the same file.
    std::sort(colours.begin(), colours.end(), [](const ColourCount &a, const ColourCount &b) { return a.rgb < b.rgb; });

    // Boxes are ranges of `colours`; split the box with the widest channel range
    // (weighted by its pixel count) at its weighted median until there are 256.
    struct Box
    {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    auto spread = [&](const Box &b, int *axisOut) {
        int best = -1;
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, axis));
                hi = std::max(hi, channel(colours[i].rgb, axis));
            }
            if (hi - lo > best) {
                best = hi - lo;
                *axisOut = axis;
            }
        }
        return best;
    };
    while (boxes.size() < 256) {
        double bestScore = 0;
        int bestBox = -1, bestAxis = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int axis = 0;
            const int range = spread(boxes[i], &axis);
            qint64 pixels = 0;
            for (size_t j = boxes[i].begin; j < boxes[i].end; ++j)
                pixels += colours[j].count;
            // The square root keeps large flat areas from taking every split: range 40 over 10000
            // pixels scores 4000, range 100 over 900 pixels scores 3000.
            const double score = range * std::sqrt(double(pixels));
            if (range > 0 && score > bestScore) {
                bestScore = score;
                bestBox = int(i);
                bestAxis = axis;
            }
        }
        // No box holds two colours any more, so the table stays shorter than 256.
        if (bestBox < 0)
            break;
        Box &b = boxes[bestBox];
        // Only this box's range is reordered, so the other boxes stay valid, and the stable sort
        // keeps ties in the same order on every run.
        std::stable_sort(colours.begin() + b.begin, colours.begin() + b.end,
                         [&](const ColourCount &a, const ColourCount &c) {
                             return channel(a.rgb, bestAxis) < channel(c.rgb, bestAxis);
                         });
        qint64 total = 0, half = 0;
        for (size_t j = b.begin; j < b.end; ++j)
            total += colours[j].count;
        size_t cut = b.begin + 1;
        // Stopping before the last colour leaves both halves non-empty. Counts 10, 50, 40 cut
        // after the second, as 60 passes half of 100; counts 1, 1, 98 also cut there, at the
        // loop's end.
        for (size_t j = b.begin; j < b.end - 1; ++j) {
            half += colours[j].count;
            cut = j + 1;
            if (half * 2 >= total)
                break;
        }
        const Box upper{cut, b.end};
        // Shrink the box before the push, which may reallocate the vector and leave `b` dangling.
        b.end = cut;
        boxes.push_back(upper);
    }

    QList<QRgb> table;
    for (const Box &b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t j = b.begin; j < b.end; ++j) {
            const double c = double(colours[j].count);
            r += qRed(colours[j].rgb) * c;
            g += qGreen(colours[j].rgb) * c;
            bl += qBlue(colours[j].rgb) * c;
            n += c;
        }
        table.push_back(qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(bl / n))));
    }

    // Each distinct colour is matched once, so the final pass is a plain lookup per pixel. The
    // nearest entry may come from another box than the colour's own.
    QHash<QRgb, uchar> nearest;
    qint64 off = 0;
    for (const ColourCount &c : colours) {
        int best = 0, bestDist = INT_MAX;
        for (int i = 0; i < table.size(); ++i) {
            const int dr = qRed(c.rgb) - qRed(table[i]), dg = qGreen(c.rgb) - qGreen(table[i]),
                      db = qBlue(c.rgb) - qBlue(table[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        nearest.insert(c.rgb, uchar(best));
        // The error is the largest move in one channel, not the distance: 100,100,100 to
        // 103,100,98 gives 3, which a tolerance of 3 accepts.
        int error = 0;
        for (int axis = 0; axis < 3; ++axis)
            error = std::max(error, std::abs(channel(c.rgb, axis) - channel(table[best], axis)));
        if (error > tolerance)
            off += c.count;
    }

    QImage out(src.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x)
            dst[x] = nearest.value(line[x] | 0xFF000000u);
    }
    *farOff = double(off) / (double(src.width()) * src.height());
    return out;
}
} // namespace art
