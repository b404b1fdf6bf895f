#pragma once
// The question-book screen's document pane: the document viewer on the controller's
// URL, without chapter moves (the end of a book's document never opens another).
#include <QWidget>

class CommonPdfViewer;
struct PdfViewerConfig;
class NoteLogic;

namespace note {

class PdfPreView : public QWidget
{
    Q_OBJECT
public:
    explicit PdfPreView(QWidget *parent = nullptr);
    CommonPdfViewer *viewer() const { return m_viewer; }

    static PdfViewerConfig configFor(NoteLogic *logic);

private:
    CommonPdfViewer *m_viewer = nullptr;
};

} // namespace note
