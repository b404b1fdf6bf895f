#pragma once
// What a host passes to the document viewer.
#include "document_neighbours.h"
#include "theme/ui_theme.h"
#include "toolkit/observable.h"

#include <QColor>
#include <QString>
#include <memory>

struct PdfViewerConfig
{
    // The host's document URL; a null or empty text means no document.
    Observable<QString> *pdfUrl = nullptr;
    // Painted behind the pages (and passed to the full-screen page).
    QColor backgroundColor = UiTheme::document().backdrop;
    // Lectures move on to the next or previous chapter by themselves.
    bool enableChapterNavigation = false;
    // The host's entries beside the current document (chapter moves, and the
    // selection handed back after a failed load); none for question books.
    std::shared_ptr<DocumentNeighbours> neighbours;
};
