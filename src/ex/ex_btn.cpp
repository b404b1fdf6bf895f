/*
 * Builds a themed button whose click runs the given callback; the colours are read once, at
 * creation.
 */
#include "ex_btn.h"

#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

QPushButton *toBtn(std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("退出登录"), parent);
    button->setObjectName(QStringLiteral("logout_button"));
    kit::styleButton(button,
                     {.ground = UiTheme::primary(),
                      .text = UiTheme::onPrimary(),
                      .hovered = UiTheme::primary().lighter(115),
                      .radius = 20,
                      .padding = QMargins(24, 10, 24, 10),
                      .fontPixels = 14,
                      .fontWeight = 500});
    // The callback is moved into the connection and lives as long as the button does. An empty one
    // makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return button;
}
