#pragma once
// Opens the font engines a screen will need while an earlier one waits for the
// student (the login screen, while the password is typed), so that the next screen
// lays out its first frame without matching and opening font files then.
#include <QFont>
#include <QList>
#include <QString>

// Measures `sample` in each font (which opens its engines for the scripts in the
// sample) and keeps the fonts, so that the engines stay in the font cache.
void warmFonts(const QList<QFont> &fonts, const QString &sample);
