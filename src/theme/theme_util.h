#pragma once
// Standard gaps in design units (the lines and boxes are in the widget kit, ui_kit.h).
#include <QColor>
#include <QString>

class ThemeUtil
{
public:
    // Gap lengths (scaled design units; round them for layouts).
    static double height(double height = 12);
    static double width();
};

// "rgba(r,g,b,a)" for style sheets.
QString cssColor(const QColor &c);
