#pragma once
#include <QColor>
#include <QString>

// "#rrggbb" (the "#" optional) as an opaque colour.
QColor toColor(const QString &hex);
