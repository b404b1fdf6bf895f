#pragma once
// A screen's document pane: the document viewer filling the pane's area. The lecture
// and question-book screens each make one with their own viewer settings.
#include <QWidget>

class CommonPdfViewer;
struct PdfViewerConfig;

class PdfPane : public QWidget
{
    Q_OBJECT
public:
    PdfPane(const PdfViewerConfig &config, QWidget *parent = nullptr);
    CommonPdfViewer *viewer() const { return m_viewer; }

private:
    CommonPdfViewer *m_viewer = nullptr;
};
