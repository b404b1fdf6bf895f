#include "search_button_widget.h"

#include "theme/theme_util.h"
#include "theme/ui_theme.h"

SearchButtonWidget::SearchButtonWidget(std::function<void()> onPressed, double width, double height, QWidget *parent)
    : QPushButton(QStringLiteral("查询"), parent)
{
    setFixedSize(qRound(width), qRound(height));
    setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    setFont(font);
    const ControlColors &colours = UiTheme::controls();
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;padding:0px;}"
                                 "QPushButton:hover{background:%3;}"
                                 "QPushButton:pressed{background:%4;}")
                      .arg(cssColor(UiTheme::card()), cssColor(colours.searchButtonText),
                           cssColor(colours.searchButtonHovered), cssColor(colours.searchButtonPressed)));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}
