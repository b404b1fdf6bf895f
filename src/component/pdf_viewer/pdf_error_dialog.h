#pragma once
#include <QString>

// The modal error dialog of the document viewer: title "错误", the message as
// selectable red text, one "确定" button that closes it. Returns the route id.
int showPdfErrorDialog(const QString &message);
