/*
 * Turns a captcha source into a picture and paints it, or an error icon in its place. setSource()
 * decodes a data URL at once and hands an absolute address to load(), which waits for the bytes;
 * both end in show(), where a null image means the error state. A generation counter, raised for
 * every new source, keeps a slow reply from replacing a newer picture.
 */
#include "captcha_box.h"

#include "common/bounded_input.h"
#include "common/http_util.h"
#include "gui/icons.h"
#include "logic.h"
#include "theme/ui_theme.h"

#include <QPainter>
#include <QPointer>

namespace {
const QString kDataUrlPrefix = QStringLiteral("data:image/png;base64,");

QImage decoded(const QByteArray &bytes)
{
    // Too large and undecodable both give a null image, so callers have one failure to handle. The
    // size is checked before any decoding.
    return bytes.size() > kMaxPictureBytes ? QImage() : QImage::fromData(bytes);
}
} // namespace

CaptchaBox::CaptchaBox(QWidget *parent) : TapArea(parent)
{
    setToolTip(QStringLiteral("看不清？点击换一张"));
    // What it is and what its keys do: the characters themselves are only a picture
    // (the service offers no spoken or text alternative).
    setAccessibleName(QStringLiteral("验证码图片"));
    setAccessibleDescription(QStringLiteral("把图中的字符填入验证码框；按 Enter 或空格键换一张"));
}

void CaptchaBox::setIconSize(int px)
{
    m_iconSize = px;
    update();
}

void CaptchaBox::setSource(const QString &source)
{
    m_source = source;
    // Raised for every kind of source, so even an empty one makes a running load outdated.
    ++m_generation;
    if (source.isEmpty()) {
        show(QImage());
    } else if (source.startsWith(kDataUrlPrefix)) {
        show(decoded(LoginLogic::base64ToImage(source)));
    } else {
        const QUrl url(source);
        // Text without a scheme, such as "pic/1.png", is relative and cannot be requested.
        if (!url.isValid() || url.isRelative())
            show(QImage());
        else
            load(url);
    }
}

QCoro::Task<> CaptchaBox::load(QUrl url)
{
    // The old picture goes at once; nothing is painted while loading.
    m_state = State::Loading;
    m_image = QImage();
    update();
    QPointer<CaptchaBox> self(this);
    const quint64 generation = m_generation;
    QByteArray bytes;
    try {
        bytes = co_await HttpUtil::instance().picture(url);
    } catch (const std::exception &) {
        bytes.clear(); // the picture path printed why
    }
    // The pointer is tested first, since the counter is a member. If a load began at generation 1
    // and setSource() has since made it 2, its bytes are dropped.
    if (!self || generation != m_generation)
        co_return;
    show(decoded(bytes));
}

void CaptchaBox::show(const QImage &image)
{
    m_image = image;
    m_state = image.isNull() ? State::Error : State::Image;
    update();
}

void CaptchaBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == State::Image) {
        // Scaled down to fit, never up, and centred.
        QSizeF size = m_image.size();
        // A 240 x 80 picture in a 120 x 60 box becomes 120 x 40 and is drawn 10 below the top.
        if (size.width() > width() || size.height() > height())
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.drawImage(target, m_image);
    } else if (m_state == State::Error) {
        const QPixmap icon =
            MaterialIcons::pixmap(QStringLiteral("error"), m_iconSize, UiTheme::error(), devicePixelRatioF());
        // The pixmap is measured in device pixels: 48 at a ratio of 2 takes 24 logical ones.
        const QSizeF logical = QSizeF(icon.size()) / icon.devicePixelRatio();
        p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), icon);
    }
}
