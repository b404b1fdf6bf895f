#pragma once
#include <QPointer>
#include <QWidget>

class HeadLogic;

// The head menu: a progress indicator until the login record has been read, then
// a white box with the greeting and the log-out button. Redraws when the
// controller's user data change.
class HeadMenu : public QWidget
{
    Q_OBJECT
public:
    explicit HeadMenu(HeadLogic *logic, QWidget *parent = nullptr);
    QSize sizeHint() const override;

private:
    void rebuild();
    QPointer<HeadLogic> m_logic;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_box; // the white box, when the record has been read
};

// A small spinning arc, the usual circular progress indicator.
class CircularProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgress(int side, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    int m_angle = 0;
    int m_timer = 0;
};

// Opens the head menu over the current screen: a dialog with a clear barrier, the
// menu 55 from the top and 10 from the right of the window (HeadLogic's clickHeadImage).
void openHeadMenu(HeadLogic *logic);
