/*
 * Binds the viewer's settings to a lecture controller: the viewer is given a pointer to the
 * controller's URL, and its chapter callbacks run the controller's moves, which write that same
 * URL.
 */
#include "pdf_pre_view.h"

#include "component/pdf_viewer/common_pdf_viewer.h"
#include "logic.h"
#include "toolkit/registry.h"

#include <QPointer>

namespace lecture {

PdfViewerConfig PdfPreView::configFor(LectureLogic *logic)
{
    QPointer<LectureLogic> guard(logic);
    PdfViewerConfig config;
    config.pdfUrl = &logic->pdfUrl;
    config.backgroundColor = UiTheme::document().backdrop;
    config.enableChapterNavigation = true;
    // Without a controller the result still holds a DirectoryNodePtr, a null one, so the type
    // inside the std::any is the same either way.
    config.getNextNode = [guard]() -> std::any { return guard ? guard->getNextNode() : DirectoryNodePtr(); };
    config.getPreviousNode = [guard]() -> std::any { return guard ? guard->getPreviousNode() : DirectoryNodePtr(); };
    config.onNextChapter = [guard] {
        if (guard)
            guard->moveToNextChapter();
    };
    config.onPreviousChapter = [guard] {
        if (guard)
            guard->moveToPreviousChapter();
    };
    // Only a document can be opened: a path, and no children.
    config.canNavigateTo = [](const std::any &node) {
        // The pointer form of any_cast gives null for another type instead of throwing.
        const auto *entry = std::any_cast<DirectoryNodePtr>(&node);
        return entry && *entry && (*entry)->isFile();
    };
    return config;
}

PdfPreView::PdfPreView(QWidget *parent) : PdfPane(configFor(Registry::instance().put<LectureLogic>()), parent) { }

} // namespace lecture
