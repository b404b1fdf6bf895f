/*
 * Both forms hand the action on to runLater, one with a context object.
 */
#include "ex_int.h"

#include "toolkit/delay.h"

void toDelay(int ms, std::function<void()> action)
{
    runLater(ms, std::move(action));
}

void toDelay(int ms, QObject *context, std::function<void()> action)
{
    runLater(ms, context, std::move(action));
}
