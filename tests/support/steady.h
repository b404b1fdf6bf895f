#pragma once
// A wait for a value that replies still on their way may change: done once it has
// stayed the same for `steadyMs`.
#include "test_util.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// Any value that compares with ==.
template <typename Value>
WaitResult waitSteadyValue(const std::function<Value()> &value, int steadyMs, std::string_view what,
                           int timeoutMs = kWaitMs, std::source_location where = std::source_location::current())
{
    Value seen = value();
    QElapsedTimer unchanged;
    unchanged.start();
    return waitUntil(
        [&] {
            Value now = value();
            if (!(now == seen)) {
                seen = std::move(now);
                unchanged.restart();
            }
            return unchanged.elapsed() >= steadyMs;
        },
        what, timeoutMs, where);
}

inline WaitResult waitSteady(const std::function<QString()> &value, int steadyMs, std::string_view what,
                             std::source_location where = std::source_location::current())
{
    return waitSteadyValue<QString>(value, steadyMs, what, kWaitMs, where);
}
