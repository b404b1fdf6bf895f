#pragma once
// A page of the home frame that makes its state (controllers, requests, views) when
// its tab first shows it, not when the sidebar's entries are made: a student who
// never opens a page never fetches its data.
#include <QWidget>

class LazyPage : public QWidget
{
public:
    using QWidget::QWidget;

    bool hasState() const { return m_stateBuilt; }
    // Makes the state now if it was not made yet.
    void ensureBuilt()
    {
        if (m_stateBuilt)
            return;
        m_stateBuilt = true;
        initState();
    }

protected:
    virtual void initState() = 0;
    void showEvent(QShowEvent *event) override
    {
        ensureBuilt();
        QWidget::showEvent(event);
    }

private:
    bool m_stateBuilt = false;
};
