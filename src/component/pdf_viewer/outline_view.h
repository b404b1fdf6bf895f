#pragma once
// A document's outline beside its pages: the titles in their levels, a tree that
// keys and screen readers walk like any other. A click or Enter goes to the entry's
// page; the entry of the page on show is marked as the current one.
#include <QTreeView>
#include <memory>

class QStandardItemModel;

class OutlineView : public QTreeView
{
    Q_OBJECT
public:
    OutlineView(const QString &objectName, QWidget *parent = nullptr);

    // The entries to show (readOutlineEntries); none clears the tree.
    void setEntries(std::shared_ptr<QStandardItemModel> entries);
    // The document has an outline to show.
    bool hasEntries() const;
    // Marks the entry the page (1-based) lies under.
    void markPage(int page);

signals:
    // An entry was chosen: go to its page (1-based).
    void pageChosen(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const QModelIndex &index);

    std::shared_ptr<QStandardItemModel> m_model;
};
