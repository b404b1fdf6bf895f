/*
 * Puts the interview page together and keeps it in step with its controllers. initState() fetches
 * the shared logic objects, creates the countdown, builds the widgets and subscribes to changes.
 * Status, unit, question and countdown changes lead to redraw(), which pushes the current state
 * into the waiting room and the info panel; a highlight change only retints the rows. Input flows
 * the other way: a picked unit is reported through WSLogic, and a tapped row is passed to
 * ExamLogic.
 */
#include "view.h"

#include "app/home/features.h"

#include "app/home/head/logic.h"
#include "app/home/pages/common/app_bar.h"
#include "app/home/pages/common/asset_pixmap.h"
#include "common/app_providers.h"
#include "common/websocket_service.h"
#include "countdown_logic.h"
#include "exam_logic.h"
#include "exam_widgets.h"
#include "gui/focus_rule.h"
#include "info_panel.h"
#include "question_list.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/hint.h"
#include "waiting_room.h"
#include "ws_logic.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QString kPanelPicture = QStringLiteral(":/assets/images/exam_page_bg.png");

// The page's body: white at 70 % under the background picture, stretched.
class PanelBox : public QWidget
{
public:
    explicit PanelBox(QWidget *parent) : QWidget(parent), m_picture(assetPixmap(kPanelPicture)) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), UiTheme::interview().pageVeil);
        // Without a picture the body is just the veil colour.
        if (!m_picture.isNull())
            p.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// A null pointer becomes the word "null", so the hint text can be built without the member.
QString display(const json *value)
{
    return value ? jsonDisplay(*value) : QStringLiteral("null");
}

} // namespace

ExamPage::ExamPage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("exam_page"));
    setWindowTitle(QStringLiteral("面试模拟"));
}

ExamPage::~ExamPage()
{
    // A page that was never shown must not close the shared service, which others may be using.
    if (!hasState())
        return;
    // The pointers are QPointers and read as null if their object was destroyed first.
    if (m_countdown)
        m_countdown->dispose();
    if (m_examLogic)
        m_examLogic->disposeControllers();
    WebSocketService &service = WebSocketService::instance();
    service.disconnect();
    service.dispose();
}

SidebarTreePtr ExamPage::newThis()
{
    return newFeatureEntry(FeatureId::Exam);
}

void ExamPage::initState()
{
    Registry &registry = Registry::instance();
    m_headLogic = registry.put<HeadLogic>();
    m_wsLogic = registry.put<WSLogic>(); // registers ExamLogic too
    m_examLogic = registry.put<ExamLogic>();
    // Comes before the widgets are built: QuestionList connects to the list and scroll controllers
    // in its constructor and skips those that are null.
    m_examLogic->ensureControllers();
    m_countdown = &Countdown::create();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));
    // The panel takes all the height left under the bar: at a launch height taller
    // than the bar and the designed panel, a panel held to its designed height would
    // leave slivers of the page above, between and below.
    column->addWidget(_buildPanel(), 1, Qt::AlignLeft);

    const auto redrawLater = [this] { redraw(); };
    onChange(m_wsLogic->statusText, this, redrawLater);
    onChange(m_wsLogic->connecting, this, redrawLater);
    onChange(m_wsLogic->service->isConnected, this, redrawLater);
    onChange(m_wsLogic->units, this, redrawLater);
    onChange(m_examLogic->questions, this, redrawLater);
    // A highlight set by the teacher tints its row at once.
    connect(m_examLogic, &ExamLogic::highlightChanged, this, [this] {
        if (m_room && m_room->list())
            m_room->list()->refreshHighlight();
    });
    _listenToCountdown();
    // Last, because it needs the widgets from _buildPanel() and fills them with the state as it
    // stands now.
    redraw();
}

void ExamPage::_listenToCountdown()
{
    // The signal's argument is dropped; redraw() reads the countdown itself. A redraw therefore
    // runs on each tick, and the work it starts must tolerate being repeated.
    connect(m_countdown, &Countdown::tickStream, this, [this](int) { redraw(); });
    connect(m_countdown, &Countdown::isRunningStream, this, [this](bool) { redraw(); });
}

