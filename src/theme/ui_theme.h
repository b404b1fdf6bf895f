#pragma once
// Colour roles of the application theme (the toolkit's default light scheme).
#include <QColor>

class UiTheme
{
public:
    static QColor primary();
    static QColor onPrimary();
    static QColor onBackground();
    static QColor onBackgroundCopy(double d = 0.6);
    static QColor border();
    static QColor getTextColor(bool selected);
    static QColor getOnPrimary(bool selected);

    // Further roles of the same scheme that screens use.
    static QColor surface();
    static QColor card();
    static QColor icon();
    static QColor error();
};
