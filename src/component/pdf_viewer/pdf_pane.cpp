/*
 * Fills a widget edge to edge with a single document viewer, which it owns as its child.
 */
#include "pdf_pane.h"

#include "common_pdf_viewer.h"

#include <QVBoxLayout>

PdfPane::PdfPane(const PdfViewerConfig &config, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new CommonPdfViewer(config, this);
    layout->addWidget(m_viewer);
}
