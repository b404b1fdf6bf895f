#pragma once
// The find bar over a document: the term, "{i} / {count}" (or "无匹配结果"), the
// previous and next hit, and closing. Enter or F3 goes to the next hit, Shift+Enter
// or Shift+F3 to the previous, Escape closes the bar.
#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

class FindBar : public QFrame
{
    Q_OBJECT
public:
    FindBar(const QString &namePrefix, int pixelSize, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString term() const;
    // What the count says now; screen readers are told each new text.
    void setCount(int current, int count, bool searching);
    QString countText() const;
    // Shown, with the cursor in the term (selected, so typing replaces it).
    void open();

signals:
    void termChanged(const QString &term);
    void nextWanted();
    void previousWanted();
    void closeWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *button(const QString &name, const QString &icon, const QString &tip);

    QString m_prefix;
    QLineEdit *m_field;
    QLabel *m_count;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
};
