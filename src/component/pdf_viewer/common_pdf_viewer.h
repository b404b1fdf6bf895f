#pragma once
// The document pane: turns the host's document URL into a local plain PDF (cached
// encrypted copy, working copy, download) and shows it with a zoom panel.
#include "pdf_viewer_config.h"

#include <QWidget>

class CommonPdfViewer : public QWidget
{
    Q_OBJECT
public:
    explicit CommonPdfViewer(PdfViewerConfig config, QWidget *parent = nullptr);
    ~CommonPdfViewer() override;

    const PdfViewerConfig &config() const { return m_config; }

private:
    PdfViewerConfig m_config;
};
