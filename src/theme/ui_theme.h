#pragma once
// Colour roles of the application theme (the toolkit's default light scheme), and
// every other colour a screen paints, each named for what it colours. Screens take
// their colours from here only, so that one file shows the whole palette.
#include <QColor>

// The low layers' own pieces, which the theme fills at start-up.
struct OverlayColors
{
    QColor hintToast;     // the styled hint's box
    QColor plainToast;    // the plain toast's box
    QColor toastShadow;   // each ring of the hint's soft shadow
    QColor toastText;     // text and icon of both
    QColor dialogBarrier; // dims what lies beneath a modal dialog
};

class UiTheme
{
public:
    static QColor primary();
    static QColor onPrimary();
    static QColor onBackground();
    static QColor onBackgroundCopy(double d = 0.6);
    static QColor border();
    static QColor getTextColor(bool selected);
    static QColor getOnPrimary(bool selected);

    // Further roles of the same scheme that screens use.
    static QColor surface();
    static QColor card(); // white grounds: cards, panels, fields, menus, table rows
    static QColor icon();
    static QColor error();

    // Each area's colours.
    static const OverlayColors &overlay();
};
