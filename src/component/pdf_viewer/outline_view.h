#pragma once
// A document's outline beside its pages: the titles in their levels, a tree that
// keys and screen readers walk like any other. A click or Enter goes to the entry's
// page; the entry of the page on show is marked as the current one.
#include <QTreeView>

class QPdfBookmarkModel;
class QPdfDocument;

class OutlineView : public QTreeView
{
    Q_OBJECT
public:
    OutlineView(const QString &objectName, QWidget *parent = nullptr);

    void setDocument(QPdfDocument *document);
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

    QPdfBookmarkModel *m_model;
};
