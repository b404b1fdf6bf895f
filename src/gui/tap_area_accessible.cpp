#include "tap_area_accessible.h"

#include "tap_area.h"

namespace {

QAccessibleInterface *tapAreaFactory(const QString &className, QObject *object)
{
    // At the TapArea level only: a subclass's own factory, asked at its class name
    // first, takes precedence.
    if (className != QLatin1String("TapArea"))
        return nullptr;
    auto *area = qobject_cast<TapArea *>(object);
    return area ? new TapAreaAccessible(area) : nullptr;
}

} // namespace

TapAreaAccessible::TapAreaAccessible(TapArea *area) : QAccessibleWidget(area, QAccessible::Button) { }

TapArea *TapAreaAccessible::area() const
{
    return static_cast<TapArea *>(widget());
}

QAccessible::Role TapAreaAccessible::role() const
{
    return area()->accessibleRole();
}

QAccessible::State TapAreaAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    area()->describeState(state);
    return state;
}

QStringList TapAreaAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (area()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void TapAreaAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && area()->isEnabled())
        area()->activate();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList TapAreaAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void TapAreaAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(tapAreaFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
