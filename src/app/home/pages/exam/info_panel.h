#pragma once
// The side panel of the interview screen: the login code with the connect or
// disconnect button, the connection status and the answer timer.
#include <QLabel>
#include <QPointer>
#include <QWidget>

class CodeField;
class Countdown;
class GradientButton;
class TimerPanel;
class WSLogic;

class InfoPanel : public QWidget
{
    Q_OBJECT
public:
    InfoPanel(WSLogic *logic, QWidget *parent = nullptr);

    // The button for the status, and the connect button's state.
    // `offerConnect`: the connect control, else the disconnect control.
    void showStatus(const QString &status, bool connecting, bool offerConnect);
    void showCountdown(const Countdown &countdown);

    CodeField *codeField() const { return m_code; }
    GradientButton *connectButton() const { return m_connect; }
    GradientButton *disconnectButton() const { return m_disconnect; }
    QLabel *statusText() const { return m_status; }
    TimerPanel *timerPanel() const { return m_timer; }

private:
    QWidget *buildLoginInfo();
    QWidget *buildConnectionStatus();
    QWidget *line();

    QPointer<WSLogic> m_logic;
    CodeField *m_code = nullptr;
    GradientButton *m_connect = nullptr;
    GradientButton *m_disconnect = nullptr;
    QLabel *m_status = nullptr;
    TimerPanel *m_timer = nullptr;
};
