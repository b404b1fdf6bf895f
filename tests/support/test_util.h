#pragma once
// Helpers for tests: console capture, waiting on the event loop, running tasks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <qcoro/qcorotask.h>

// Collects every console line while it lives (and still prints them).
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const;
    bool contains(const QString &line) const { return lines().contains(line); }
    // Lines that contain `part`.
    QStringList matching(const QString &part) const;
    // Everything captured, one line each.
    QString all() const { return lines().join(QLatin1Char('\n')); }
    void clear();

private:
    // Where this capture's lines begin: one made while another lives (a helper
    // inside a test) sees only what came after it.
    qsizetype m_start = 0;
};

// How long a wait for something that must happen may take before the test fails:
// generous, because the machine may be busy; a passing test never waits it out.
inline constexpr int kWaitMs = 5000;
// How long a wait for something that must not happen lasts: short, so a test that
// proves a quiet period stays fast.
inline constexpr int kQuietMs = 150;
// How long `run` lets a task take before the test fails.
inline constexpr int kRunMs = 20000;

// The answer of a wait: true when the awaited state came; when it did not, its
// message names what was awaited and where, so `ASSERT_TRUE(waitUntil(...))` says
// what never came. Converts to bool for callers that branch on it.
class WaitResult : public ::testing::AssertionResult
{
public:
    using ::testing::AssertionResult::AssertionResult;
    WaitResult(const ::testing::AssertionResult &result) : ::testing::AssertionResult(result) { }
    operator bool() const { return ::testing::AssertionResult::operator bool(); }
};

// Processes events until `condition` holds or `timeoutMs` passes. `what` names the
// awaited state (printed, with the caller's place, when the wait fails).
WaitResult waitUntil(const std::function<bool()> &condition, std::string_view what = {}, int timeoutMs = kWaitMs,
                     std::source_location where = std::source_location::current());
// The same without a description: a failure names the caller's place only.
WaitResult waitUntil(const std::function<bool()> &condition, int timeoutMs,
                     std::source_location where = std::source_location::current());
// A quiet period: processes events for `ms` while `what` must not happen, so the
// assertions after it prove it did not. With `happened`, fails as soon as it holds.
// The one wait meant to run its whole length, so keep `ms` short.
WaitResult expectQuiet(std::string_view what, const std::function<bool()> &happened = {}, int ms = kQuietMs,
                       std::source_location where = std::source_location::current());

// Processes events for `ms` milliseconds: only where no state or signal can be
// awaited (abandoned work draining away, a pause a page needs before input counts).
void pump(int ms);

// Delivers the events posted now and those they post in turn (polish, layout
// requests, a list asking its parent for another pass), so that sizes read after it
// are what the layouts decided. Not a wait: timers and replies are not awaited.
void flushLayouts();

// Names each case of a parameterised test after its parameter's `name`.
struct CaseName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &c) const
    {
        return c.param.name;
    }
};

// A loopback port that nothing listens on (a connection to it is refused).
quint16 refusedLocalPort();

namespace test_util_detail {
// What a running task shares with the loop that waits for it; held by both, so a
// task that outlives a timed-out `run` still finds it.
template <typename T>
struct RunState
{
    QEventLoop *loop = nullptr;
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->result.emplace();
        } else {
            state->result.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

[[noreturn]] void runTimedOut(std::string_view what, int timeoutMs, const std::source_location &where);

template <typename T>
std::shared_ptr<RunState<T>> runToEnd(QCoro::Task<T> task, std::string_view what, int timeoutMs,
                                      const std::source_location &where)
{
    auto state = std::make_shared<RunState<T>>();
    drive<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done)
        runTimedOut(what, timeoutMs, where);
    if (state->error)
        std::rethrow_exception(state->error);
    return state;
}
} // namespace test_util_detail

// Runs a task to completion on a nested event loop and returns its result; an
// exception of the task is rethrown here. A task that has not ended after
// `timeoutMs` fails the test with an exception naming `what` and the caller's place.
template <typename T>
T run(QCoro::Task<T> &&task, std::string_view what = "the task to end", int timeoutMs = kRunMs,
      std::source_location where = std::source_location::current())
{
    auto state = test_util_detail::runToEnd<T>(std::move(task), what, timeoutMs, where);
    return std::move(*state->result);
}

inline void run(QCoro::Task<> &&task, std::string_view what = "the task to end", int timeoutMs = kRunMs,
                std::source_location where = std::source_location::current())
{
    test_util_detail::runToEnd<void>(std::move(task), what, timeoutMs, where);
}
