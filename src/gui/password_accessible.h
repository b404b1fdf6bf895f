#pragma once
// The accessible face of a line edit that hides what is typed: its text is what the
// field shows (mask characters, or nothing), never the characters themselves. Qt's
// own line edit interface gives a screen reader no text at all in password mode, so
// one reviewing the field heard neither its content nor how much was typed.
#include <QAccessible>

class QLineEdit;

// What a hidden text reads as through accessibility: one '*' per character. A plain
// ASCII mask, because Qt's AT-SPI bridge hands a single character over by the first
// byte of its UTF-8 form, which for the field's own bullet is no character at all.
QString accessibleMask(qsizetype characters);

// An accessibility factory (QAccessible::installFactory): this interface for a
// QLineEdit whose echo mode is not Normal when it is first asked for, nothing for
// anything else.
QAccessibleInterface *passwordFieldAccessible(const QString &key, QObject *object);

// Hides what `field` shows (echo mode Password) and gives it the interface above. An
// interface made earlier (setting a name while a screen reader listens makes one) is
// let go, so the next one asked for is this.
void hidePasswordText(QLineEdit *field);
