#pragma once
// The lecture screen: the lecture list, the chapter tree of the clicked lecture and
// the document pane, side by side over the page's background picture. Built, with
// its controller, when first shown.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "logic.h"

#include <QPointer>
#include <QWidget>

class LectureTableView;
class LectureFileView;

namespace lecture {
class PdfPreView;
} // namespace lecture

class LecturePage : public LazyPage
{
    Q_OBJECT
public:
    explicit LecturePage(QWidget *parent = nullptr);

    // The entry "讲义学习" with a new page of its own (the landing card's tab).
    static SidebarTreePtr newThis();

    LectureLogic *logic() const { return m_logic; }
    LectureTableView *tableView() const { return m_table; }
    LectureFileView *fileView() const { return m_files; }
    lecture::PdfPreView *preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initState() override;
    void fitToWindow();

    QPointer<LectureLogic> m_logic;
    LectureTableView *m_table = nullptr;
    LectureFileView *m_files = nullptr;
    lecture::PdfPreView *m_preview = nullptr;
    QWidget *m_chapterPane = nullptr;
    QWidget *m_rule = nullptr;
    QWidget *m_ruleBox = nullptr;
    QWidget *m_documentPane = nullptr;
};
