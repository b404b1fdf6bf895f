/*
 * Drives windows by simulated keys and reads back what Qt's accessibility interfaces say about the
 * widgets reached. The queries go through accessibleFacts, which takes a snapshot, and the walks
 * build on it: tabWalk activates the window, focuses its first widget and hands over to
 * walkTabOrder. AccessibleEventLog works apart from these, as a link in Qt's chain of update
 * handlers.
 */
#include "keyboard_access.h"

#include <QApplication>
#include <QMetaEnum>
#include <QTest>
#include <algorithm>

namespace {
// Qt takes a plain function as its handler, with no room for an object, so the static handle()
// finds the living log here.
AccessibleEventLog *g_log = nullptr;

FocusStop stopAt(QWidget *widget)
{
    FocusStop stop;
    stop.widget = widget;
    stop.objectName = widget->objectName();
    const AccessibleFacts facts = accessibleFacts(widget);
    stop.role = facts.role;
    stop.name = facts.name;
    return stop;
}
} // namespace

std::vector<FocusStop> walkTabOrder(QWidget *window, bool backwards, int limit)
{
    std::vector<FocusStop> stops;
    QWidget *start = QApplication::focusWidget();
    // isAncestorOf is false for the window itself, so a window that holds the focus is not
    // recorded as the start.
    if (start && window->isAncestorOf(start))
        stops.push_back(stopAt(start));
    // The limit counts presses: with a start already recorded, up to limit + 1 stops can come
    // back.
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        // With nothing focused, the key goes to the window, which lets the first press bring the
        // focus in.
        QWidget *target = focus ? focus : window;
        if (backwards)
            QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(target, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now)
            break;
        // Any stop seen before ends the walk, not just the first one: A, B, C, B returns A, B, C.
        // A key that leaves the focus where it is ends it too.
        const bool seen =
            std::any_of(stops.begin(), stops.end(), [now](const FocusStop &s) { return s.widget == now; });
        if (seen)
            break;
        stops.push_back(stopAt(now));
    }
    return stops;
}

std::vector<std::string> stopNames(const std::vector<FocusStop> &stops)
{
    std::vector<std::string> names;
    for (const FocusStop &s : stops)
        names.push_back(s.objectName.toStdString());
    return names;
}

AccessibleFacts accessibleFacts(QObject *object)
{
    AccessibleFacts facts;
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    // The defaults go back with `found` false, so callers can tell an object without an interface
    // from one with an empty name.
    if (!iface || !iface->isValid())
        return facts;
    facts.found = true;
    facts.role = iface->role();
    facts.name = iface->text(QAccessible::Name);
    facts.description = iface->text(QAccessible::Description);
    facts.state = iface->state();
    if (QAccessibleValueInterface *value = iface->valueInterface())
        facts.value = value->currentValue().toString();
    if (QAccessibleActionInterface *actions = iface->actionInterface())
        facts.actions = actions->actionNames();
    return facts;
}

std::string roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char *key = roles.valueToKey(role);
    // A value outside the enum has no key and is shown as its number.
    return key ? key : std::to_string(int(role));
}

