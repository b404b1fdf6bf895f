/*
 * Paints a blurred, tinted rounded rectangle around the place where a card sits. follow derives
 * the widget's geometry from the card's, and paintEvent copies a cached picture, calling render
 * when that picture no longer fits. render draws the shape, blurs its alpha channel alone and then
 * applies the shadow colour.
 */
#include "zoom_panel_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace {

size_t cell(int x, int y, int width)
{
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

constexpr int kBoxRadius = 4; // three box blurs of this radius come close to a gaussian
// Three passes of radius 4 spread the alpha by at most 12 pixels, which equals kBlur at a pixel
// ratio of 1. Raising either number needs a larger kBlur, or the blur is cut at the picture's
// edge.
constexpr int kPasses = 3;

// One box blur of the alpha channel along rows (`stride` 1) or columns.
void boxBlur(std::vector<int> &alpha, int width, int height, bool rows)
{
    const int lines = rows ? height : width, length = rows ? width : height;
    // A copy of the line is needed because results go back in place, while the window must still
    // read unblurred values.
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> int & { return rows ? alpha[cell(i, l, width)] : alpha[cell(l, i, width)]; };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        int sum = 0;
        // The first window is centred on cell 0. Cells outside the line count as 0, so the shape
        // fades at the borders.
        for (int i = -kBoxRadius; i <= kBoxRadius; ++i)
            sum += i >= 0 && i < length ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = sum / (2 * kBoxRadius + 1);
            const int out = i - kBoxRadius, in = i + kBoxRadius + 1;
            // Sliding the sum costs the same for any radius: going from cell 10 to 11, cell 6
            // leaves and cell 15 enters.
            sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
        }
    }
}

} // namespace

ZoomPanelShadow::ZoomPanelShadow(QColor color, int radius, QWidget *parent)
    : QWidget(parent), m_color(color), m_radius(radius)
{
    // The widget reaches past the card, so clicks there must go to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ZoomPanelShadow::follow(const QRect &card)
{
    // A card of 100 by 200 at (50, 50) gives 124 by 224 at (38, 40): 12 on each side, moved down
    // by 2.
    m_whole = card.adjusted(-kBlur, -kBlur + kDrop, kBlur, kBlur + kDrop);
    setGeometry(parentWidget() ? m_whole & parentWidget()->rect() : m_whole);
    update();
}

QPixmap ZoomPanelShadow::render(QSize card, qreal ratio) const
{
    // In device pixels: a card of 40 by 100 at ratio 2 needs 128 by 248.
    const QSize size = (card + QSize(2 * kBlur, 2 * kBlur)) * ratio;
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        QPainterPath path;
        path.addRoundedRect(QRectF(kBlur, kBlur, card.width(), card.height()), m_radius, m_radius);
        p.fillPath(path, Qt::black);
    }
    std::vector<int> alpha(static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()));
    for (int y = 0; y < size.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            alpha[cell(x, y, size.width())] = qAlpha(row[x]);
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        boxBlur(alpha, size.width(), size.height(), true);
        boxBlur(alpha, size.width(), size.height(), false);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The blurred alpha scales the colour's own: under the middle of a large card, 255
            // leaves the colour's alpha unchanged.
            const int a = alpha[cell(x, y, size.width())] * m_color.alpha() / 255;
            row[x] = qPremultiply(qRgba(m_color.red(), m_color.green(), m_color.blue(), a));
        }
    }
    QPixmap picture = QPixmap::fromImage(std::move(out));
    // Without the ratio the picture would be drawn too large on a high-density screen.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void ZoomPanelShadow::paintEvent(QPaintEvent *)
{
    const QSize card = size() - QSize(2 * kBlur, 2 * kBlur);
    if (card.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // A move at the same size reuses the picture; a new size or a screen with another pixel ratio
    // needs a new one.
    if (m_picture.isNull() || m_picture.deviceIndependentSize().toSize() != size()
        || m_picture.devicePixelRatio() != ratio)
        m_picture = render(card, ratio); // once per size
    QPainter(this).drawPixmap(0, 0, m_picture);
}
