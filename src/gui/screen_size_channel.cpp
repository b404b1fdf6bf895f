/*
 * Asks a replaceable channel for the screen size and turns the reply into a QSizeF. getScreenSize
 * awaits the current channel, checks the types in its reply and fills in defaults for what is
 * absent. A std::exception on the way is logged and answered with 1920 by 1080, so the awaiting
 * caller gets a size instead of that error.
 */
#include "screen_size_channel.h"

#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/number_format.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantMap>

namespace {
std::unique_ptr<ScreenSizeChannel> &slot()
{
    static std::unique_ptr<ScreenSizeChannel> channel = std::make_unique<PlatformScreenSizeChannel>();
    return channel;
}

// A member that must be a floating-point number; absent or null gives the default.
double member(const QVariantMap &map, const QString &key, double fallback)
{
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull())
        return fallback;
    // No conversion is tried: an integer 1920 is refused just as a string would be.
    if (v.typeId() != QMetaType::Double)
        throw AppError(QStringLiteral("type '%1' is not a subtype of type 'double?' in type cast")
                           .arg(QString::fromLatin1(v.typeName())));
    return v.toDouble();
}
} // namespace

ScreenSizeChannel &ScreenSizeChannel::current()
{
    return *slot();
}

// The replaced channel is destroyed here, so a reference from current() must not be kept across
// this call. The new one must not be null, as current() dereferences it unchecked.
void ScreenSizeChannel::install(std::unique_ptr<ScreenSizeChannel> channel)
{
    slot() = std::move(channel);
}

// Being a coroutine, it does not throw at the call: the exception is kept in the task and rethrown
// where that is awaited.
QCoro::Task<QVariant> PlatformScreenSizeChannel::invokeMethod(QString method)
{
    if (method != QLatin1String("getScreenSize"))
        throw AppError(QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
                           .arg(method, QString::fromLatin1(kScreenInfoChannel)));
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw AppError(QStringLiteral("PlatformException(no_screen, No screen is attached)"));
    const QSize size = screen->size();
    // The casts matter, because member() accepts doubles only and QSize holds integers.
    co_return QVariantMap{{QStringLiteral("width"), double(size.width())},
                          {QStringLiteral("height"), double(size.height())}};
}

QCoro::Task<QSizeF> getScreenSize()
{
    try {
        const QVariant reply = co_await ScreenSizeChannel::current().invokeMethod(QStringLiteral("getScreenSize"));
        QVariantMap map;
        if (reply.isValid() && !reply.isNull()) {
            if (reply.typeId() != QMetaType::QVariantMap)
                throw AppError(QStringLiteral("type '%1' is not a subtype of type 'Map<Object?, Object?>?'")
                                   .arg(QString::fromLatin1(reply.typeName())));
            map = reply.toMap();
        }
        const double width = member(map, QStringLiteral("width"), 1920.0);
        const double height = member(map, QStringLiteral("height"), 1080.0);
        console(QStringLiteral("通过平台通道获取的屏幕尺寸: %1x%2").arg(formatDouble(width), formatDouble(height)));
        co_return QSizeF(width, height);
    } catch (const std::exception &e) {
        // Both values fall back together: if the height is refused, a good width is dropped as
        // well.
        console(QStringLiteral("获取屏幕尺寸出错，使用默认值: %1").arg(errorText(e)));
        co_return QSizeF(1920.0, 1080.0);
    }
}
