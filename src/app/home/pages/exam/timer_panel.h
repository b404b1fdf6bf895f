#pragma once
// The answer timer's panel: the title, the remaining time in the condensed display
// digits, and after a stop the time used.
#include <QLabel>
#include <QWidget>

class Countdown;

// Minutes and seconds drawn digit by digit: m m : s s, with a wide transparent
// space inside each pair.
class TimerDigits : public QWidget
{
    Q_OBJECT
public:
    explicit TimerDigits(QWidget *parent = nullptr);
    void setSeconds(int remainingSeconds);
    // What is drawn, spaces included: "1 5 : 0 0" for 900 seconds.
    QString shownText() const;
    // What a screen reader says: "剩余14分59秒".
    QString spokenText() const;
    int seconds() const { return m_seconds; }
    QFont digitFont() const { return m_digitFont; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // "mm" and "ss" with leading zeros.
    static QString twoDigits(int value);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Run
    {
        QString text;
        bool space;
    };
    QList<Run> runs() const;
    QFont m_digitFont;
    QFont m_spaceFont;
    int m_seconds = 0;
};

class TimerPanel : public QWidget
{
    Q_OBJECT
public:
    TimerPanel(int width, QWidget *parent = nullptr);
    // Shows the countdown's state now.
    void showCountdown(const Countdown &countdown);
    TimerDigits *digits() const { return m_digits; }
    QLabel *timeUsed() const { return m_timeUsed; }

    // "本次共用时{minutes}分{seconds}秒" for the time used.
    static QString timeUsedText(int totalSeconds, int remainingSeconds);
    // "答题时间还剩{minutes}分钟", heard at each minute mark of a running answer.
    static QString minuteMarkText(int minutes);

private:
    TimerDigits *m_digits;
    QLabel *m_timeUsed;
};
