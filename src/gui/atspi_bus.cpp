#include "atspi_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace atspi_bus {

// An object on the bus as AT-SPI names it: the application's bus name and a path.
struct Reference
{
    QString service;
    QDBusObjectPath path;

    friend QDBusArgument &operator<<(QDBusArgument &argument, const Reference &reference)
    {
        argument.beginStructure();
        argument << reference.service << reference.path;
        argument.endStructure();
        return argument;
    }
    friend const QDBusArgument &operator>>(const QDBusArgument &argument, Reference &reference)
    {
        argument.beginStructure();
        argument >> reference.service >> reference.path;
        argument.endStructure();
        return argument;
    }
};

} // namespace atspi_bus

Q_DECLARE_METATYPE(atspi_bus::Reference)

namespace {

using atspi_bus::Reference;

// Qt's bridge opens its accessibility-bus connection under this name; a
// connection by the same name in the process is that one.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString kWindowEvents = QStringLiteral("org.a11y.atspi.Event.Window");

QDBusConnection bridgeConnection()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<Reference>();
        return true;
    }();
    Q_UNUSED(registered);
    return QDBusConnection(kBridgeConnection);
}

// The path the bridge gives an object: the application's root, or its id.
QString pathOf(QAccessibleInterface *object)
{
    if (object->role() == QAccessible::Application)
        return kRootPath;
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(object));
}

// One AT-SPI event as the bridge sends its own: kind, two numbers, a value, and
// the application's root.
void send(const QDBusConnection &bus, const QString &path, const QString &interface, const QString &member,
          const QString &kind, int detail1, const QVariant &value)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
    signal << kind << detail1 << 0 << QVariant::fromValue(QDBusVariant(value))
           << QVariant::fromValue(Reference{bus.baseService(), QDBusObjectPath(kRootPath)});
    bus.send(signal);
}

// The connection, when a bridge is on and connected; the object's interface valid.
bool ready(QAccessibleInterface *object, QDBusConnection &bus)
{
    if (!object || !object->isValid() || !QAccessible::isActive())
        return false;
    bus = bridgeConnection();
    return bus.isConnected();
}

void sendWindowEvent(QAccessibleInterface *window, const QString &member)
{
    QDBusConnection bus(QString{});
    if (!ready(window, bus))
        return;
    send(bus, pathOf(window), kWindowEvents, member, QString(), 0, window->text(QAccessible::Name));
}

} // namespace

void sendExpandedChange(QAccessibleInterface *object, bool expanded)
{
    QDBusConnection bus(QString{});
    if (!ready(object, bus))
        return;
    const QString path = pathOf(object);
    const QVariant self = QVariant::fromValue(Reference{bus.baseService(), QDBusObjectPath(path)});
    send(bus, path, kObjectEvents, QStringLiteral("StateChanged"), QStringLiteral("expanded"), expanded ? 1 : 0, self);
    send(bus, path, kObjectEvents, QStringLiteral("StateChanged"), QStringLiteral("collapsed"), expanded ? 0 : 1, self);
}

void sendDialogOpened(QObject *overlay)
{
    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(overlay);
    sendWindowEvent(dialog, QStringLiteral("Create"));
    sendWindowEvent(dialog, QStringLiteral("Activate"));
}

void sendDialogClosed(QObject *overlay)
{
    sendWindowEvent(QAccessible::queryAccessibleInterface(overlay), QStringLiteral("Deactivate"));
    // The window it lay in has the keys again, as after a dialog window closes.
    auto *widget = qobject_cast<QWidget *>(overlay);
    QWidget *window = widget ? widget->window() : nullptr;
    if (window && window != widget && window->isActiveWindow())
        sendWindowEvent(QAccessible::queryAccessibleInterface(window), QStringLiteral("Activate"));
}
