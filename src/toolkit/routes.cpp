/*
 * Forwards screen requests to one process-wide Handler; each callback is checked on its own, so a
 * request whose callback is unset does nothing.
 */
#include "routes.h"

#include <utility>

namespace routes {

namespace {

Handler &handler()
{
    static Handler current;
    return current;
}

} // namespace

void replaceNamed(const QString &name)
{
    if (handler().replaceNamed)
        handler().replaceNamed(name);
}

void pushNamed(const QString &name, bool preventDuplicates)
{
    if (handler().pushNamed)
        handler().pushNamed(name, preventDuplicates);
}

void setHandler(Handler next)
{
    handler() = std::move(next);
}

} // namespace routes
