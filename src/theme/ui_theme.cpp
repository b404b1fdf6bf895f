#include "ui_theme.h"

// One scheme for light and dark system mode alike: the Material 3 baseline light
// scheme, which is what the toolkit's default theme gives.
namespace {
const QColor kPrimary(0x67, 0x50, 0xA4);
const QColor kOnPrimary(0xFF, 0xFF, 0xFF);
const QColor kSurface(0xFE, 0xF7, 0xFF);
const QColor kOnSurface(0x1D, 0x1B, 0x20);
const QColor kIcon(0x49, 0x45, 0x4F);
const QColor kError(0xB3, 0x26, 0x1E);
} // namespace

QColor UiTheme::primary()
{
    return kPrimary;
}
QColor UiTheme::onPrimary()
{
    return kOnPrimary;
}
QColor UiTheme::onBackground()
{
    return kOnSurface;
}

QColor UiTheme::onBackgroundCopy(double d)
{
    QColor c = onBackground();
    c.setAlpha(int(d * 255)); // integer part, as the opacity rule says
    return c;
}

QColor UiTheme::border()
{
    return onBackgroundCopy(0.2);
}
QColor UiTheme::getTextColor(bool selected)
{
    return selected ? onBackground() : onBackgroundCopy();
}
QColor UiTheme::getOnPrimary(bool selected)
{
    return selected ? onPrimary() : onBackground();
}
QColor UiTheme::surface()
{
    return kSurface;
}
QColor UiTheme::card()
{
    return Qt::white;
}
QColor UiTheme::icon()
{
    return kIcon;
}
QColor UiTheme::error()
{
    return kError;
}
