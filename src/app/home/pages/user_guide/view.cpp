/*
 * Shows the user guide's address as a card with a button that opens it in the browser, or a
 * loading, error or empty view in its place. The four views are built once in initState and share
 * one layout. Changes of the logic's observables lead to showCurrentView, which picks the view to
 * show and fills in its texts. The retry buttons only start another load, whose outcome comes back
 * through the same observables. A failed opening is reported in the snack bar and leaves the
 * current view alone.
 */
#include "view.h"

#include "app/home/features.h"

#include "app/home/head/view.h"
#include "app/home/pages/common/app_bar.h"
#include "common/app_providers.h"
#include "component/error_view/error_view.h"
#include "gui/elided_label.h"
#include "gui/icons.h"
#include "logic.h"
#include "snack_bar.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/console.h"
#include "toolkit/registry.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Sets only the name and title; the logic and the child widgets come with initState, so code that
// can run earlier has to cope without them.
UserGuidePage::UserGuidePage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("user_guide_page"));
    setWindowTitle(QStringLiteral("用户手册"));
}

void UserGuidePage::initState()
{
    m_logic = Registry::instance().put<UserGuideLogic>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The four views are stacked in one column. Hidden widgets take no room in a layout, so the
    // visible one gets the whole body.
    m_loadingView = new QWidget(body);
    m_loadingView->setObjectName(QStringLiteral("guide_loading"));
    auto *loadingLayout = new QVBoxLayout(m_loadingView);
    loadingLayout->addWidget(new CircularProgress(36, m_loadingView), 0, Qt::AlignCenter);
    bodyLayout->addWidget(m_loadingView);
    m_errorView = buildErrorView(body);
    bodyLayout->addWidget(m_errorView);
    m_cardView = buildCardView(body);
    bodyLayout->addWidget(m_cardView);
    m_emptyView = buildEmptyView(body);
    bodyLayout->addWidget(m_emptyView);
    column->addWidget(body, 1);

    // Parented to the page but not added to its column, so it lies over the content and moves
    // nothing when it appears.
    m_snackBar = new SnackBar(this);

    for (ObservableBase *source :
         std::initializer_list<ObservableBase *>{&m_logic->isLoading, &m_logic->errorMessage, &m_logic->userGuideUrl})
        onChange(*source, this, [this] { showCurrentView(); });
    // Shows the state the logic already has, without waiting for a change. All four views must
    // exist by now.
    showCurrentView();
    // Fits the card to the size the page already has, since earlier resize events found no card.
    // The handler does not read its argument, so null is fine here.
    resizeEvent(nullptr);
}

QWidget *UserGuidePage::buildErrorView(QWidget *parent)
{
    auto *view = new ErrorView(UiTheme::tools().guideAccent, parent);
    view->setObjectName(QStringLiteral("guide_error"));
    view->messageLabel()->setObjectName(QStringLiteral("guide_error_text"));
    view->retryButton()->setObjectName(QStringLiteral("retry"));
    // Kept so that showCurrentView can put the logic's current message into it.
    m_errorText = view->messageLabel();
    connect(view, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->loadUserGuide();
    });
    return view;
}

// The same view as an error, with the book icon and a muted text: it offers "重试" too.
QWidget *UserGuidePage::buildEmptyView(QWidget *parent)
{
    auto *view = new ErrorView(UiTheme::tools().guideAccent, parent);
    view->setObjectName(QStringLiteral("guide_empty"));
    view->setIcon(QStringLiteral("menu_book"), UiTheme::tools().guideMuted);
    view->setMessage(QStringLiteral("用户手册链接为空"));
    view->messageLabel()->setObjectName(QStringLiteral("guide_empty_text"));
    kit::setTextColour(view->messageLabel(), UiTheme::tools().guideMutedText);
    // Both this view and the error view name their button "retry", so a search by that name has to
    // start from guide_empty or guide_error to find the right one.
    view->retryButton()->setObjectName(QStringLiteral("retry"));
    connect(view, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->loadUserGuide();
    });
    return view;
}

