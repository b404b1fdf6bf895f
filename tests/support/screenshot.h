#pragma once
// Pictures of screens taken by render tests, for a person to look at.
#include <QString>

class QWidget;

// Grabs `widget` (the grab must give a picture) and, when TESSARY_SHOTS_DIR names a
// folder, saves it there as `name`.png. Pending layout and paint events run first.
void keepShot(QWidget *widget, const QString &name);
