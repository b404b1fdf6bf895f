/*
 * Passes both kinds of message to the one shared Toast.
 */
#include "ex_hint.h"

#include "toolkit/toast.h"

void toHint(const QString &text)
{
    Toast::instance().showHint(text);
}

void toPlainToast(const QString &text)
{
    Toast::instance().showPlain(text);
}
