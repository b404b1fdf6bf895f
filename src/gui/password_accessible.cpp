/*
 * Presents a password field to assistive technology as a row of asterisks. The factory function
 * builds the interface object for a line edit that hides its text, and the object's text,
 * selection and offset queries work on what shown() returns, so counts, ranges and pieces agree
 * with each other. The object keeps no copy of the text and reads the line edit afresh on each
 * call. Since the factory decides by the echo mode at creation, hidePasswordText sets the mode
 * before it drops an interface made earlier.
 */
#include "password_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <algorithm>

namespace {

class PasswordFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PasswordFieldAccessible(QLineEdit *field) : QAccessibleWidget(field, QAccessible::EditableText) { }

    // The base class does not know of the second base, so the text interface is offered here. The
    // static_cast has to come before the conversion to void *, because it moves the pointer to
    // that base's part of the object.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        QString text = QAccessibleWidget::text(t);
        // A name that was set wins; the placeholder stands in only when there is none.
        if (t == QAccessible::Name && text.isEmpty())
            text = field()->placeholderText();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface: offsets into what the field shows, which has as many
    // characters as the text (or none).
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // A line edit has one selection at most, so any index but 0 leaves the range at 0, 0. The
        // end is exclusive: three characters selected from position 2 give 2 and 5.
        if (index == 0 && field()->hasSelectedText() && !shown().isEmpty()) {
            *start = field()->selectionStart();
            *end = *start + field()->selectionLength();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() && !shown().isEmpty() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { field()->deselect(); }
    // The interface passes an exclusive end where QLineEdit wants a length: 2 and 5 become
    // setSelection(2, 3).
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    int cursorPosition() const override { return shown().isEmpty() ? 0 : field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        const QString all = shown();
        if (start < 0 || start > all.size())
            return QString();
        return all.mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The point comes in screen coordinates, while cursorPositionAt expects the field's own.
        return shown().isEmpty() ? -1 : field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override { }
    // The masks tell nothing of words or lines: the whole of it is one word and one
    // line. (Qt's general boundary search never ends on a text without a word.)
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return piece(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return piece(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return piece(offset, type, 1, start, end);
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = 0;
        *end = std::max(offset, characterCount());
        return QString();
    }

private:
    // The character at offset + step, or for any other boundary the whole text when
    // step is 0 (there is none before or after it).
    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int *start, int *end) const
    {
        QString all = shown();
        *start = *end = -1;
        // An offset equal to the size is let through, since the cursor can stand behind the last
        // character. On refusal both bounds stay -1.
        if (offset < 0 || offset > all.size())
            return QString();
        if (type != QAccessible::CharBoundary) {
            if (step != 0 || all.isEmpty())
                return QString();
            *start = 0;
            *end = int(all.size());
            return all;
        }
        // With four characters, offset 4 and step -1 give the last one, as 3 to 4; offset 4 and
        // step 0 find nothing.
        const int at = offset + step;
        if (at < 0 || at >= all.size())
            return QString();
        *start = at;
        *end = at + 1;
        return all.mid(at, 1);
    }

    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
    // In Password mode only the length of the displayed text is used, so a character that the
    // style shows briefly before masking it does not get out either.
    QString shown() const
    {
        const QString shown = field()->displayText();
        return field()->echoMode() == QLineEdit::Password ? accessibleMask(shown.size()) : shown;
    }
};

} // namespace

QString accessibleMask(qsizetype characters)
{
    return QString(characters, QLatin1Char('*'));
}

QAccessibleInterface *passwordFieldAccessible(const QString &, QObject *object)
{
    auto *field = qobject_cast<QLineEdit *>(object);
    // The object's type decides, not the class name passed as key, so subclasses of QLineEdit
    // count too. Null leaves the object to Qt's other factories.
    if (!field || field->echoMode() == QLineEdit::Normal)
        return nullptr;
    return new PasswordFieldAccessible(field);
}

void hidePasswordText(QLineEdit *field)
{
    field->setEchoMode(QLineEdit::Password);
    // The query may create an interface merely to have it deleted. What counts is that none stays
    // cached, so the next query runs the factories with the new mode.
    if (QAccessible::isActive())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(field)));
}
