#pragma once
#include <QObject>
#include <functional>

// Runs `action` once after `ms` milliseconds; returns at once. With 0 it runs after
// the current event has been handled.
void toDelay(int ms, std::function<void()> action);
void toDelay(int ms, QObject *context, std::function<void()> action);
