#pragma once
// Standard gaps, dividing lines and rounded boxes, in design units.
#include <QColor>
#include <QString>

class QFrame;
class QWidget;

class ThemeUtil
{
public:
    // Gap lengths (scaled design units; round them for layouts).
    static double height(double height = 12);
    static double width();
    // A horizontal line in a box `height` high, white at opacity 128.
    static QFrame *lineH(double height = 1, QWidget *parent = nullptr);
    // A vertical line in a box `width` wide, in the border colour.
    static QFrame *lineV(double width = 1, QWidget *parent = nullptr);
    // Style sheet of a box filled with `colour`, corners rounded to 12 (width-scaled).
    static QString boxDecoration(const QColor &colour);
};

// "rgba(r,g,b,a)" for style sheets.
QString cssColor(const QColor &c);
