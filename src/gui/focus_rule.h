#pragma once
// Where the keyboard focus goes when the control that holds it stops taking it.
// Left to Qt, a control that is disabled or hidden hands the focus along the
// window's Tab chain, which in the home frame lands on the first sidebar entry (and
// the next Space opens another page). Every screen follows one rule instead:
// - a button busy with what it started keeps the focus (setBusyKeepingFocus);
// - a control that is disabled for good hands it, before it goes, to the next
//   control of the same task (setEnabledKeepingFocus);
// - a widget that is replaced hands it to its replacement, or the first control in
//   it (handOverFocus, showOnly).
// Each move is one focus change: the focus never passes through another control.
#include <QList>

class QAbstractButton;
class QWidget;

// The first (or last) control inside `area` that Tab stops at, in Tab order; null
// when there is none.
QWidget *firstTabStop(QWidget *area, bool forward = true);

// While `busy`, `button` stays focused and enabled but ignores clicks and keys, and
// tells assistive technology it is busy. Its look is the caller's (a spinner, a
// busy colour).
void setBusyKeepingFocus(QAbstractButton *button, bool busy);
bool isBusy(const QAbstractButton *button);
// Enabled and not busy: a press would do something.
bool pressable(const QAbstractButton *button);

// Enables or disables `control`. Disabling it while the focus is on it (or inside
// it) first hands the focus to the next control of `task` after it (the previous
// one at the end), or to `task` itself when no other control is left there.
void setEnabledKeepingFocus(QWidget *control, bool enabled, QWidget *task);

// `leaving` is about to be hidden or deleted and `arriving` shown in its place: when
// the focus is on or inside `leaving`, the first control of `arriving` takes it (or
// `arriving` itself, which a screen reader then names). Call before hiding.
void handOverFocus(QWidget *leaving, QWidget *arriving);

// Shows `current` and hides the other `views`, handing the focus over to `current`
// first when it was in one of them.
void showOnly(const QList<QWidget *> &views, QWidget *current);

// A view built later than the controls around it (a page of cards, the picker) is
// met last by Tab, after controls drawn below or beside it: these move the Tab
// stops inside `area`, their own order kept, right after `anchor` (a Tab stop) in
// the Tab chain, or right before `next` (after the stop that comes before it).
void placeTabStopsAfter(QWidget *anchor, QWidget *area);
void placeTabStopsBefore(QWidget *area, QWidget *next);
