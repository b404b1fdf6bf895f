#pragma once
// A wait for a value that replies still on their way may change: done once it has
// stayed the same for `steadyMs`.
#include "test_util.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

inline WaitResult waitSteady(const std::function<QString()> &value, int steadyMs, std::string_view what,
                             std::source_location where = std::source_location::current())
{
    QString seen = value();
    QElapsedTimer unchanged;
    unchanged.start();
    return waitUntil(
        [&] {
            if (value() != seen) {
                seen = value();
                unchanged.restart();
            }
            return unchanged.elapsed() >= steadyMs;
        },
        what, kWaitMs, where);
}
