#pragma once
// The interview screen: the student enters the teacher's login code, joins, and
// follows the status, the answer timer, the random pick and the questions. Its
// state (controllers, bindings, widgets) is made when the page is first shown, so
// an entry's page that never reaches the screen makes and closes nothing.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "common/json.h"
#include "theme/ui_kit.h"

#include <QPointer>
#include <QWidget>

class Countdown;
class ExamLogic;
class HeadLogic;
class InfoPanel;
class WaitingRoom;
class WSLogic;

class ExamPage : public LazyPage
{
    Q_OBJECT
public:
    explicit ExamPage(QWidget *parent = nullptr);
    // Disposes the countdown, the list controllers and the channel client when the
    // state was made: the shared ones stay closed for the rest of the run.
    ~ExamPage() override;

    // A new sidebar entry "面试模拟" with a new page and no colour.
    static SidebarTreePtr newThis();

    WaitingRoom *waitingRoom() const { return m_room; }
    InfoPanel *infoPanel() const { return m_info; }
    kit::RoundedBox *mainCard() const { return m_card; }

    // Brings every part up to date with the controllers and the countdown.
    void redraw();

private:
    void initState() override;
    QWidget *_buildPanel();
    QWidget *_buildMainContent();
    void _listenToCountdown();
    void _onPicked(const json &id);
    void _scrollToBuiltHighlight();

    QPointer<HeadLogic> m_headLogic;
    QPointer<WSLogic> m_wsLogic;
    QPointer<ExamLogic> m_examLogic;
    QPointer<Countdown> m_countdown;
    kit::RoundedBox *m_card = nullptr;
    WaitingRoom *m_room = nullptr;
    InfoPanel *m_info = nullptr;
};
