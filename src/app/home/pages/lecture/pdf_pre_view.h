#pragma once
// The lecture screen's document pane: the document viewer on the controller's URL,
// with chapter moves to the neighbouring files of the tree.
#include "component/pdf_viewer/document_neighbours.h"
#include "component/pdf_viewer/pdf_pane.h"
#include "directory_node.h"

#include <QPointer>

struct PdfViewerConfig;
class LectureLogic;

namespace lecture {

// The tree's files beside the current one, as the viewer asks for them.
class LectureNeighbours : public DocumentNeighbours
{
public:
    explicit LectureNeighbours(LectureLogic *logic);
    bool canNavigateTo(Side side) const override;
    void navigate(Side side) override;
    void keepShowing(const QString &url) override;
    // Only a document can be opened: a path, and no children.
    static bool isDocument(const DirectoryNodePtr &node);

private:
    QPointer<LectureLogic> m_logic;
};

class PdfPreView : public PdfPane
{
    Q_OBJECT
public:
    explicit PdfPreView(QWidget *parent = nullptr);

    // The viewer's settings for a lecture controller.
    static PdfViewerConfig configFor(LectureLogic *logic);
};

} // namespace lecture
