#pragma once
// The keys of a pair of page buttons ("上一页", "下一页"): while either has the focus,
// Page Up / Page Down and Alt+Left / Alt+Right press the button they stand for, as a
// click would. A page turn that greys out the focused button moves the focus to the
// other one, so the keyboard stays in the pager.
#include <QObject>

class QAbstractButton;
class QKeyEvent;

class PageKeys : public QObject
{
public:
    // Watches both buttons; lives as long as `parent`.
    PageKeys(QAbstractButton *previous, QAbstractButton *next, QObject *parent);

    // Enables or greys out the two buttons, keeping the focus in the pair.
    void setEnabled(bool previousOn, bool nextOn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button that a page-turning key stands for; null for any other key.
    QAbstractButton *buttonForKey(const QKeyEvent *event) const;

    QAbstractButton *m_previous;
    QAbstractButton *m_next;
};
