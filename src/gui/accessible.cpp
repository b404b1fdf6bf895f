#include "accessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "tessaryAccessibleRole";

// A plain widget with the role it was given; read each time, so a role set after
// the description was made still counts.
class RoleAccessible : public QAccessibleWidget
{
public:
    explicit RoleAccessible(QWidget *widget) : QAccessibleWidget(widget) { }
    QAccessible::Role role() const override
    {
        const QAccessible::Role assigned = assignedAccessibleRole(widget());
        return assigned == QAccessible::NoRole ? QAccessibleWidget::role() : assigned;
    }
};

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    // Asked at the plain QWidget level only: classes that Qt describes better
    // (labels, buttons, fields) keep their own descriptions.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (assignedAccessibleRole(widget) == QAccessible::NoRole)
        return nullptr;
    return new RoleAccessible(widget);
}

} // namespace

void assignAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
}

QAccessible::Role assignedAccessibleRole(const QWidget *widget)
{
    const QVariant role = widget ? widget->property(kRoleProperty) : QVariant();
    return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::NoRole;
}

void announceAlert(QWidget *widget)
{
    if (!widget)
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
