#pragma once
#include <QAbstractButton>
#include <QBasicTimer>

// A full-width filled button that shows a white spinning arc in place of its text
// while busy; a busy button cannot be pressed.
class SaveButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SaveButton(const QString &text, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *event) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_busy = false;
    bool m_hovered = false;
    int m_angle = 0;
    QBasicTimer m_spin;
};
