/*
 * Builds the landing tab's picture cards and fits their row to the width at hand. Each card
 * carries a callback that makes a new entry for its tool and hands it to the tab bar. Within a
 * card, press and hover changes set the target of one animation, whose value the paint code turns
 * into a veil over the picture. On a resize the section first settles gaps and margins, then the
 * height, because the height depends on whether the settled row still fits.
 */
#include "feature_section.h"

#include "app/home/features.h"
#include "app/home/pages/common/asset_pixmap.h"
#include "app/home/tab_bar/logic.h"
#include "gui/elided_label.h"
#include "gui/embedded_picture.h"
#include "gui/icons.h"
#include "theme/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Lengths of the cards are used as they stand, without the screen adapter.
constexpr int kTopSpace = 100;
constexpr int kSideMargin = 20;
constexpr int kGap = 30;
// Where the content area is narrower than the designed row (1280 x 720 with the
// sidebar open), the gaps and margins give way down to these before the row scrolls;
// the cards keep their size.
constexpr int kMinSideMargin = 8;
constexpr int kMinGap = 12;
constexpr qreal kRadius = 10;
constexpr int kHighlightMs = 200;
const QRectF kAccentBar(24, 70, 97.86, 6.75);
// Spans y 112 to 232 of the 260 high card, below the accent bar, which ends at 76.75. Title and
// subtitle share it.
const QRect kTextBox(25, 112, 225, 120);
constexpr int kBrokenIconSize = 24;
constexpr int kBrokenIconInset = 20;
constexpr int kTitlePixels = 28;
constexpr int kSubtitlePixels = 16;

// The card's picture: compiled in at the card's size, so the first home frame after the
// login decodes nothing; a picture that is not compiled in is read from the assets.
QImage cardPicture(const QString &path)
{
    QImage picture = embeddedPicture(path);
    if (picture.isNull())
        picture = assetPixmap(path).toImage();
    return picture;
}

QFont cardFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

FeatureCard::FeatureCard(const QString &image, QColor accent, std::function<void()> onTap, const QString &subtitle,
                         const QString &title, QWidget *parent)
    : TapArea(parent)
    , m_image(cardPicture(image))
    , m_accent(accent)
    , m_title(new ElidedLabel(title, this))
    , m_subtitle(new ElidedLabel(subtitle, this))
{
    setFixedSize(kSide, kSide);
    setAccessibleName(title);
    // The line break only serves the drawn text; the spoken description gets a comma in its place.
    setAccessibleDescription(QString(subtitle).replace(QLatin1Char('\n'), QStringLiteral("，")));
    if (onTap)
        connect(this, &TapArea::clicked, this, std::move(onTap));

    m_title->setObjectName(QStringLiteral("card_title"));
    m_title->setFont(cardFont(kTitlePixels, QFont::DemiBold));
    m_title->setLineHeight(1.2);
    m_title->setColor(UiTheme::home().cardTitle);
    m_title->setMaxLines(1);
    m_subtitle->setObjectName(QStringLiteral("card_subtitle"));
    m_subtitle->setFont(cardFont(kSubtitlePixels, QFont::Light));
    m_subtitle->setLineHeight(1.4);
    m_subtitle->setColor(UiTheme::home().cardSubtitle);
    m_subtitle->setMaxLines(2);
    for (ElidedLabel *label : {m_title, m_subtitle}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The labels cover part of the card, so without this they would take the clicks and hover
        // meant for it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Measured only now, since the height depends on the font, line height and line limit set
    // above.
    const int titleHeight = m_title->heightForWidth(kTextBox.width());
    m_title->setGeometry(kTextBox.left(), kTextBox.top(), kTextBox.width(), titleHeight);
    const int subtitleTop = kTextBox.top() + titleHeight + 8;
    // The subtitle gets what the title leaves of the text box: with a title 34 high it starts at
    // 112 + 34 + 8 = 154 and may be at most 232 - 154 = 78 high.
    m_subtitle->setGeometry(kTextBox.left(), subtitleTop, kTextBox.width(),
                            qMin(m_subtitle->heightForWidth(kTextBox.width()), kTextBox.bottom() + 1 - subtitleTop));

    m_highlightAnimation.setDuration(kHighlightMs);
    connect(&m_highlightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_highlight = v.toDouble();
        update();
    });
}

void FeatureCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.save();
    // The clip rounds the corners of picture and veil alike. It ends with the restore below, so
    // the accent bar is drawn unclipped and on top of the veil.
    p.setClipPath(card);
    if (!m_image.isNull()) {
        p.drawImage(QRectF(rect()), m_image);
    } else {
        p.fillRect(rect(), UiTheme::home().cardNoPicture);
        // In the picture's corner, clear of the title and subtitle drawn over it.
        const QPixmap icon = MaterialIcons::pixmap(QStringLiteral("broken_image"), kBrokenIconSize, UiTheme::icon(),
                                                   devicePixelRatioF());
        p.drawPixmap(
            QPointF(width() - kBrokenIconInset - kBrokenIconSize, height() - kBrokenIconInset - kBrokenIconSize), icon);
    }
    // The tap area's highlight: a light veil while hovered, a little more when pressed.
    if (m_highlight > 0) {
        QColor veil = UiTheme::home().cardVeil;
        // The level scales the veil's own alpha: with an alpha of 10, hover gives 10, pressed 20,
        // and halfway into a hover 5. As the level reaches 2, the theme colour's alpha must not
        // exceed 127.
        veil.setAlpha(int(veil.alpha() * m_highlight));
        p.fillRect(rect(), veil);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(m_accent);
    p.drawRoundedRect(kAccentBar, 3, 3);
}