QWidget *ExamPage::_buildPanel()
{
    auto *panel = new PanelBox(this);
    panel->setObjectName(QStringLiteral("exam_panel"));
    panel->setFixedWidth(adapter().w(1440));
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(adapter().f(11), adapter().f(12), adapter().f(16), adapter().f(25));
    row->setSpacing(0);

    auto *main = new QWidget(panel);
    main->setObjectName(QStringLiteral("main_part"));
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(adapter().f(15.76), adapter().f(100), 0, 0);
    mainColumn->setSpacing(0);
    mainColumn->addWidget(_buildMainContent(), 1);
    // redraw() may cap the card's height; this stretch then takes the space left below it.
    mainColumn->addStretch(0);
    // An ignored width hint leaves the split to the stretch factors 76 and 24: of 1000 free pixels
    // the main part gets 760 and the side 240, whatever they contain.
    main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(main, 76);

    row->addSpacing(adapter().w(32));

    auto *side = new QWidget(panel);
    side->setObjectName(QStringLiteral("side_part"));
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, adapter().w(14), 0);
    sideColumn->setSpacing(0);
    // The space above the timer gives way first where the page is short.
    sideColumn->addSpacerItem(new QSpacerItem(0, adapter().f(123), QSizePolicy::Minimum, QSizePolicy::Preferred));
    m_info = new InfoPanel(m_wsLogic, side);
    sideColumn->addWidget(m_info, 0, Qt::AlignLeft);
    sideColumn->addStretch(1);
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(side, 24);
    return panel;
}

QWidget *ExamPage::_buildMainContent()
{
    const qreal radius = adapter().getAdaptiveWidth(20);
    // Made without a parent; adding it to the layout in _buildPanel() gives it one.
    m_card = new kit::RoundedBox(UiTheme::card(), radius, 0, 0, radius);
    m_card->setObjectName(QStringLiteral("main_card"));
    m_card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *fill = new QVBoxLayout(m_card);
    fill->setContentsMargins(0, 0, 0, 0);
    m_room = new WaitingRoom(m_examLogic, m_card);
    connect(m_room, &WaitingRoom::rowTapped, this, [this](int index) {
        if (m_examLogic)
            m_examLogic->animateToItem(index);
        redraw();
    });
    fill->addWidget(m_room);
    return m_card;
}

void ExamPage::redraw()
{
    // This method is public and can be called before initState() has run, when m_info and m_room
    // are still null.
    if (!hasState() || !m_wsLogic || !m_examLogic)
        return;
    m_info->showStatus(m_wsLogic->statusText(), m_wsLogic->connecting(), m_wsLogic->offersConnectNow());
    m_room->showCase(
        m_wsLogic->units.get(), m_examLogic->questions.get(), [this](const json &id) { _onPicked(id); }, m_countdown);
    // The card's content is read before the side panel, whenever it was built.
    placeTabStopsBefore(m_room->content(), m_info);
    const int cardHeight = m_room->preferredCardHeight();
    // QWIDGETSIZE_MAX lifts a cap set by an earlier redraw when the room states no preferred
    // height.
    m_card->setMaximumHeight(cardHeight > 0 ? cardHeight : QWIDGETSIZE_MAX);
    if (m_countdown)
        m_info->showCountdown(*m_countdown);
    // Fetched after showCase() has received the current questions. It is null when the room has no
    // list.
    if (QuestionList *list = m_room->list()) {
        list->refreshHighlight();
        _scrollToBuiltHighlight();
    }
}

void ExamPage::_scrollToBuiltHighlight()
{
    QuestionList *list = m_room->list();
    // A highlighted row that this redraw builds (on screen or close to it) is
    // brought back to the middle once the frame is drawn.
    for (int index : std::as_const(m_examLogic->highlighted)) {
        // Rows further out are left alone, so a list scrolled well away is not pulled back by the
        // next tick. When several highlighted rows are in range, each queued move replaces the one
        // before and the last row wins.
        if (list->isRowBuilt(index))
            list->scrollToIndex(index, ExamLogic::kAlignment, QuestionList::kBuildScrollMs);
    }
}

void ExamPage::_onPicked(const json &id)
{
    if (!m_wsLogic)
        return;
    // Stands in when no unit has the picked id, so the hint still has a name and an id to show.
    json unit = json{{"id", "unknown"}, {"name", "unknown"}};
    for (const json &candidate : m_wsLogic->units) {
        const json *candidateId = jsonMember(candidate, "id");
        if (candidateId && *candidateId == id) {
            unit = candidate;
            break;
        }
    }
    // Both values go in with one arg() call, so a "%2" inside the name is left as it is.
    toHint(QStringLiteral("选中试题名称为：%1，id：%2")
               .arg(display(jsonMember(unit, "name")), display(jsonMember(unit, "id"))));
    // Only an integer id can be reported; the picker stays on offer otherwise.
    const bool integer = id.is_number_integer()
        && !(id.is_number_unsigned() && id.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()));
    if (!integer)
        return;
    // Sent before the clear, as id is a reference and may belong to the list being emptied.
    // Clearing the units then triggers a redraw through the subscription in initState().
    m_wsLogic->sendStudentSelect(id.get<qint64>());
    m_wsLogic->units.clear();
}
