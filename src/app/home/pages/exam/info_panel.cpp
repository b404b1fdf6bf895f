/*
 * Lays out the interview's side column and ties its controls to the connection logic. Typed text
 * goes into the logic's code, and a change of that code comes back into the field; the two buttons
 * call connect and disconnect. Status and countdown come from outside through the two show
 * methods, which work on the widgets made in the constructor. The logic is held by a guarded
 * pointer, so the controls do nothing when it is null or already destroyed.
 */
#include "info_panel.h"

#include "common/app_providers.h"
#include "countdown_logic.h"
#include "exam_widgets.h"
#include "gui/accessible.h"
#include "gui/focus_rule.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "timer_panel.h"
#include "ws_logic.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

InfoPanel::InfoPanel(WSLogic *logic, QWidget *parent) : QWidget(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("info_panel"));
    const int width = adapter().w(300);
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(adapter().h(10));
    column->addWidget(buildLoginInfo());
    column->addSpacing(adapter().h(10));
    column->addWidget(line());
    column->addSpacing(adapter().h(20));
    column->addWidget(buildConnectionStatus());
    column->addSpacing(adapter().h(10));
    column->addWidget(line());
    column->addSpacing(adapter().h(30));
    // The timer's box is drawn 320 wide, but the panel holds it to its own width.
    m_timer = new TimerPanel(qMin(adapter().w(320), width), this);
    column->addWidget(m_timer);
}

QWidget *InfoPanel::line()
{
    auto *rule = new kit::RoundedBox(UiTheme::interview().infoRule, 0, 0, 0, 0, this);
    // Scaled down, 2 could become 0 and the rule would vanish; it stays at least 1 pixel high.
    rule->setFixedHeight(qMax(1, adapter().h(2)));
    return rule;
}

QWidget *InfoPanel::buildLoginInfo()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("login_info"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(kit::textLabel(QStringLiteral("登录码:"),
                                     {.pixelSize = adapter().f(16),
                                      .colour = UiTheme::interview().infoLabel,
                                      .weight = QFont::DemiBold,
                                      .plainText = true},
                                     row));
    layout->addSpacing(adapter().w(10));

    m_code = new CodeField(QSize(adapter().w(120), adapter().h(35)), row);
    m_code->setObjectName(QStringLiteral("code_field"));
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_logic)
            m_logic->code = text;
    });
    // A code emptied by the controller (another student logged in) leaves the field too.
    if (m_logic)
        onChange(m_logic->code, this, [this] {
            // A digit typed in the field changes the code and leads back here with equal texts.
            // Skipping setText then keeps the cursor in place; setting the text would move it to
            // the end, which disturbs an edit in the middle.
            if (m_logic && m_code->text() != m_logic->code())
                m_code->setText(m_logic->code());
        });
    layout->addWidget(m_code);
    layout->addSpacing(adapter().w(20));

    // Both buttons get the same size and radius, so the row keeps its layout when one takes the
    // other's place.
    const QSize face(adapter().w(70), adapter().h(35));
    const qreal radius = adapter().getAdaptiveWidth(10);
    m_connect = new GradientButton(QStringLiteral("连接"), face, radius, adapter().f(16), row);
    m_connect->setObjectName(QStringLiteral("connect_button"));
    // The code is read at the click, not when the button is made, so the latest text counts.
    connect(m_connect, &QAbstractButton::clicked, this, [this] {
        if (m_logic)
            m_logic->connectStudent(m_logic->code());
    });
    layout->addWidget(m_connect);
    m_disconnect = new GradientButton(QStringLiteral("断开"), face, radius, adapter().f(16), row);
    m_disconnect->setObjectName(QStringLiteral("disconnect_button"));
    // These colours stay as set here; the connect button gets its own in showStatus, depending on
    // whether it is connecting.
    m_disconnect->setColors(UiTheme::interview().buttonGround, UiTheme::interview().disconnectLabel);
    connect(m_disconnect, &QAbstractButton::clicked, this, [this] {
        if (m_logic)
            m_logic->disconnect();
    });
    layout->addWidget(m_disconnect);
    layout->addStretch(1);
    return row;
}

QWidget *InfoPanel::buildConnectionStatus()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("connection_status"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(kit::textLabel(QStringLiteral("连接状态："),
                                     {.pixelSize = adapter().f(16),
                                      .colour = UiTheme::interview().infoLabel,
                                      .weight = QFont::DemiBold,
                                      .plainText = true},
                                     row));
    // Starts empty, and showStatus takes the empty text as the sign that no status was shown yet.
    m_status = kit::textLabel(QString(),
                              {.pixelSize = adapter().text(14),
                               .colour = UiTheme::interview().infoStatus,
                               .weight = QFont::Normal,
                               .family = QStringLiteral("PingFang SC"),
                               .plainText = true},
                              row);
    m_status->setObjectName(QStringLiteral("status_text"));
    layout->addWidget(m_status, 1);
    return row;
}

void InfoPanel::showStatus(const QString &status, bool connecting, bool offerConnect)
{
    // A change of connection (the teacher joins or leaves, the channel fails) is heard
    // at once; the status the screen opens with is read where it stands.
    const bool changed = !m_status->text().isEmpty() && m_status->text() != status;
    // The old text is compared before this line replaces it. A first status or a repeated one is
    // therefore shown without an announcement.
    m_status->setText(status);
    if (changed)
        announce(m_status, QStringLiteral("连接状态：%1").arg(status));
    // "连接" and "断开" take each other's place, and the focus goes with them; while
    // it connects, "连接" keeps the focus.
    QWidget *shown = offerConnect ? static_cast<QWidget *>(m_connect) : m_disconnect;
    QWidget *hidden = offerConnect ? static_cast<QWidget *>(m_disconnect) : m_connect;
    // The order matters: the new button must be visible before it can take the focus, and the old
    // one may be hidden only after the handover, as Qt moves the focus elsewhere when a focused
    // widget is hidden.
    shown->setVisible(true);
    handOverFocus(hidden, shown);
    hidden->setVisible(false);
    // Done whichever button is shown, so the connect button already has the right state and
    // colours when it comes back.
    setBusyKeepingFocus(m_connect, connecting);
    const InterviewColors &colours = UiTheme::interview();
    m_connect->setColors(connecting ? colours.busyButton : colours.buttonGround,
                         connecting ? colours.busyLabel : colours.connectLabel);
}

void InfoPanel::showCountdown(const Countdown &countdown)
{
    m_timer->showCountdown(countdown);
}
