/*
 * Holds the one set of timings in force; an override edits it in place and puts its saved copy
 * back at the end.
 */
#include "timings.h"

namespace {

Timings &current()
{
    static Timings values;
    return values;
}

} // namespace

const Timings &timings()
{
    return current();
}

TimingsOverride::TimingsOverride() : m_saved(current()) { }

TimingsOverride::~TimingsOverride()
{
    // Nested overrides must end in reverse order, or an outdated copy would be restored.
    current() = m_saved;
}

Timings *TimingsOverride::operator->()
{
    return &current();
}

Timings &TimingsOverride::operator*()
{
    return current();
}
