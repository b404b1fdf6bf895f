/*
 * Light variants layered over MyTheme's default colours, overriding only what differs.
 */
#pragma once
#include "ex/ex_string.h"
#include "my_theme.h"

/* First in the catalogue, so chooseTheme() falls back to it for an unknown name. */
class Light : public MyTheme
{
public:
    QString name() const override { return QStringLiteral("亮色"); }
    QColor primary() const override { return toColor(QStringLiteral("#516bfa")); }
};

class Light1 : public MyTheme
{
public:
    QString name() const override { return QStringLiteral("红色"); }
    QColor primary() const override { return toColor(QStringLiteral("#fd5b5f")); }
    QColor background() const override { return Qt::white; }
    QColor onPrimary() const override { return QColor(0xE5, 0xE9, 0xFF); }
};

/* The dark primary keeps the inherited white onPrimary, while text on the background becomes pure
   black. */
class Light2 : public MyTheme
{
public:
    QString name() const override { return QStringLiteral("咖啡色"); }
    QColor primary() const override { return toColor(QStringLiteral("#5f3f28")); }
    QColor background() const override { return toColor(QStringLiteral("#feeac7")); }
    QColor onBackground() const override { return Qt::black; }
};
