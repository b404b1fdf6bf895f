#include "ex_btn.h"

#include "theme/theme_util.h"
#include "theme/ui_theme.h"

QPushButton *toBtn(std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("退出登录"), parent);
    button->setObjectName(QStringLiteral("logout_button"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:20px;"
                                         "padding:10px 24px;font-size:14px;font-weight:500;}"
                                         "QPushButton:hover{background:%3;}")
                              .arg(cssColor(UiTheme::primary()), cssColor(UiTheme::onPrimary()),
                                   cssColor(UiTheme::primary().lighter(115))));
    QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return button;
}
