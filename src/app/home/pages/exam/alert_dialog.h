#pragma once
#include <QString>

// Opens a modal alert over the current screen: a title, a text and one "OK"
// button that closes it. A click beside it closes it too.
void showAlertDialog(const QString &title, const QString &text);
