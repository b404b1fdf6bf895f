#pragma once
// The one view a page shows when what it shows could not be loaded: an icon, the
// message and a filled "重试" in the page's accent, centred in whatever holds it.
// Pages whose empty state also offers "重试" (the user guide's empty address) use it
// with another icon, so every "重试" of the program looks alike.
#include <QColor>
#include <QString>
#include <QWidget>

class IconLabel;
class QLabel;
class QPushButton;

class ErrorView : public QWidget
{
    Q_OBJECT
public:
    // `accent` fills the button; its text is the theme's colour on a filled button.
    explicit ErrorView(const QColor &accent, QWidget *parent = nullptr);

    void setMessage(const QString &text);
    QString message() const;
    // The error icon in the theme's error colour unless a page asks for another.
    void setIcon(const QString &name, const QColor &colour);

    QLabel *messageLabel() const { return m_message; }
    // Named "retry_button"; its click emits retryClicked.
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryClicked();

private:
    IconLabel *m_icon;
    QLabel *m_message;
    QPushButton *m_retry;
};
