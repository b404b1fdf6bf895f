/*
 * Sits in front of Qt's accessibility update handling and rewrites text events of line edits that
 * hide their text. guard() builds a masked copy of such an event on the stack and gives it to
 * pass(), which forwards it to the handler that was installed before or, without one, to Qt
 * itself. Events of other objects and of other types go through unchanged.
 */
#include "password_guard.h"

#include "password_accessible.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

QAccessible::UpdateHandler g_before = nullptr;

QString masked(const QLineEdit *field, const QString &text)
{
    if (field->echoMode() == QLineEdit::NoEcho || text.isEmpty())
        return QString();
    return accessibleMask(text.size());
}

void pass(QAccessibleEvent *event)
{
    if (g_before) {
        g_before(event);
        return;
    }
    // Qt hands an event to its platform bridge only while no handler is installed:
    // step aside for this one (the handler on top may be another that forwards here).
    const QAccessible::UpdateHandler top = QAccessible::installUpdateHandler(nullptr);
    // With a handler still installed this call would come straight back to it and recurse without
    // end, so the handler is put back only afterwards.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(top);
}

void guard(QAccessibleEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(event->object());
    if (!field || field->echoMode() == QLineEdit::Normal)
        return pass(event);
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        const QString text = masked(field, e->textInserted());
        if (text.isEmpty())
            return;
        QAccessibleTextInsertEvent safe(field, e->changePosition(), text);
        // The event's constructor derives a cursor position from the inserted text; the real one
        // is copied over it.
        safe.setCursorPosition(e->cursorPosition());
        return pass(&safe);
    }
    case QAccessible::TextRemoved: {
        const auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        const QString text = masked(field, e->textRemoved());
        if (text.isEmpty())
            return;
        QAccessibleTextRemoveEvent safe(field, e->changePosition(), text);
        safe.setCursorPosition(e->cursorPosition());
        return pass(&safe);
    }
    case QAccessible::TextUpdated: {
        const auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        const QString removed = masked(field, e->textRemoved());
        const QString inserted = masked(field, e->textInserted());
        // One side alone may be empty: replacing three characters by one reports "***" and "*".
        if (removed.isEmpty() && inserted.isEmpty())
            return;
        QAccessibleTextUpdateEvent safe(field, e->changePosition(), removed, inserted);
        safe.setCursorPosition(e->cursorPosition());
        return pass(&safe);
    }
    default:
        return pass(event);
    }
}

} // namespace

void guardPasswordFields()
{
    // The static makes repeated calls harmless: a second installation would store guard as its own
    // predecessor, and pass() would loop.
    static const bool installed = [] {
        g_before = QAccessible::installUpdateHandler(&guard);
        QAccessible::installFactory(&passwordFieldAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
