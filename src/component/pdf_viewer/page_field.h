#pragma once
// The page counter beside a document's zoom panel: "{n} / {total}", and a field at
// the same time. Typing a number and Enter asks for that page; the pane refuses one
// outside the document with a short hint. Escape puts the counter back.
#include <QLineEdit>

class PageField : public QLineEdit
{
    Q_OBJECT
public:
    PageField(const QString &objectName, int pixelSize, QWidget *parent = nullptr);

    // The page on show and the count (0: no document).
    void setPage(int page, int count);
    int page() const { return m_page; }
    int count() const { return m_count; }
    // The number typed (before any "/"), -1 when there is none.
    static int typedPage(const QString &text);

signals:
    // Enter with a number typed (not checked against the count).
    void pageRequested(int page);
    // Escape: the reader gave up; the counter shows again.
    void cancelled();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCounter();

    int m_page = 0;
    int m_count = 0;
};
