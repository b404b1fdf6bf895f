/*
 * Dark variants that override only what differs from MyDark; the other colours are inherited. The
 * name is the key chooseTheme() matches, so changing one makes a stored choice fall back to the
 * first entry.
 */
#pragma once
#include "ex/ex_string.h"
#include "my_theme.h"

class Dark : public MyDark
{
public:
    QString name() const override { return QStringLiteral("深色"); }
};

class Dark1 : public MyDark
{
public:
    QString name() const override { return QStringLiteral("黄色"); }
    QColor primary() const override { return toColor(QStringLiteral("#febc45")); }
    QColor background() const override { return QColor(0x1B, 0x26, 0x2C); }
};

class Dark2 : public MyDark
{
public:
    QString name() const override { return QStringLiteral("青色"); }
    QColor primary() const override { return toColor(QStringLiteral("#18adb4")); }
    QColor background() const override { return toColor(QStringLiteral("#222831")); }
    QColor onPrimary() const override { return toColor(QStringLiteral("#eeeeee")); }
};
