#pragma once
// Pieces both question banks draw alike: the spinner, the header panel,
// the icon-and-text state view and the buttons.
#include "component/progress/progress_ring.h"
#include "theme/ui_theme.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

class IconLabel;
class QScrollArea;

namespace subject_bank {

// Each bank's tones (UiTheme::banks()).
using Accent = BankAccent;

// A turning arc of one length over a faint track, running only while visible.
ProgressRing *makeSpinner(const QColor &color, int diameter, QWidget *parent = nullptr);

// A text on a fully rounded ground (badges, tags, the total).
class PillLabel : public QLabel
{
    Q_OBJECT
public:
    PillLabel(const QString &text, const QColor &ground, const QColor &ink, double fontSize, bool bold,
              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_ground;
};

// A list area without a frame and with a slim scroll bar.
void styleListArea(QScrollArea *area);

// A white rounded panel (the object name selects it, so children keep their looks).
QFrame *panel(const QString &objectName, QWidget *parent = nullptr);

// An icon, a line of text and an optional button, centred: error and empty views.
class StateView : public QWidget
{
    Q_OBJECT
public:
    explicit StateView(QWidget *parent = nullptr);
    void setIcon(const QString &name, const QColor &color);
    void setText(const QString &text, const QColor &color);
    // The button shows while it has a text; its click emits actionClicked.
    QPushButton *button() const { return m_button; }
    void setAction(const QString &text, const QString &icon, const QColor &color, bool iconOnly = false);
    void clearAction();
    QString text() const;

signals:
    void actionClicked();

private:
    IconLabel *m_icon;
    QLabel *m_text;
    QPushButton *m_button;
};

// A rounded filled button with a leading icon.
void styleFilledButton(QPushButton *button, const QString &text, const QString &icon, const QColor &ground);
QPushButton *filledButton(const QString &text, const QString &icon, const QColor &ground, QWidget *parent = nullptr);
// A flat text button with a leading icon in `color`.
void styleTextButton(QPushButton *button, const QString &text, const QString &icon, const QColor &color,
                     const QColor &hoverGround);

// The header panel: an icon and a title on the left; `right` (e.g. the total) on the right.
QFrame *headerPanel(const QString &icon, const QString &title, const Accent &accent, const QList<QWidget *> &right,
                    QWidget *parent = nullptr);
// The "共 {n} 题" pill.
PillLabel *totalPill(const Accent &accent, QWidget *parent = nullptr);

} // namespace subject_bank
