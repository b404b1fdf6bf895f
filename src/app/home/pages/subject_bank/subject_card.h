#pragma once
// One question card of either bank: the number badge (and whatever the bank adds
// to the top row), the question text, the answer toggle and the answer panel.
// A card is one stop of its list for the keyboard: Up, Down, Home and End move
// between the cards, Enter or Space show or hide its answer as the toggle does.
#include "bank_widgets.h"

#include <QFrame>

class QHBoxLayout;
class QPushButton;
class ElidedLabel;

namespace subject_bank {

class SubjectCard : public QFrame
{
    Q_OBJECT
public:
    SubjectCard(int number, const QString &title, const QString &answer, const Accent &accent,
                QWidget *parent = nullptr);

    // The top row after the badge: widgets added here sit left of the stretch, the
    // trailing ones at the right end.
    void addTopWidget(QWidget *widget);
    void addTrailingWidget(QWidget *widget);

    void setAnswerShown(bool shown);
    bool isAnswerShown() const { return m_shown; }
    QString titleText() const;
    QString answerText() const;
    QPushButton *toggleButton() const { return m_toggle; }

signals:
    void toggleRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void describe();

    Accent m_accent;
    int m_number;
    QHBoxLayout *m_top;
    int m_insertAt;
    ElidedLabel *m_title;
    ElidedLabel *m_answer;
    QPushButton *m_toggle;
    QFrame *m_answerPanel;
    bool m_shown = false;
};

// Makes screen readers see a card through its own interface (subject_card_accessible.cpp).
void installSubjectCardAccessibility();

} // namespace subject_bank
