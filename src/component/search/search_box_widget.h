#pragma once
// A search field bound to the host's keyword. Typing changes only the field; Enter
// and the pointer leaving the box store the text as the keyword; a keyword set from
// elsewhere shows in the field with the caret at the end. It never searches by itself.
#include "toolkit/observable.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;

class SearchBoxWidget : public QWidget
{
    Q_OBJECT
public:
    SearchBoxWidget(QString hintText, std::function<void(const QString &)> onSubmitted, Observable<QString> *keyword,
                    double width, double height, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    // Stores the field's text as the keyword (a search button does it before searching).
    void storeKeyword();
    const QString &hintText() const { return m_hintText; }

protected:
    void leaveEvent(QEvent *event) override;

private:
    Observable<QString> *keyword() const;

    QString m_hintText;
    std::function<void(const QString &)> m_onSubmitted;
    QPointer<ObservableBase> m_keyword;
    QLineEdit *m_field = nullptr;
};
