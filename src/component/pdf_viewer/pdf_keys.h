#pragma once
// The keys of a document pane and of the full-screen page beside the pages' own
// (Home, End, the arrows, Page Up and Page Down): Ctrl with plus (or =), minus and
// 0 zoom, F11 enters or leaves full screen, Ctrl+G puts the cursor in the page field,
// Ctrl+F opens the find bar.
class QKeyEvent;

enum class PdfKey { None, ZoomIn, ZoomOut, ZoomReset, FullScreen, GoToPage, Find };

PdfKey pdfKeyOf(const QKeyEvent *event);
