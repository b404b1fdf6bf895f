/*
 * Draws random captcha codes and paints a given code into a PNG wrapped in a data URL. Both
 * functions take their randomness from the shared draws() generator, so a fixed seed governs the
 * picture as well as the code. Nothing is remembered here: the caller must keep the code to check
 * an answer later.
 */
#include "captcha_image.h"

#include "draws.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace devserver {

namespace {
// 31 characters, so four independent draws give 31^4 = 923,521 possible codes.
const QString kAlphabet = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
}

QString randomCaptchaCode()
{
    QString code;
    QRandomGenerator *random = &draws();
    // The upper bound of bounded() is exclusive, so the index stays inside the alphabet; a
    // character may repeat.
    for (int i = 0; i < kCaptchaLength; ++i)
        code += kAlphabet.at(int(random->bounded(qsizetype(kAlphabet.size()))));
    return code;
}

QString captchaDataUrl(const QString &code)
{
    QRandomGenerator *random = &draws();
    QImage image(kCaptchaWidth, kCaptchaHeight, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(random->bounded(360)), 18, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Background speckles and two crossing curves make the picture harder to read by machine.
    for (int i = 0; i < 160; ++i) {
        p.setPen(QColor::fromHsv(int(random->bounded(360)), 80, 150 + int(random->bounded(80))));
        p.drawPoint(int(random->bounded(kCaptchaWidth)), int(random->bounded(kCaptchaHeight)));
    }
    for (int i = 0; i < 2; ++i) {
        QPainterPath curve;
        curve.moveTo(0, random->bounded(kCaptchaHeight));
        curve.cubicTo(kCaptchaWidth / 3.0, random->bounded(kCaptchaHeight), 2 * kCaptchaWidth / 3.0,
                      random->bounded(kCaptchaHeight), kCaptchaWidth, random->bounded(kCaptchaHeight));
        p.setPen(QPen(QColor::fromHsv(int(random->bounded(360)), 120, 140), 2));
        p.drawPath(curve);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    font.setBold(true);
    p.setFont(font);
    // Ten pixels stay free on each side. Four characters get cells of 180 / 4 = 45 pixels, centred
    // at x = 32.5, 77.5, 122.5 and 167.5.
    const double cell = double(kCaptchaWidth - 20) / code.size();
    for (int i = 0; i < code.size(); ++i) {
        // Saving and restoring keeps one character's shift and tilt from adding to the next one's.
        p.save();
        p.translate(10 + cell * (i + 0.5), kCaptchaHeight / 2.0 + random->bounded(-6, 7));
        p.rotate(random->bounded(-25, 26));
        p.setPen(QColor::fromHsv(int(random->bounded(360)), 200, 90 + int(random->bounded(60))));
        p.drawText(QRectF(-cell / 2, -kCaptchaHeight / 2.0, cell, kCaptchaHeight), Qt::AlignCenter, code.mid(i, 1));
        p.restore();
    }
    // Painting has to end before the image is encoded.
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace devserver
