#include "pdf_pre_view.h"

#include "component/pdf_viewer/common_pdf_viewer.h"
#include "logic.h"
#include "toolkit/registry.h"

#include <QVBoxLayout>

namespace note {

PdfViewerConfig PdfPreView::configFor(NoteLogic *logic)
{
    PdfViewerConfig config;
    config.pdfUrl = &logic->pdfUrl;
    config.backgroundColor = UiTheme::document().backdrop;
    config.enableChapterNavigation = false;
    return config;
}

PdfPreView::PdfPreView(QWidget *parent) : QWidget(parent)
{
    auto *logic = Registry::instance().put<NoteLogic>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new CommonPdfViewer(configFor(logic), this);
    layout->addWidget(m_viewer);
}

} // namespace note
