#pragma once
// An outlined text field with a floating label, a hint while focused and empty, a
// character limit with its counter, and a message line for validation errors.
#include <QLineEdit>
#include <QWidget>

class QLabel;
class LengthLimit;

class WorkContentField : public QWidget
{
    Q_OBJECT
public:
    WorkContentField(const QString &label, const QString &hint, int maxChars, QWidget *parent = nullptr);
    ~WorkContentField() override;

    QString text() const { return m_edit->text(); }
    // Sets the text as it is, even past the limit (only typing is limited).
    void setText(const QString &text);
    // The message under the field; "" hides it.
    void setErrorText(const QString &message);
    QString errorText() const { return m_error; }
    QLineEdit *lineEdit() const { return m_edit; }
    int maxChars() const { return m_maxChars; }

    // Characters as a person counts them here: Unicode code points.
    static int charCount(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect boxRect() const;
    bool labelFloats() const;
    void refresh();

    QString m_label;
    QString m_hint;
    int m_maxChars;
    QString m_error;
    QLineEdit *m_edit;
    LengthLimit *m_limit;
    QLabel *m_message;
    QLabel *m_counter;
};
