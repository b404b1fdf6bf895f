#include "launch_logo.h"

#include "theme/ui_theme.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

// The logo is on the first frame, so it is read by the decoder its name asks for.
// Left to guess, the reader loads every image plugin to probe the file first, which
// costs the launch screen several milliseconds.
QImage readPicture(const QString &asset)
{
    QImageReader reader(asset, QFileInfo(asset).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

LaunchLogo::LaunchLogo(const QString &asset, QWidget *parent) : QWidget(parent), m_picture(readPicture(asset)) { }

void LaunchLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    if (m_picture.isNull()) {
        paintMark(p, area);
        return;
    }
    QSizeF size = m_picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), m_picture);
}

void LaunchLogo::paintMark(QPainter &p, const QRectF &box) const
{
    // A rounded tile in the primary colour with two rising strokes: a book's open
    // pages seen from the side.
    const qreal side = qMin(box.width(), box.height());
    const QRectF tile(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, UiTheme::primary().lighter(125));
    fill.setColorAt(1, UiTheme::primary());
    QPainterPath path;
    path.addRoundedRect(tile, side * 0.22, side * 0.22);
    p.fillPath(path, fill);

    QPen pen(UiTheme::onPrimary(), side * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const qreal l = tile.left(), t = tile.top();
    auto at = [&](qreal x, qreal y) { return QPointF(l + side * x, t + side * y); };
    QPainterPath pages;
    pages.moveTo(at(0.22, 0.70));
    pages.quadTo(at(0.36, 0.60), at(0.50, 0.70));
    pages.quadTo(at(0.64, 0.60), at(0.78, 0.70));
    pages.moveTo(at(0.22, 0.70));
    pages.lineTo(at(0.22, 0.36));
    pages.quadTo(at(0.36, 0.26), at(0.50, 0.36));
    pages.quadTo(at(0.64, 0.26), at(0.78, 0.36));
    pages.lineTo(at(0.78, 0.70));
    pages.moveTo(at(0.50, 0.36));
    pages.lineTo(at(0.50, 0.70));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pages);
}
