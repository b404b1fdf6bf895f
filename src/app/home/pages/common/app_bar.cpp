/*
 * Builds the bar along the top of the pages: a banner background with a round head image at its
 * right end. A click on the image goes to the head controller, which opens the head menu through
 * the hook set at start-up. Both pictures are loaded when their widget is constructed, and each
 * paint routine has a drawn substitute for a picture that is null.
 */
#include "app_bar.h"

#include "app/home/head/logic.h"
#include "asset_pixmap.h"
#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

const QString kBanner = QStringLiteral(":/assets/images/exam_banner_logo.png");
const QString kHead = QStringLiteral(":/assets/images/cat.jpeg");

// The banner picture stretched over the whole bar; a soft band while it is absent.
class BannerBar : public QWidget
{
public:
    explicit BannerBar(QWidget *parent) : QWidget(parent), m_banner(assetPixmap(kBanner)) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_banner.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Fills the bar's whole rectangle without keeping the picture's proportions, and
            // returns so that the band below is not painted over it.
            p.drawPixmap(rect(), m_banner);
            return;
        }
        // Runs from a pale primary colour at the left edge to the page's surface colour at the
        // right, where it blends in.
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0, UiTheme::primary().lighter(185));
        band.setColorAt(1, UiTheme::surface());
        p.fillRect(rect(), band);
    }

private:
    QPixmap m_banner;
};

} // namespace

QWidget *CommonAppBar::buildExamAppBar(QWidget *parent)
{
    auto *headLogic = Registry::instance().put<HeadLogic>();
    auto *bar = new BannerBar(parent);
    bar->setObjectName(QStringLiteral("common_app_bar"));
    bar->setFixedHeight(adapter().h(80));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, adapter().f(16), 0);
    // Takes up all the spare width, which pushes the head image to the right margin.
    row->addStretch(1);
    auto *head = new HeadImage(QSize(adapter().w(42), adapter().h(42)), bar);
    head->setObjectName(QStringLiteral("head_image"));
    // The image is the connection's context, so the handler goes with it. The bar can outlive the
    // controller it was built with; the guarded pointer is then null and the click asks the
    // registry for one.
    QObject::connect(head, &HeadImage::clicked, head, [logic = QPointer<HeadLogic>(headLogic)] {
        (logic ? logic.data() : Registry::instance().put<HeadLogic>())->clickHeadImage();
    });
    row->addWidget(head, 0, Qt::AlignVCenter);
    return bar;
}

HeadImage::HeadImage(QSize size, QWidget *parent) : TapArea(parent), m_picture(assetPixmap(kHead))
{
    setFixedSize(size);
    setAccessibleName(QStringLiteral("个人菜单"));
    setAccessibleDescription(QStringLiteral("问候语与退出登录"));
}

void HeadImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Inset by half a pixel so the smoothed edge is not cut off by the widget's border: at 42 wide
    // the disc runs from 0.5 to 41.5.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath circle;
    circle.addEllipse(disc);
    // Stays in force for the rest of the painting, so the picture, the substitute ground and the
    // veil are all cut to the circle.
    p.setClipPath(circle);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
    } else {
        p.fillRect(rect(), UiTheme::primary().lighter(170));
        const QPixmap icon =
            MaterialIcons::pixmap(QStringLiteral("person"), height() * 0.7, UiTheme::primary(), devicePixelRatioF());
        // Back from device pixels to widget units, or the icon would sit off centre on a scaled
        // display.
        const QSizeF iconSize = QSizeF(icon.size()) / icon.devicePixelRatio();
        p.drawPixmap(QPointF((width() - iconSize.width()) / 2, (height() - iconSize.height()) / 2), icon);
    }
    // The ink of a tap area: a light veil on hover, darker while pressed.
    if (isPressed() || isHovered())
        p.fillRect(rect(), isPressed() ? UiTheme::home().avatarPressed : UiTheme::home().avatarHovered);
}