void FeatureCard::tapStateChanged()
{
    // A pressed card is usually hovered too, so the press is tested first.
    highlightTo(isPressed() ? 2 : isHovered() ? 1 : 0);
}

void FeatureCard::highlightTo(double level)
{
    m_highlightAnimation.stop();
    // Starts from the level now shown, so a change in mid-animation goes on from there without a
    // jump. Both ends are doubles, as QVariantAnimation interpolates only between values of one
    // type.
    m_highlightAnimation.setStartValue(m_highlight);
    m_highlightAnimation.setEndValue(level);
    m_highlightAnimation.start();
}

FeatureSection::FeatureSection(QWidget *parent) : QWidget(parent), m_scroll(new QScrollArea(this))
{
    m_scroll->setFocusPolicy(Qt::NoFocus); // its cards take the focus, not the frame
    setObjectName(QStringLiteral("feature_section"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kTopSpace);

    m_scroll->setObjectName(QStringLiteral("feature_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *row = new QWidget;
    m_row = row;
    row->setObjectName(QStringLiteral("feature_row"));
    row->setAutoFillBackground(false);
    // At least as wide as the section; the cards sit in the middle.
    row->setMinimumWidth(rowWidth());
    auto *cards = new QHBoxLayout(row);
    m_cards = cards;
    cards->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    cards->setSpacing(kGap);
    // This stretch and the one after the cards share the spare width equally, which centres the
    // cards.
    cards->addStretch(1);

    for (const LandingCard &c : landingCards()) {
        // The entry is made at the tap, not with the card, so every tap passes a new one to the
        // tab bar. The two values are copied because the callback outlives the loop's `c`.
        const auto open = [opens = c.opens, tab = c.tabLabel] { TabBarLogic::addPage(newFeatureEntry(opens, tab)); };
        FeatureCard *card = _buildFeatureCard(c.image, c.accent, open, c.subtitle, c.tool().label);
        card->setObjectName(QStringLiteral("feature_card_%1").arg(QLatin1String(c.name)));
        card->setParent(row);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    m_scroll->setWidget(row);
    column->addWidget(m_scroll);
    // Gives the scroll area a height before the first resize event; it reads the row's minimum
    // width set above.
    fitHeight();
}

FeatureCard *FeatureSection::_buildFeatureCard(const QString &image, QColor accent, std::function<void()> onTap,
                                               const QString &subtitle, const QString &title)
{
    return new FeatureCard(image, accent, std::move(onTap), subtitle, title);
}

QList<QFont> FeatureSection::fonts()
{
    // Has to match the fonts set in the FeatureCard constructor, or the faces opened ahead are not
    // the ones the cards use.
    return {cardFont(kTitlePixels, QFont::DemiBold), cardFont(kSubtitlePixels, QFont::Light)};
}

int FeatureSection::rowWidth()
{
    // 4 * 260 + 3 * 30 + 2 * 20 = 1170. The 4 is fixed here and in the sums below, so it must
    // follow the number of landing cards.
    return 4 * FeatureCard::kSide + 3 * kGap + 2 * kSideMargin;
}

int FeatureSection::narrowestRowWidth()
{
    // 4 * 260 + 3 * 12 + 2 * 8 = 1092.
    return 4 * FeatureCard::kSide + 3 * kMinGap + 2 * kMinSideMargin;
}

void FeatureSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // fitRow() goes first: fitHeight() compares the width with the minimum that it sets.
    fitRow();
    fitHeight();
}

void FeatureSection::fitRow()
{
    int gap = kGap;
    int margin = kSideMargin;
    // Below 1170 the margins drop to 8 at once and the gaps share the rest. At width 1120 a gap is
    // (1120 - 1040 - 16) / 3 = 21, and the row needs 1119. At 1080 the sum gives 8, which is
    // raised to 12; the row then needs 1092 and scrolls.
    if (width() < rowWidth()) {
        margin = kMinSideMargin;
        gap = qBound(kMinGap, (width() - 4 * FeatureCard::kSide - 2 * margin) / 3, kGap);
    }
    m_cards->setContentsMargins(margin, 0, margin, 0);
    m_cards->setSpacing(gap);
    m_row->setMinimumWidth(4 * FeatureCard::kSide + 3 * gap + 2 * margin);
}

void FeatureSection::fitHeight()
{
    // Room for the sideways scroll bar only while the row does not fit.
    const bool scrolls = width() < m_row->minimumWidth();
    // The bar takes its height from the scroll area, so without this extra room it would cut into
    // the cards.
    const int bar = scrolls ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(FeatureCard::kSide + bar);
}
