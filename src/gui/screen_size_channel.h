#pragma once
// The screen-size channel to the desktop runner. It answers "getScreenSize" with a
// map of floating-point "width" and "height" (a null reply counts as an empty map);
// a call without a handler fails. The program's own runner answers from the
// primary screen; tests install a fake.
#include <QSizeF>
#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

inline constexpr const char *kScreenInfoChannel = "com.example.tessary/screen_info";

class ScreenSizeChannel
{
public:
    virtual ~ScreenSizeChannel() = default;
    // Invokes a method; throws AppError when no handler answers.
    virtual QCoro::Task<QVariant> invokeMethod(QString method) = 0;

    static ScreenSizeChannel &current();
    static void install(std::unique_ptr<ScreenSizeChannel> channel);
};

// The runner's side: the primary screen's size in logical pixels.
class PlatformScreenSizeChannel : public ScreenSizeChannel
{
public:
    QCoro::Task<QVariant> invokeMethod(QString method) override;
};

// Asks the channel for the screen size; never fails (1920 × 1080 on any failure).
QCoro::Task<QSizeF> getScreenSize();
