#pragma once
// Enter and Return press a painted button (a QAbstractButton of our own) as Space
// does: Qt gives that only to push buttons. Call from the button's keyPressEvent;
// true when the key was one of them (and the button was pressed, once per press).
class QAbstractButton;
class QKeyEvent;

bool enterPresses(QAbstractButton *button, QKeyEvent *event);
