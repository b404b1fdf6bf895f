#pragma once
// The lecture screen's document pane: the document viewer on the controller's URL,
// with chapter moves to the neighbouring files of the tree.
#include "component/pdf_viewer/pdf_pane.h"

struct PdfViewerConfig;
class LectureLogic;

namespace lecture {

class PdfPreView : public PdfPane
{
    Q_OBJECT
public:
    explicit PdfPreView(QWidget *parent = nullptr);

    // The viewer's settings for a lecture controller.
    static PdfViewerConfig configFor(LectureLogic *logic);
};

} // namespace lecture
