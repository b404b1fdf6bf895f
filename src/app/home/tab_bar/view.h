#pragma once
#include <QLabel>
#include <QPointer>
#include <QWidget>

class TabBarLogic;

// The tab area: no visible strip; the pages of all tabs are stacked and only the
// current one is drawn and gets input. The tab pages belong to their entries and
// are shared by every tab area built over the same controller: the area that is
// shown adopts them, and an area that goes away hands them back instead of
// deleting them.
class TabBarPage : public QWidget
{
    Q_OBJECT
public:
    explicit TabBarPage(QWidget *parent = nullptr);
    ~TabBarPage() override;

    // The page shown now (null when no tab is open).
    QWidget *currentPage() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QPointer<TabBarLogic> m_logic;
    QLabel *m_empty;
    QWidget *m_stack;
};
