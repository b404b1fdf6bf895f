/*
 * Scales design lengths through the shared adapter and formats colours, with alpha as 0 to 255:
 * half-opaque white gives "rgba(255,255,255,128)".
 */
#include "theme_util.h"

#include "common/app_providers.h"

QString cssColor(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

double ThemeUtil::height(double height)
{
    return adapter().getAdaptiveHeight(height);
}

double ThemeUtil::width()
{
    return adapter().getAdaptiveWidth(12);
}
