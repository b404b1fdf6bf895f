/*
 * Stacks an icon, a message and a retry button in one column and passes the button's click on as
 * retryClicked. The view keeps no record of a load: setMessage and setIcon only change what is
 * drawn, and what a retry does is left to whoever connects to the signal.
 */
#include "error_view.h"

#include "common/app_providers.h"
#include "gui/icons.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorView::ErrorView(const QColor &accent, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("error_view"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(adapter().h(14));
    // This stretch and the equal one after the button share the spare height, which keeps the
    // group in the vertical middle.
    column->addStretch(1);

    m_icon = new IconLabel(QStringLiteral("error_outline"), adapter().icon(56), UiTheme::error(), this);
    m_icon->setObjectName(QStringLiteral("error_icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);

    // The message is the program's own text or an error's, never markup.
    kit::TextStyle style = kit::centredText(adapter().text(16), UiTheme::error());
    style.plainText = true;
    m_message = kit::textLabel(QString(), style, this);
    m_message->setObjectName(QStringLiteral("error_message"));
    column->addWidget(m_message, 0, Qt::AlignHCenter);

    m_retry =
        kit::filledButton(QStringLiteral("重试"), QStringLiteral("refresh"), accent, UiTheme::dialogs().onFilled, this);
    m_retry->setObjectName(QStringLiteral("retry_button"));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this, &ErrorView::retryClicked);
}

void ErrorView::setMessage(const QString &text)
{
    m_message->setText(text);
    // The button's label does not say what failed, so assistive tools get the message as its
    // description; both are set here so that they stay the same.
    m_retry->setAccessibleDescription(text);
}

QString ErrorView::message() const
{
    return m_message->text();
}

void ErrorView::setIcon(const QString &name, const QColor &colour)
{
    m_icon->setIcon(name);
    m_icon->setColor(colour);
}
