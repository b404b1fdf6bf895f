/*
 * Maps a key press to a viewer command: F11 alone, or Ctrl with one key; other presses give None.
 */
#include "pdf_keys.h"

#include <QKeyEvent>

PdfKey pdfKeyOf(const QKeyEvent *event)
{
    // Shift is part of "+" on most layouts, the keypad's keys carry its flag.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Shift is already masked out, so Shift+F11 counts as well.
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F11)
        return PdfKey::FullScreen;
    // Exactly Ctrl must remain: Ctrl+Shift+= zooms in, Ctrl+Alt+G gives None.
    if (mods != Qt::ControlModifier)
        return PdfKey::None;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return PdfKey::ZoomIn;
    case Qt::Key_Minus:
        return PdfKey::ZoomOut;
    case Qt::Key_0:
        return PdfKey::ZoomReset;
    case Qt::Key_G:
        return PdfKey::GoToPage;
    case Qt::Key_F:
        return PdfKey::Find;
    default:
        return PdfKey::None;
    }
}
