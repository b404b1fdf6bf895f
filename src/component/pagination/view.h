#pragma once
// The pager under the lecture table: "上一页" and "下一页", shown only when there is
// more than one page. Building it has effects: it takes the tagged controller,
// hands it the host's record count and callback, and schedules one recount and
// fetch a moment later (so a host that rebuilds it with a new count reloads).
// While either button has the focus, Page Up / Page Down and Alt+Left / Alt+Right
// turn the page as those buttons do.
#include "logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class PageKeys;
class QPushButton;

class PaginationPage : public QWidget
{
    Q_OBJECT
public:
    using OnChange = std::function<void(int pageSize, int page)>;

    PaginationPage(OnChange onChange, int total, QWidget *parent = nullptr);

    const QString &tag() const { return m_tag; }
    Qt::Alignment alignment() const { return m_alignment; }
    PaginationLogic *logic() const { return m_logic; }

private:
    int m_drawnPage = 0; // the page of the last redraw, 0 before the first
    void redraw();

    QString m_tag;
    Qt::Alignment m_alignment = Qt::AlignRight;
    QPointer<PaginationLogic> m_logic;
    QWidget *m_row = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    PageKeys *m_keys = nullptr;
};
