#pragma once
// Pieces both question banks draw alike, on the widget kit: the spinner, the list
// area, the banks' panel, the header panel, the total pill and the state view.
#include "component/progress/progress_ring.h"
#include "theme/ui_kit.h"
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

// A list area without a frame and with a slim scroll bar.
void styleListArea(QScrollArea *area);

// The banks' white rounded panel (the object name selects it, so children keep their looks).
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

// The header panel: an icon and a title on the left; `right` (e.g. the total) on the right.
QFrame *headerPanel(const QString &icon, const QString &title, const Accent &accent, const QList<QWidget *> &right,
                    QWidget *parent = nullptr);
// The "共 {n} 题" pill.
kit::PillLabel *totalPill(const Accent &accent, QWidget *parent = nullptr);

} // namespace subject_bank