QWidget *UserGuidePage::buildCardView(QWidget *parent)
{
    const ScreenAdapter &a = adapter();
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("guide_card_view"));
    auto *outer = new QVBoxLayout(view);
    outer->setContentsMargins(a.f(24), a.f(24), a.f(24), a.f(24));
    // This stretch and the one after the card share the spare height, which centres the card
    // vertically.
    outer->addStretch(1);

    auto *card = new QFrame(view);
    m_card = card;
    card->setObjectName(QStringLiteral("guide_card"));
    const ToolColors &colours = UiTheme::tools();
    card->setStyleSheet(kit::panelStyleSheet(card->objectName(), UiTheme::card(), a.f(16)));
    // A starting width; resizeEvent replaces it with one that fits the page.
    card->setFixedWidth(a.w(600));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(a.f(16));
    shadow->setOffset(0, a.f(4));
    shadow->setColor(colours.guideShadow);
    card->setGraphicsEffect(shadow);
    auto *layout = new QVBoxLayout(card);
    const int pad = a.f(32);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(0);

    const int badgeSide = a.icon(88);
    auto *badge = new IconLabel(QStringLiteral("open_in_browser"), a.icon(44), colours.guideAccent, card);
    badge->setObjectName(QStringLiteral("guide_badge"));
    badge->setFixedSize(badgeSide, badgeSide);
    badge->setAlignment(Qt::AlignCenter);
    // A radius of half the side turns the square into a circle: a side of 88 gives 44. The fixed
    // size above has to stay equal in both directions for that.
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(colours.guideBadge.name()).arg(badgeSide / 2));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(a.h(20));

    auto *title = kit::textLabel(QStringLiteral("用户手册"), kit::centredText(a.f(24), UiTheme::onBackground()), card);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(a.h(12));
    layout->addWidget(kit::textLabel(QStringLiteral("点击下方按钮在浏览器中打开用户手册"),
                                     kit::centredText(a.f(16), colours.guideMutedText), card));
    layout->addSpacing(a.h(32));

    auto *open = new QPushButton(QStringLiteral("在浏览器中打开"), card);
    open->setObjectName(QStringLiteral("open_in_browser"));
    kit::setButtonIcon(open, QStringLiteral("open_in_browser"), a.icon(22), colours.onGuideAccent);
    open->setFixedHeight(a.h(56));
    QFont openFont = open->font();
    openFont.setPixelSize(a.f(16));
    openFont.setWeight(QFont::Medium);
    open->setFont(openFont);
    // The hover and pressed shades derive from the accent, so they follow a change of it. A factor
    // of 110 divides the colour's brightness by 1.1 and 125 by 1.25: a value of 220 becomes 200
    // and 176.
    kit::styleButton(open,
                     {.ground = colours.guideAccent,
                      .text = colours.onGuideAccent,
                      .hovered = colours.guideAccent.darker(110),
                      .pressed = colours.guideAccent.darker(125),
                      .radius = a.f(12)});
    connect(open, &QPushButton::clicked, this, &UserGuidePage::openGuide);
    layout->addWidget(open);
    layout->addSpacing(a.h(20));

    auto *strip = new QFrame(card);
    strip->setObjectName(QStringLiteral("guide_address_strip"));
    strip->setStyleSheet(kit::panelStyleSheet(strip->objectName(), colours.guideStrip, a.f(8)));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(a.f(12), a.f(10), a.f(12), a.f(10));
    stripRow->setSpacing(a.f(8));
    stripRow->addWidget(new IconLabel(QStringLiteral("link"), a.icon(20), colours.guideMuted, strip));
    // Starts empty; showCurrentView fills in the address when it chooses the card.
    m_address = new ElidedLabel(QString(), strip);
    m_address->setObjectName(QStringLiteral("guide_address"));
    m_address->setMaxLines(1);
    m_address->setColor(colours.guideMutedText);
    QFont addressFont = m_address->font();
    addressFont.setPixelSize(a.text(14));
    m_address->setFont(addressFont);
    // The text's own width is ignored, so a long address cannot press the card wider. The label
    // takes what the icon leaves of the strip.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stripRow->addWidget(m_address, 1);
    layout->addWidget(strip);

    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return view;
}

// Runs for the page's resize events and once directly from initState.
void UserGuidePage::resizeEvent(QResizeEvent *)
{
    // At most 600 wide, narrower when the tab is.
    if (!m_card)
        return;
    const int margin = adapter().f(24);
    // With scaled values of 600 and 24, a page 800 wide gives min(600, 752) = 600 and one 500 wide
    // gives 452. For a page narrower than both margins the outer qMax keeps the width from going
    // negative.
    m_card->setFixedWidth(qMax(0, qMin(adapter().w(600), width() - 2 * margin)));
}

// The order of the tests is the priority: loading hides an older error or address during a retry,
// and an error wins over an address that is still set. With none of the three, the empty view
// remains. Repeated calls are harmless to the views, so every observable may trigger it.
void UserGuidePage::showCurrentView()
{
    if (!m_logic)
        return;
    QWidget *current = m_emptyView;
    if (m_logic->isLoading()) {
        current = m_loadingView;
    } else if (!m_logic->errorMessage().isEmpty()) {
        current = m_errorView;
        m_errorText->setText(m_logic->errorMessage());
    } else if (!m_logic->userGuideUrl().isEmpty()) {
        current = m_cardView;
        // Logged each time the card is chosen, so one address can appear more than once on the
        // console.
        console(QStringLiteral("准备加载用户手册URL: %1").arg(m_logic->userGuideUrl()));
        m_address->setText(m_logic->userGuideUrl());
        // Where the button leads, for a screen reader on it.
        if (auto *open = m_cardView->findChild<QPushButton *>(QStringLiteral("open_in_browser")))
            open->setAccessibleDescription(m_logic->userGuideUrl());
    }
    // The chosen view is one of these four, so exactly one stays shown and the others are hidden.
    // A new view has to be added to this list as well.
    for (QWidget *view : {m_loadingView, m_errorView, m_cardView, m_emptyView})
        view->setVisible(view == current);
}

void UserGuidePage::openGuide()
{
    if (!m_logic)
        return;
    // Only CannotOpen brings a message. Opened needs none, and NotAUrl passes without any
    // feedback.
    if (m_logic->openUserGuide() == UserGuideLogic::OpenResult::CannotOpen)
        m_snackBar->showMessage(QStringLiteral("无法打开链接"));
}

SidebarTreePtr UserGuidePage::newThis()
{
    return newFeatureEntry(FeatureId::UserGuide);
}
