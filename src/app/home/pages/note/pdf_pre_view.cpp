/*
 * Builds the viewer configuration from the shared note controller before the pane's base class is
 * constructed, so configFor has to be static and touch no member.
 */
#include "pdf_pre_view.h"

#include "component/pdf_viewer/common_pdf_viewer.h"
#include "logic.h"
#include "toolkit/registry.h"

namespace note {

PdfViewerConfig PdfPreView::configFor(NoteLogic *logic)
{
    PdfViewerConfig config;
    // The configuration points at the controller's own pdfUrl, so the controller has to outlive
    // its use.
    config.pdfUrl = &logic->pdfUrl;
    config.backgroundColor = UiTheme::document().backdrop;
    config.enableChapterNavigation = false;
    return config;
}

PdfPreView::PdfPreView(QWidget *parent) : PdfPane(configFor(Registry::instance().put<NoteLogic>()), parent) { }

} // namespace note
