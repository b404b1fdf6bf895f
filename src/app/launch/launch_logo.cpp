/*
 * Wraps the compiled-in pixels in a QImage and paints it as large as the widget allows, centred
 * and with its proportions kept.
 */
#include "launch_logo.h"

#include <QPainter>

// The extern is needed because a const at namespace scope is otherwise local to its own source
// file.
extern const int kLaunchLogoWidth, kLaunchLogoHeight;
extern const unsigned int kLaunchLogoPixels[];

QImage LaunchLogo::picture()
{
    // Read-only memory: QImage copies it only if someone paints into the picture.
    return QImage(reinterpret_cast<const uchar *>(kLaunchLogoPixels), kLaunchLogoWidth, kLaunchLogoHeight,
                  kLaunchLogoWidth * 4, QImage::Format_ARGB32_Premultiplied);
}

LaunchLogo::LaunchLogo(QWidget *parent) : QWidget(parent), m_picture(picture()) { }

void LaunchLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    QSizeF size = m_picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), m_picture);
}
