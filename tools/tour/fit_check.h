#pragma once
// What a screen shows past the window's edge: a widget that reaches beyond the
// window (outside a scroll area, which shows such content by scrolling) is content
// the student can neither see nor reach.
#include <QStringList>

class QWidget;

// One line per widget past the edge: its path of object names or classes, its
// rectangle in the window and the window's size. Empty when everything fits.
QStringList widgetsPastTheEdge(QWidget *window);

// One line per visible scroll bar that wears the platform's look instead of the
// theme's (told by its thickness). Empty when every bar is themed.
QStringList unstyledScrollBars(QWidget *window);

// One line per visible text (a label, a button's or a field's) drawn smaller than
// `minPixels`: too small to read. Empty when every text is large enough.
QStringList textsTooSmall(QWidget *window, int minPixels);
