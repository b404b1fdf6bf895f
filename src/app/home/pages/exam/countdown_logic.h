#pragma once
// The student's answer timer in a live interview: whole seconds down from 15
// minutes, a warning toast at one minute left, and two streams (signals delivered
// on a later turn of the event loop to the listeners present then). One instance
// for the run, shared by the interview controller, the screen and the picker.
#include <QObject>

class QTimer;

class Countdown : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTotalSeconds = 900;

    // The public constructor: the shared instance with a total of 900 seconds,
    // reset (full and stopped) at every use.
    static Countdown &create();
    // The shared instance as it is (made, not reset, on first use).
    static Countdown &instance();
    // Drops the shared instance; the next use makes a fresh one. `dispose` is final
    // for a run; tests that need several runs in one process use this.
    static void resetInstance();

    int totalSeconds() const { return m_totalSeconds; }
    void setTotalSeconds(int seconds) { m_totalSeconds = seconds; }
    int remainingSeconds() const { return m_remainingSeconds; }
    bool isRunning() const { return m_isRunning; }
    bool isFinished() const { return m_isFinished; }
    bool isDisposed() const { return m_closed; }

    void startTimer();
    void pause();
    void stop();
    void reset();
    void dispose();

    static inline const QString kOneMinuteHint = QStringLiteral("答题时间还有1分钟");

signals:
    // `remainingSeconds` after each change by a tick or a reset.
    void tickStream(int remainingSeconds);
    // `isRunning` after each change.
    void isRunningStream(bool running);
    // Both streams have ended (after `dispose`).
    void streamsClosed();

private:
    Countdown();
    void onTick();
    void cancelTimer();
    void sendTick(int value);
    void sendRunning(bool value);

    int m_totalSeconds = 0;
    int m_remainingSeconds = 0;
    bool m_isRunning = false;
    bool m_isFinished = false;
    bool m_closed = false;
    QTimer *m_timer = nullptr;
};
