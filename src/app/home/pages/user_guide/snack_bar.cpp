/*
 * Shows a short message across the bottom edge of a parent widget and hides it again by timer. The
 * bar sits in no layout: it computes its own geometry for each message and, through an event
 * filter, when the parent is resized.
 */
#include "snack_bar.h"

#include "common/app_providers.h"
#include "gui/accessible.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/timings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

// The parent must not be null: its events are watched here, and place() reads its size.
SnackBar::SnackBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("snack_bar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, UiTheme::tools().snackGround);
    palette.setColor(QPalette::WindowText, UiTheme::tools().snackText);
    setPalette(palette);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(adapter().f(16), 0, adapter().f(16), 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("snack_bar_text"));
    QFont f = m_label->font();
    f.setPixelSize(adapter().text(14));
    m_label->setFont(f);
    // Set on the label itself: under the application's style sheet it would not
    // inherit the bar's text colour and would be drawn black on the dark bar.
    kit::setTextColour(m_label, UiTheme::tools().snackText);
    row->addWidget(m_label, 1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    parent->installEventFilter(this);
    // An explicit hide keeps the bar from appearing together with its parent.
    hide();
}

void SnackBar::showMessage(const QString &text)
{
    m_label->setText(text);
    // After the text is set, because the height depends on it.
    place();
    show();
    raise();
    // Heard without moving there, politely.
    announce(this, text);
    // Starting a running timer restarts it, so a replacement message gets its full time.
    m_timer.start(timings().tools.snackBarMs);
}

QString SnackBar::text() const
{
    return isHidden() ? QString() : m_label->text();
}

void SnackBar::place()
{
    // With scaled values of 48 and 12, a 20 high text gives max(48, 32) = 48 and a 45 high one
    // gives 57.
    const int height = qMax(adapter().h(48), m_label->sizeHint().height() + adapter().f(12));
    setGeometry(0, parentWidget()->height() - height, parentWidget()->width(), height);
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}
