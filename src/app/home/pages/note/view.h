#pragma once
// The question-book screen: the searchable list of books on the left, the selected
// book's document on the right. Two tabs can hold one each ("题本学习" from the
// sidebar, "查看题本" from the landing card); both share the one controller.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "logic.h"

#include <QPointer>
#include <QWidget>

class NoteView;

namespace note {
class PdfPreView;
} // namespace note

class NotePage : public LazyPage
{
    Q_OBJECT
public:
    // `title` is the tab's label, which the page shows as its window title.
    explicit NotePage(const QString &title = QStringLiteral("题本学习"), QWidget *parent = nullptr);
    ~NotePage() override;

    // The entry "查看题本" with a new page of its own (the landing card's tab).
    static SidebarTreePtr newThis();

    NoteLogic *logic() const { return m_logic; }
    NoteView *listView() const { return m_list; }
    note::PdfPreView *preview() const { return m_preview; }

private:
    void initState() override;

    QPointer<NoteLogic> m_logic;
    QPointer<QObject> m_head; // the header controller this page took
    NoteView *m_list = nullptr;
    note::PdfPreView *m_preview = nullptr;
};
