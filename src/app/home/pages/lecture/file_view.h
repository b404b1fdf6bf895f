#pragma once
// The middle pane of the lecture screen: the chapter tree of the clicked lecture.
// Every time the controller's tree is replaced, all entries are expanded and the
// first document is selected (which opens it in the viewer). A tap on a file selects
// it; a tap on any other entry folds or unfolds it. From the keyboard the arrow
// keys move through the entries and Enter, Return or Space tap the current one.
#include "directory_node.h"

#include <QPointer>
#include <QWidget>

class DirectoryTreeModel;
class ErrorView;
class LectureLogic;
class QLabel;
class QStackedWidget;
class QTreeView;

class LectureFileView : public QWidget
{
    Q_OBJECT
public:
    explicit LectureFileView(QWidget *parent = nullptr);

    QTreeView *tree() const { return m_tree; }
    DirectoryTreeModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }
    ErrorView *errorView() const { return m_error; }
    bool isExpanded(const DirectoryNode *node) const;
    // The row of an entry, in the tree's viewport (empty when not shown).
    QRect rowRect(const DirectoryNode *node) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTree();
    void showSelection();
    void _selectFirstFileNode();
    void tap(const QModelIndex &index);

    QPointer<LectureLogic> m_logic;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    ErrorView *m_error = nullptr;
    QTreeView *m_tree = nullptr;
    DirectoryTreeModel *m_model = nullptr;
};
