#pragma once
// How a TapArea describes itself to assistive technology: its role, name and
// description, focus and the states it adds, and a press action that activates
// it. Subclasses of TapArea that carry a value (a rating) derive from this and
// install a factory for their class name (asked before TapArea's).
#include <QAccessibleWidget>

class TapArea;

class TapAreaAccessible : public QAccessibleWidget
{
public:
    explicit TapAreaAccessible(TapArea *area);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    TapArea *area() const;

    // Makes TapArea and its subclasses use this description (once per program).
    static void installFactory();
};
