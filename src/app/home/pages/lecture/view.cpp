/*
 * Builds a page as one row of fixed-width panes over a background picture: a list, a chapter tree,
 * a thin rule and a document. The constructor only names the page; initState makes the
 * controllers, then the widgets from left to right. After that fitToWindow caps the heights of the
 * last three, once at the end of initState and again on each resize. Resizes can come before the
 * panes exist, so it checks for them first.
 */
#include "view.h"

#include "app/home/features.h"

#include "app/home/head/logic.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/asset_pixmap.h"
#include "app/home/pages/common/picture_body.h"
#include "common/app_providers.h"
#include "file_view.h"
#include "lecture_view.h"
#include "logic.h"
#include "pdf_pre_view.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kBackground = QStringLiteral(":/assets/images/lecture_page_bg.png");

// A fixed-width pane with inner spacing around one child.
QWidget *pane(QWidget *child, int width, int top, int inner, QWidget *parent, const QString &name = {})
{
    auto *box = new QWidget(parent);
    if (!name.isEmpty())
        box->setObjectName(name);
    box->setFixedWidth(width);
    auto *column = new QVBoxLayout(box);
    // The top margin adds to the inner spacing: unscaled, the list pane's 20 and 16 give 36 above
    // the child and 16 on the other sides. Of its width of 300 the child gets 300 - 2 * 16 = 268.
    column->setContentsMargins(inner, top + inner, inner, inner);
    column->setSpacing(0);
    child->setParent(box);
    column->addWidget(child, 1);
    return box;
}

} // namespace

LecturePage::LecturePage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("lecture_page"));
    setWindowTitle(QStringLiteral("讲义学习"));
}

SidebarTreePtr LecturePage::newThis()
{
    return newFeatureEntry(FeatureId::Lecture);
}

void LecturePage::initState()
{
    m_logic = Registry::instance().put<LectureLogic>();
    Registry::instance().put<HeadLogic>();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));
    auto *body = new PictureBody(kBackground, UiTheme::study().lectureGround, this);
    body->setObjectName(QStringLiteral("lecture_body"));
    column->addWidget(body, 1);

    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // 1. The lecture list, the full height.
    m_table = new LectureTableView;
    m_table->setObjectName(QStringLiteral("lectureT_table"));
    row->addWidget(
        pane(m_table, adapter().w(300), adapter().h(20), adapter().f(16), body, QStringLiteral("lecture_list_pane")));
    // 2. Gap.
    row->addSpacing(adapter().w(30));

    // 3. The chapter tree on a white panel (its rows are transparent).
    m_files = new LectureFileView;
    m_files->setObjectName(QStringLiteral("file_table"));
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("chapter_panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    // The style sheet is built from the object name, so the name has to be set before this call.
    panel->setStyleSheet(kit::panelStyleSheet(panel->objectName(), UiTheme::card(), adapter().f(8)));
    auto *panelLayout = new QVBoxLayout(panel);
    const int inner = adapter().f(16);
    panelLayout->setContentsMargins(inner, 0, inner, inner);
    panelLayout->addWidget(m_files);
    m_chapterPane = new QWidget(body);
    m_chapterPane->setObjectName(QStringLiteral("chapter_pane"));
    m_chapterPane->setFixedWidth(adapter().w(220));
    // Expanding lets the pane fill the row up to the maximum height set in fitToWindow. It is
    // added without an alignment, so the layout centres it once that maximum is less than the
    // row's height.
    m_chapterPane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *chapterColumn = new QVBoxLayout(m_chapterPane);
    chapterColumn->setContentsMargins(0, adapter().h(20), 0, 0);
    chapterColumn->addWidget(panel, 1);
    row->addWidget(m_chapterPane);

    // 4. The rule, with room below it.
    m_ruleBox = new QWidget(body);
    m_ruleBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *ruleColumn = new QVBoxLayout(m_ruleBox);
    // The bottom margin is part of the box's height; fitToWindow adds the same amount to the
    // maximum so that it doesn't shorten the rule.
    ruleColumn->setContentsMargins(0, 0, 0, adapter().h(13));
    ruleColumn->setSpacing(0);
    m_rule = kit::lineV(1, m_ruleBox);
    m_rule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ruleColumn->addWidget(m_rule);
    row->addWidget(m_ruleBox);

    // 5. The document pane.
    m_preview = new lecture::PdfPreView;
    m_preview->setObjectName(QStringLiteral("pdf_review"));
    m_documentPane = pane(m_preview, adapter().w(820), 0, adapter().f(16), body, QStringLiteral("document_pane"));
    m_documentPane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(m_documentPane);
    // Takes the spare width, so the fixed panes stay together at the left.
    row->addStretch(1);
    // Has to come after the document pane is made: fitToWindow writes to all three boxes.
    fitToWindow();
}

void LecturePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWindow();
}

// The chapter and document panes take 90 % of the window's height and the rule 85 %,
// centred in the body; a body shorter than that gives them what it has.
void LecturePage::fitToWindow()
{
    // The one pointer stands for all three boxes, which initState makes together.
    if (!hasState() || !m_chapterPane)
        return;
    const int windowHeight = window() ? window()->height() : height();
    // Measured on the window, not the body, which is shorter by at least the app bar. A window
    // 1000 high gives panes of at most 900 and a rule of at most 850.
    const int pane = qRound(windowHeight * 0.9);
    m_chapterPane->setMaximumHeight(pane);
    m_documentPane->setMaximumHeight(pane);
    m_ruleBox->setMaximumHeight(qRound(windowHeight * 0.85) + adapter().h(13));
}
