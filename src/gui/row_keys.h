#pragma once
// Arrow keys in lists built of one widget per row (book rows, question cards,
// sidebar entries): Up and Down move the focus to the row above or below, Home and
// End to the first and last. The rows are the focusable, visible siblings of the
// same class, in their order on screen; a scroll area around them follows the focus.
class QKeyEvent;
class QWidget;

namespace row_keys {

// Moves the focus away from `row` for a list key; true when the key was one
// (even at an end of the list, where the focus stays).
bool moveFocus(QWidget *row, const QKeyEvent *event);

// The first focusable, visible row of class `className` under `host`, or null.
QWidget *firstRow(QWidget *host, const char *className);

// Gives the focus to `row` with the reason a keyboard move has, and brings it into view.
void focusRow(QWidget *row);

} // namespace row_keys
