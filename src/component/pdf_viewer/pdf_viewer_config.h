#pragma once
// What a host passes to the document viewer.
#include "theme/ui_theme.h"
#include "toolkit/observable.h"

#include <QColor>
#include <QString>
#include <any>
#include <functional>

struct PdfViewerConfig
{
    // The host's document URL; a null or empty text means no document.
    Observable<QString> *pdfUrl = nullptr;
    // Painted behind the pages (and passed to the full-screen page).
    QColor backgroundColor = UiTheme::document().backdrop;
    // Lectures move on to the next or previous chapter by themselves.
    bool enableChapterNavigation = false;
    // The host's neighbours of the current document; the node type is the host's own.
    std::function<std::any()> getNextNode;
    std::function<std::any()> getPreviousNode;
    // Make the host switch pdfUrl to the next or previous document.
    std::function<void()> onNextChapter;
    std::function<void()> onPreviousChapter;
    // Whether a node given by the getters is a document that can be opened.
    std::function<bool(const std::any &)> canNavigateTo;
};
