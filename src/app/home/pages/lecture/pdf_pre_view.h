#pragma once
// The lecture screen's document pane: the document viewer on the controller's URL,
// with chapter moves to the neighbouring files of the tree.
#include <QWidget>

class CommonPdfViewer;
struct PdfViewerConfig;
class LectureLogic;

namespace lecture {

class PdfPreView : public QWidget
{
    Q_OBJECT
public:
    explicit PdfPreView(QWidget *parent = nullptr);
    CommonPdfViewer *viewer() const { return m_viewer; }

    // The viewer's settings for a lecture controller.
    static PdfViewerConfig configFor(LectureLogic *logic);

private:
    CommonPdfViewer *m_viewer = nullptr;
};

} // namespace lecture
