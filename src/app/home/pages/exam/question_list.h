#pragma once
// The interview questions as a scrolling list: one row per question, the
// highlighted one tinted, moved by ExamLogic's list controller.
#include "exam_logic.h"
#include "theme/ui_kit.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

class QuestionRow : public QWidget
{
    Q_OBJECT
public:
    QuestionRow(int index, const Question &question, QWidget *parent = nullptr);
    int index() const { return m_index; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QLabel *titleLabel() const { return m_title; }
    kit::RoundedBox *box() const { return m_box; }

signals:
    void tapped(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    bool m_highlighted = false;
    bool m_pointerKnown = false; // the first state is read where it stands, not announced
    bool m_pressed = false;
    kit::RoundedBox *m_box;
    QLabel *m_title;
};

class QuestionList : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kBuildScrollMs = 500;
    // Rows this far outside the visible area count as built (on screen or close to it).
    static constexpr int kCacheExtent = 250;

    explicit QuestionList(ExamLogic *logic, QWidget *parent = nullptr);

    // Rebuilds the rows when the questions differ from those shown.
    void setQuestions(const QList<Question> &questions);
    // Tints the rows from ExamLogic's highlighted positions.
    void refreshHighlight();
    int rowCount() const { return int(m_rows.size()); }
    QuestionRow *row(int index) const;
    // The row is on screen or close to it.
    bool isRowBuilt(int index) const;
    // Moves the list so that the row's top stands at `alignment` of the visible
    // height, over `durationMs` with an ease-in-out curve (after pending layout).
    void scrollToIndex(int index, double alignment, int durationMs);
    // The scroll position a finished move to `index` would reach.
    int targetOffset(int index, double alignment) const;
    bool isScrolling() const { return m_scroll.state() == QAbstractAnimation::Running; }

signals:
    void rowTapped(int index);

private:
    QPointer<ExamLogic> m_logic;
    QList<Question> m_questions;
    QList<QuestionRow *> m_rows;
    QWidget *m_content;
    QVariantAnimation m_scroll;
};
