#pragma once
// The question-book screen's document pane: the document viewer on the controller's
// URL, without chapter moves (the end of a book's document never opens another).
#include "component/pdf_viewer/pdf_pane.h"

struct PdfViewerConfig;
class NoteLogic;

namespace note {

class PdfPreView : public PdfPane
{
    Q_OBJECT
public:
    explicit PdfPreView(QWidget *parent = nullptr);

    static PdfViewerConfig configFor(NoteLogic *logic);
};

} // namespace note
