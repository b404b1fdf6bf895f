#include "theme_util.h"

#include "common/app_providers.h"
#include "ui_theme.h"

#include <QFrame>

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

QFrame *ThemeUtil::lineH(double height, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(qMax(1, adapter().h(height)));
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(QColor(255, 255, 255, 128))));
    return line;
}

QFrame *ThemeUtil::lineV(double width, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedWidth(qMax(1, adapter().w(width)));
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(UiTheme::border())));
    return line;
}

QString ThemeUtil::boxDecoration(const QColor &colour)
{
    return QStringLiteral("background:%1;border-radius:%2px;").arg(cssColor(colour)).arg(adapter().w(12));
}
