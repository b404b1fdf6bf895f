/*
 * Lays out the landing tab as a top gap above a padded, vertically scrolling area that holds the
 * card section, and wraps it in a navigation entry. The controller is registered before the page
 * is built.
 */
#include "view.h"

#include "app/home/features.h"
#include "app/home/home_session.h"
#include "app/home/tab_bar/logic.h"
#include "feature_section.h"
#include "logic.h"
#include "theme/theme_util.h"

#include <QScrollArea>
#include <QVBoxLayout>

AnalysisPage::AnalysisPage(QWidget *parent) : QWidget(parent), m_tabBarLogic(HomeSession::current().tabBar())
{
    setObjectName(QStringLiteral("analysis_page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(ThemeUtil::height()));

    auto *scroll = new QScrollArea(this);

    scroll->setFocusPolicy(Qt::NoFocus); // its contents take the focus, not the frame
    scroll->setObjectName(QStringLiteral("analysis_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Sideways scrolling is left to the card section, which has its own scroll area for it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *padding = new QVBoxLayout(content);
    padding->setContentsMargins(24, 24, 24, 24);
    padding->addWidget(new FeatureSection(content));
    // Takes the spare height, so the cards stay at the top.
    padding->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

SidebarTreePtr AnalysisPage::newThis()
{
    Registry::instance().put<AnalysisLogic>();
    // The page is built right here rather than by a factory on first opening, so openPage() just
    // returns it. The entry owns it and deletes it in its destructor.
    return makeSidebarTree(QStringLiteral("analytics"), kLandingLabel, new AnalysisPage);
}
