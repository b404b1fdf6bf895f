#pragma once
// Helpers for tests: console capture, waiting on the event loop, running tasks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTest>
#include <exception>
#include <functional>
#include <optional>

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
};

// Processes events until `condition` holds or `timeoutMs` passes; returns the condition.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
// Processes events for `ms` milliseconds.
void pump(int ms);

// A loopback port that nothing listens on (a connection to it is refused).
quint16 refusedLocalPort();

// Runs a task to completion on a nested event loop and returns its result; an
// exception of the task is rethrown here.
template <typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::optional<T> result;
    std::exception_ptr error;
    auto driver = [&](QCoro::Task<T> t) -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(t));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    driver(std::move(task));
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void run(QCoro::Task<> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto driver = [&](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    driver(std::move(task));
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}