::testing::AssertionResult hasAccessible(QObject *object, QAccessible::Role role, const QString &name)
{
    if (!object)
        return ::testing::AssertionFailure() << "no object";
    const AccessibleFacts facts = accessibleFacts(object);
    const std::string what = object->objectName().toStdString();
    if (!facts.found)
        return ::testing::AssertionFailure() << what << " has no accessible description";
    if (facts.role != role || facts.name != name)
        return ::testing::AssertionFailure()
            << what << " is " << roleName(facts.role) << " \"" << facts.name.toStdString() << "\", expected "
            << roleName(role) << " \"" << name.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

AccessibleEventLog::AccessibleEventLog()
{
    // Set before the handler is installed, so that the first event already finds its log.
    g_log = this;
    // The handler before it (the program's password guard) still gets every event.
    m_before = QAccessible::installUpdateHandler(&AccessibleEventLog::handle);
}

AccessibleEventLog::~AccessibleEventLog()
{
    // The earlier handler is put back before the pointer is cleared. This undoes the right link
    // only if no other handler was installed in the meantime.
    QAccessible::installUpdateHandler(m_before);
    g_log = nullptr;
}

void AccessibleEventLog::handle(QAccessibleEvent *event)
{
    if (!g_log)
        return;
    // Role and name are copied now because the object may change or be deleted before the test
    // reads the entry; the guarded pointer then turns null.
    Entry entry{event->type(), event->object(), QAccessible::NoRole, QString()};
    if (QAccessibleInterface *iface = event->accessibleInterface(); iface && iface->isValid()) {
        entry.role = iface->role();
        entry.name = iface->text(QAccessible::Name);
    }
    g_log->m_entries.push_back(entry);
    if (g_log->m_before)
        g_log->m_before(event);
}

QStringList AccessibleEventLog::namesOf(QAccessible::Event type, QAccessible::Role role) const
{
    QStringList names;
    for (const Entry &e : m_entries)
        if (e.type == type && e.role == role)
            names << e.name;
    return names;
}

QStringList AccessibleEventLog::focusTargets() const
{
    QStringList targets;
    for (const Entry &e : m_entries)
        if (e.type == QAccessible::Focus)
            targets << (!e.object ? QStringLiteral("(gone)")
                            : e.object->objectName().isEmpty()
                            ? QString::fromLatin1(e.object->metaObject()->className())
                            : e.object->objectName());
    return targets;
}

QString describe(const AccessibleStop &stop)
{
    return QStringLiteral("%1 %2").arg(QString::fromStdString(roleName(stop.role)), stop.name);
}

QStringList describe(const QList<AccessibleStop> &stops)
{
    QStringList out;
    for (const AccessibleStop &stop : stops)
        out << describe(stop);
    return out;
}

QAccessible::Role accessibleRole(QWidget *widget)
{
    return accessibleFacts(widget).role;
}

QString accessibleName(QWidget *widget)
{
    return accessibleFacts(widget).name;
}

QAccessible::State accessibleState(QWidget *widget)
{
    return accessibleFacts(widget).state;
}

QString describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(no focus)");
    return describe(AccessibleStop{accessibleRole(widget), accessibleName(widget)});
}

WaitResult activate(QWidget *widget, std::source_location where)
{
    QWidget *window = widget->window();
    window->activateWindow();
    // Activation arrives through the event loop, so it is waited for. `where` carries the caller's
    // position into the failure message.
    return waitUntil([window] { return QApplication::activeWindow() == window; }, "the window to become active",
                     kWaitMs, where);
}

WaitResult focusOn(QWidget *widget, std::source_location where)
{
    // Without an active window the focus would not arrive, so a failed activation is returned as
    // it is, before the focus is tried.
    WaitResult active = activate(widget, where);
    if (!active)
        return active;
    widget->setFocus(Qt::TabFocusReason);
    const std::string what = "the focus on " + widget->objectName().toStdString();
    return waitUntil([widget] { return widget->hasFocus(); }, what, kWaitMs, where);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    // Falls back to the active window; with neither, the key press is dropped without a failure.
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(key), modifiers);
}

QList<QWidget *> tabWalk(QWidget *first, QWidget *scope, int limit)
{
    QList<QWidget *> stops;
    // A focus that does not arrive gives an empty list, which a caller sees only by comparing the
    // stops.
    if (!first || !focusOn(first))
        return stops;
    // `first` takes one place of the limit: 80 means `first` and at most 79 presses. The scope
    // only filters the result, so stops outside it still use up presses, and a widget deleted
    // during the walk is left out.
    for (const FocusStop &stop : walkTabOrder(first->window(), false, limit - 1))
        if (stop.widget && (!scope || stop.widget == scope || scope->isAncestorOf(stop.widget)))
            stops << stop.widget.data();
    return stops;
}

QStringList tabWalkText(QWidget *first, QWidget *scope, int limit)
{
    QStringList out;
    for (QWidget *stop : tabWalk(first, scope, limit))
        out << describe(stop);
    return out;
}
