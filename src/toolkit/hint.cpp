/*
 * Forwards each hint with its style to one process-wide sink, which setHintSink replaces; while
 * the sink is empty, hints are dropped.
 */
#include "hint.h"

#include <utility>

namespace {

HintSink &sink()
{
    static HintSink current;
    return current;
}

void send(const QString &text, HintStyle style)
{
    if (const HintSink &to = sink())
        to(text, style);
}

} // namespace

void toHint(const QString &text)
{
    send(text, HintStyle::Styled);
}

void toPlainToast(const QString &text)
{
    send(text, HintStyle::Plain);
}

void setHintSink(HintSink next)
{
    sink() = std::move(next);
}
