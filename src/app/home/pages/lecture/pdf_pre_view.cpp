/*
 * Connects the document viewer to the lecture controller. configFor hands the viewer the
 * controller's pdfUrl to watch and a LectureNeighbours object, which passes chapter moves back to
 * the controller; these change pdfUrl, and so the viewer's document.
 */
#include "pdf_pre_view.h"

#include "component/pdf_viewer/common_pdf_viewer.h"
#include "logic.h"
#include "toolkit/registry.h"

namespace lecture {

LectureNeighbours::LectureNeighbours(LectureLogic *logic) : m_logic(logic) { }

bool LectureNeighbours::isDocument(const DirectoryNodePtr &node)
{
    return node && node->isFile();
}

bool LectureNeighbours::canNavigateTo(Side side) const
{
    if (!m_logic)
        return false;
    return isDocument(side == Side::Next ? m_logic->getNextNode() : m_logic->getPreviousNode());
}

void LectureNeighbours::navigate(Side side)
{
    if (!m_logic)
        return;
    if (side == Side::Next)
        m_logic->moveToNextChapter();
    else
        m_logic->moveToPreviousChapter();
}

void LectureNeighbours::keepShowing(const QString &url)
{
    if (m_logic)
        m_logic->keepShowing(url);
}

// The controller must not be null, and the config keeps a plain pointer to its pdfUrl, so it must
// outlive the use of that pointer.
PdfViewerConfig PdfPreView::configFor(LectureLogic *logic)
{
    PdfViewerConfig config;
    config.pdfUrl = &logic->pdfUrl;
    config.backgroundColor = UiTheme::document().backdrop;
    config.enableChapterNavigation = true;
    config.neighbours = std::make_shared<LectureNeighbours>(logic);
    return config;
}

PdfPreView::PdfPreView(QWidget *parent) : PdfPane(configFor(Registry::instance().put<LectureLogic>()), parent) { }

} // namespace lecture
