/*
 * Lays out the question-book screen: an app bar on top and, below it over a picture, the list of
 * books beside the document pane. The constructor sets just the names; initState takes both
 * controllers from the registry and builds the panes, so the page's accessors give null until it
 * has run. The destructor takes back the header controller's registration but leaves the note
 * controller, which another tab may still be using.
 */
#include "view.h"

#include "app/home/features.h"

#include "app/home/head/logic.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/asset_pixmap.h"
#include "app/home/pages/common/picture_body.h"
#include "common/app_providers.h"
#include "logic.h"
#include "note_view.h"
#include "pdf_pre_view.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kBackground = QStringLiteral(":/assets/images/note_page_bg.png");

} // namespace

NotePage::NotePage(const QString &title, QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("note_page"));
    setWindowTitle(title);
}

// m_head is set in initState, so a page that was never shown removes nothing. As a QPointer it
// also turns null once the controller is deleted elsewhere.
NotePage::~NotePage()
{
    // A page that was shown took the header controller; it gives it back, but not
    // one that a later frame registered in the meantime.
    if (m_head && Registry::instance().find<HeadLogic>() == m_head)
        Registry::instance().remove<HeadLogic>();
}

SidebarTreePtr NotePage::newThis()
{
    // The landing card's entry: a tab of its own, named as the card table says.
    for (const LandingCard &card : landingCards())
        if (card.opens == FeatureId::Note)
            return newFeatureEntry(FeatureId::Note, card.tabLabel);
    // Reached when no landing card opens this feature: the entry is then made without a label from
    // the table.
    return newFeatureEntry(FeatureId::Note);
}

void NotePage::initState()
{
    m_logic = Registry::instance().put<NoteLogic>();
    m_head = Registry::instance().put<HeadLogic>();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));
    auto *body = new PictureBody(kBackground, UiTheme::study().bookGround, this);
    body->setObjectName(QStringLiteral("note_body"));
    column->addWidget(body, 1);

    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(adapter().w(8), 0, 0, 0);
    row->setSpacing(0);

    // The list takes 9 parts of the width, the document 17.
    auto *listBox = new QWidget(body);
    auto *listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(adapter().w(10), adapter().h(32), 0, adapter().h(16));
    m_list = new NoteView(listBox);
    m_list->setObjectName(QStringLiteral("note_view"));
    listLayout->addWidget(m_list);
    // Ignored drops the size hints, so the stretch factors alone share out the width and a long
    // book title cannot push the document aside. With 1300 pixels to share, 9 to 17 gives 450 and
    // 850.
    listBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(listBox, 9);

    auto *docBox = new QWidget(body);
    auto *docLayout = new QVBoxLayout(docBox);
    docLayout->setContentsMargins(adapter().w(20), adapter().h(16), adapter().w(16), adapter().h(16));
    m_preview = new note::PdfPreView(docBox);
    m_preview->setObjectName(QStringLiteral("pdf_review"));
    docLayout->addWidget(m_preview);
    docBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(docBox, 17);
}
