#pragma once
// Small drawing helpers shared by every picture.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <initializer_list>
#include <utility>

namespace art {

// A blank picture: opaque pictures start from `fill`, the others transparent.
QImage canvas(QSize size, bool withAlpha, QColor fill = Qt::white);

// Antialiased painter over `image`.
void setupPainter(QPainter &p);

// The brand face; throws std::runtime_error when it is not installed, since a
// fallback face would silently change the pictures.
QFont brandFont(int pixelSize, QFont::Weight weight);

using Stops = std::initializer_list<std::pair<double, QColor>>;
QLinearGradient linear(QPointF from, QPointF to, Stops stops);

// A stylised five-lobed maple leaf with a stem; `size` is the distance from the
// leaf's centre to the tip of its top lobe.
QPainterPath mapleLeaf(QPointF centre, double size, double rotationDeg = 0);
QPainterPath heart(QPointF centre, double size);
// Four-pointed sparkle.
QPainterPath sparkle(QPointF centre, double size);
// The area under a gentle sine wave from x = left to right, closed at `bottom`.
QPainterPath wave(double left, double right, double baseline, double amplitude, double wavelength, double phase,
                  double bottom);

// A soft round light that fades to nothing at `radius`.
void glow(QPainter &p, QPointF centre, double radius, QColor colour);
// A blurred shadow of `shape`, moved by `offset`, drawn with the painter's
// current transform ignored (coordinates are the picture's own).
void shadow(QPainter &p, const QPainterPath &shape, QPointF offset, int blurRadius, QColor colour);

// Box blur repeated three times (close to a Gaussian), in place.
void blur(QImage &image, int radius);

// The picture with at most 256 colours (median cut, each colour mapped to its
// nearest palette entry). Smooth backgrounds hold a few thousand colours that
// differ by a step or two, so this keeps them visually the same while long runs
// of equal pixels make the file much smaller. `farOff` receives the share of
// pixels that moved by more than `tolerance` in some channel.
QImage toPalette(const QImage &image, int tolerance, double *farOff);

} // namespace art
