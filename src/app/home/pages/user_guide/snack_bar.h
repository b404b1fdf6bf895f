#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;

// A message bar along the bottom of its parent for a few seconds; showing a new
// message replaces the one on screen.
class SnackBar : public QWidget
{
    Q_OBJECT
public:
    explicit SnackBar(QWidget *parent);

    void showMessage(const QString &text);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *m_label;
    QTimer m_timer;
};
