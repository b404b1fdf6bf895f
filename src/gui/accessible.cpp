#include "accessible.h"

#include "atspi_bus.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "tessaryAccessibleRole";
constexpr char kLiveRegion[] = "live_region";
constexpr char kSelectedProperty[] = "tessaryAccessibleSelected";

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
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant selected = widget()->property(kSelectedProperty);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        return s;
    }
};

// An icon drawn with the icon font: its text is a private-use character that a
// screen reader would spell out. It is a picture named for what it does when a
// caller named it, and hidden from assistive technology otherwise.
class IconAccessible : public QAccessibleWidget
{
public:
    explicit IconAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) { }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->accessibleName().isEmpty())
            s.invisible = true;
        return s;
    }
};

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("IconLabel") && object && object->isWidgetType())
        return new IconAccessible(static_cast<QWidget *>(object));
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

void installAccessibleFactories()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void assignAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    installAccessibleFactories();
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

namespace {

// Sends DialogStart each time the overlay it watches is shown.
class DialogOpenWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt 6.4's bridge drops the dialog events: the bus hears the window
        // events a dialog window would send.
        if (event->type() == QEvent::Show) {
            QAccessibleEvent opened(watched, QAccessible::DialogStart);
            QAccessible::updateAccessibility(&opened);
            sendDialogOpened(watched);
        } else if (event->type() == QEvent::Hide) {
            QAccessibleEvent closed(watched, QAccessible::DialogEnd);
            QAccessible::updateAccessibility(&closed);
            sendDialogClosed(watched);
        }
        return false;
    }
};

} // namespace

QWidget *liveRegion(QWidget *context)
{
    QWidget *window = context ? context->window() : nullptr;
    return window ? window->findChild<QWidget *>(QLatin1String(kLiveRegion), Qt::FindDirectChildrenOnly) : nullptr;
}

void announce(QWidget *context, const QString &text)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window || text.isEmpty())
        return;
    QWidget *region = liveRegion(window);
    if (!region) {
        // A point in the corner, drawn as nothing, never in the way of a click or a
        // Tab: only its accessible description counts.
        region = new QWidget(window);
        region->setObjectName(QLatin1String(kLiveRegion));
        region->setAttribute(Qt::WA_TransparentForMouseEvents);
        region->setAttribute(Qt::WA_NoSystemBackground);
        region->setFocusPolicy(Qt::NoFocus);
        region->setGeometry(0, 0, 1, 1);
        assignAccessibleRole(region, QAccessible::Notification);
    }
    region->hide();
    region->setAccessibleName(text);
    region->show();
}

void describeAsDialog(QWidget *overlay, QAccessible::Role role, const QString &name, const QString &description)
{
    if (!overlay)
        return;
    assignAccessibleRole(overlay, role);
    overlay->setAccessibleName(name);
    overlay->setAccessibleDescription(description);
    if (!overlay->property("tessaryDialogWatched").toBool()) {
        overlay->setProperty("tessaryDialogWatched", true);
        overlay->installEventFilter(new DialogOpenWatcher(overlay));
    }
}

namespace {

// Announces `text` for `view` unless it is what `view` said last under `key`.
void announceChange(QWidget *view, const char *key, const QString &text)
{
    if (!view || view->property(key).toString() == text)
        return;
    view->setProperty(key, text);
    // A view that is not on screen yet (being built, covered) says nothing.
    if (view->isVisible())
        announce(view, text);
}

} // namespace

void announceZoom(QWidget *view, int percent)
{
    announceChange(view, "tessaryHeardZoom", QStringLiteral("缩放 %1%").arg(percent));
}

void announcePage(QWidget *view, int page, int pageCount)
{
    announceChange(view, "tessaryHeardPage", QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pageCount));
}

void setAccessibleSelected(QWidget *widget, bool selected)
{
    if (!widget)
        return;
    const QVariant before = widget->property(kSelectedProperty);
    widget->setProperty(kSelectedProperty, selected);
    if (before.isValid() && before.toBool() == selected)
        return;
    QAccessibleEvent event(widget, QAccessible::Selection);
    QAccessible::updateAccessibility(&event);
}
