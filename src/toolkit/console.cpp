/*
 * Passes each line to Qt's info log, without quotes around it.
 */
#include "console.h"

#include <QDebug>

void console(const QString &line)
{
    qInfo().noquote() << line;
}
