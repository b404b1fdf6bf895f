#pragma once
// What every fuzz target shares: one offscreen application made on first use,
// private stores (an INI file in a temporary folder, the in-memory secret store),
// the development K2 cached with an expiry far ahead so no decryption asks the
// service, console lines collected instead of printed, and a way to run a
// coroutine to its end on the event loop.
#include "fuzz_target.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace fuzzenv {

// Safe to call on every input; the work is done once.
void init();

// The K2 the environment caches (the development backend's piece).
QString serverKey();

// Console lines printed since the last clearConsole().
const QStringList &consoleLines();
void clearConsole();
bool consoleContains(const QString &part);

// Aborts with the message: a broken property is a finding like a crash.
[[noreturn]] void fail(const char *what, const QString &detail = {});
#define FUZZ_CHECK(cond, detail)                                                                                       \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::fuzzenv::fail(#cond, detail);                                                                            \
    } while (0)

QByteArray bytes(const uint8_t *data, size_t size);

// Processes pending events (timers due now, posted events, deferred deletes).
void processEvents();

// Runs a task to its end; its exception is handed back, not thrown. A task that
// has not ended within `limitMs` of event-loop time is a hang and aborts.
template <typename T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
};
void runLoopUntil(const bool &done, int limitMs);

template <typename T>
Outcome<T> run(QCoro::Task<T> &&task, int limitMs = 5000)
{
    Outcome<T> out;
    bool done = false;
    auto driver = [&](QCoro::Task<T> t) -> QCoro::Task<> {
        try {
            out.value.emplace(co_await std::move(t));
        } catch (...) {
            out.error = std::current_exception();
        }
        done = true;
    };
    driver(std::move(task));
    runLoopUntil(done, limitMs);
    return out;
}

} // namespace fuzzenv
