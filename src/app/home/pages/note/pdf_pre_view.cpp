/*
 * Connects a document pane to the question-book controller. The viewer's configuration points at
 * the controller's pdfUrl, and its neighbours object refuses chapter moves but passes a kept
 * document back to the controller.
 */
#include "pdf_pre_view.h"

#include "component/pdf_viewer/common_pdf_viewer.h"
#include "logic.h"
#include "toolkit/registry.h"

#include <QPointer>

namespace note {

namespace {
// No chapter moves in a question book; only the selection handed back after a
// failed load.
class NoteNeighbours : public DocumentNeighbours
{
public:
    explicit NoteNeighbours(NoteLogic *logic) : m_logic(logic) { }
    bool canNavigateTo(Side) const override { return false; }
    void navigate(Side) override { }
    void keepShowing(const QString &url) override
    {
        if (m_logic)
            m_logic->keepShowing(url);
    }

private:
    // The configuration shares ownership of this object, which may outlive the controller; the
    // pointer then turns null.
    QPointer<NoteLogic> m_logic;
};
} // namespace

PdfViewerConfig PdfPreView::configFor(NoteLogic *logic)
{
    PdfViewerConfig config;
    config.pdfUrl = &logic->pdfUrl;
    config.backgroundColor = UiTheme::document().backdrop;
    config.enableChapterNavigation = false;
    config.neighbours = std::make_shared<NoteNeighbours>(logic);
    return config;
}

PdfPreView::PdfPreView(QWidget *parent) : PdfPane(configFor(Registry::instance().put<NoteLogic>()), parent) { }

} // namespace note
