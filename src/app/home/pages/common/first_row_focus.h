#pragma once
// Where the keyboard starts on a list screen: each time the page is shown, its
// first row takes the focus, as soon as there is one (a list that is still loading
// gives it when its rows arrive). Focus the student has moved somewhere on the
// page meanwhile (into the search box) stays where it is. A page shown again (a
// tab switch back) keeps its scroll position: the row that had the focus when it
// was hidden takes it again (else the first row), and nothing scrolls to it.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class FirstRowFocus : public QObject
{
public:
    using FirstRow = std::function<QWidget *()>;

    // Watches `page`; `firstRow` names the row to focus (null while there is none).
    FirstRowFocus(QWidget *page, FirstRow firstRow);

    // The rows changed: focuses the first now if the page still waits for it.
    void rowsChanged();
    bool isWaiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setWaiting(bool waiting);
    void focusLater();

    QPointer<QWidget> m_page;
    FirstRow m_firstRow;
    bool m_waiting = false;
    bool m_shownBefore = false;
    bool m_keepScroll = false;     // shown again, with the rows it had
    QPointer<QWidget> m_lastFocus; // where the focus was on the page when it was hidden
};
