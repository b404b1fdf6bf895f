#pragma once
#include <QString>

// The system's styled toast: centred, 2 s, one at a time.
void toHint(const QString &text);
// The toast facility's plain text toast (its own look and duration).
void toPlainToast(const QString &text);
