#pragma once
#include <QAbstractButton>

// The questionnaire's filled button: white text on blue, rounded corners, the text
// wrapped over several lines when the answer is long.
class AnswerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AnswerButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QMargins padding() const;
    int radius() const;
    bool m_hovered = false;
};
