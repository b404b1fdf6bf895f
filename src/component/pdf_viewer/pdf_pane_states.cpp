/*
 * Builds the widgets that stand in for the pages: a loading state, an empty state and a failure
 * state. Each stacks its children in a vertical column, takes text sizes from adapter() and writes
 * its background into a style sheet. Only the loading state changes once built: its constructor
 * fixes the sizes, then setProgress() feeds one fraction to both ring and text. The other two are
 * plain widgets owned by the parent passed in.
 */
#include "pdf_pane_states.h"

#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel *centredLabel(const QString &text, int pixelSize, bool bold, const QColor &colour, QWidget *parent)
{
    kit::TextStyle style = kit::centredText(pixelSize);
    style.weight = bold ? QFont::Bold : QFont::Normal;
    QLabel *label = kit::textLabel(text, style, parent);
    // The colour through the style sheet, whose 8-bit alpha the soft hint has always been drawn with.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(colour)));
    return label;
}
} // namespace

PdfLoadingState::PdfLoadingState(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pdf_loading"));
    // A QWidget subclass with its own meta-object does not paint a style sheet background unless
    // this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background on this widget; a bare rule would reach the ring and
    // the label too.
    setStyleSheet(QStringLiteral("#pdf_loading { background: %1; }").arg(cssColor(UiTheme::card())));
    auto *column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(adapter().h(16));
    ProgressRing::Style style;
    style.color = UiTheme::primary();
    style.minStroke = 3;
    style.strokeShare = 1.0 / 12;
    style.cap = Qt::RoundCap;
    m_ring = new ProgressRing(style, this);
    m_ring->setObjectName(QStringLiteral("pdf_loading_ring"));
    const int side = adapter().icon(40);
    m_ring->setFixedSize(side, side);
    m_text = centredLabel(QString(), adapter().text(14), false, UiTheme::onBackground(), this);
    m_text->setObjectName(QStringLiteral("pdf_loading_text"));
    // Sized once for the widest text: a new percentage then changes no size, so the
    // screen around is not laid out again at every step of a download.
    m_text->setText(QStringLiteral("正在加载 PDF (100%)"));
    m_text->setFixedSize(m_text->sizeHint());
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    // Replaces the 100% text used for measuring, so the state starts at 0%.
    setProgress(0);
}

// The fraction is not clamped here, and the label's width was measured for at most three digits.
// Rounding down keeps 100% for a full share: 0.999 gives 99.
void PdfLoadingState::setProgress(double fraction)
{
    m_ring->setValue(fraction);
    m_text->setText(QStringLiteral("正在加载 PDF (%1%)").arg(int(std::floor(fraction * 100))));
}

QString PdfLoadingState::text() const
{
    return m_text->text();
}

QWidget *makePdfEmptyState(QWidget *parent)
{
    auto *state = new QWidget(parent);
    state->setObjectName(QStringLiteral("pdf_empty"));
    state->setAttribute(Qt::WA_StyledBackground);
    state->setStyleSheet(QStringLiteral("#pdf_empty { background: %1; }").arg(cssColor(UiTheme::card())));
    auto *column = new QVBoxLayout(state);
    column->addWidget(
        centredLabel(QStringLiteral("请选择一个文件"), adapter().f(16), true, UiTheme::document().emptyText, state));
    return state;
}

// `objectName` also becomes the style sheet's id selector, so it must be a valid identifier there
// or the background is lost.
QWidget *makePdfFailureState(const QString &objectName, const QColor &background, const QColor &foreground,
                             const QString &title, const QString &hint, QWidget *parent)
{
    auto *state = new QWidget(parent);
    state->setObjectName(objectName);
    state->setAttribute(Qt::WA_StyledBackground);
    state->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(objectName, cssColor(background)));
    auto *column = new QVBoxLayout(state);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(adapter().h(12));
    QColor soft = foreground;
    // Replaces any alpha `foreground` had; the icon and hint share this colour, while the title
    // keeps the full one.
    soft.setAlphaF(0.7);
    column->addWidget(new IconLabel(QStringLiteral("broken_image"), adapter().icon(48), soft, state), 0,
                      Qt::AlignHCenter);
    column->addWidget(centredLabel(title, adapter().f(16), true, foreground, state));
    column->addWidget(centredLabel(hint, adapter().text(13), false, soft, state));
    return state;
}
