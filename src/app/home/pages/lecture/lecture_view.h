#pragma once
// The lecture list pane: the search row, the table of one page of lectures (a
// spinner while loading) and the pager, which a change of the total rebuilds.
#include "component/pagination/view.h"

#include <QPointer>
#include <QWidget>

class DataTable;
class FirstRowFocus;
class LectureLogic;

class QLabel;
class QStackedWidget;
class SearchBoxWidget;
class SearchButtonWidget;

class LectureTableView : public QWidget
{
    Q_OBJECT
public:
    explicit LectureTableView(QWidget *parent = nullptr);

    DataTable *table() const { return m_table; }
    PaginationPage *pager() const { return m_pager; }
    QWidget *spinner() const { return m_spinner; }
    bool isShowingTable() const;

private:
    void showTable();
    void buildPager();

    QPointer<LectureLogic> m_logic;
    SearchBoxWidget *m_searchBox = nullptr;
    SearchButtonWidget *m_searchButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    DataTable *m_table = nullptr;
    QLabel *m_noMatch = nullptr;
    QWidget *m_pagerSlot = nullptr;
    QPointer<PaginationPage> m_pager;
    FirstRowFocus *m_firstFocus = nullptr;
};
