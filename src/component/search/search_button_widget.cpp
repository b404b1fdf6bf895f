/*
 * Fixes the button's size, font and colours at construction and passes each click on to the host's
 * function.
 */
#include "search_button_widget.h"

#include "theme/ui_kit.h"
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
    kit::styleButton(this,
                     {.ground = UiTheme::card(),
                      .text = colours.searchButtonText,
                      .hovered = colours.searchButtonHovered,
                      .pressed = colours.searchButtonPressed,
                      .radius = 10,
                      .padding = QMargins()});
    // The function is moved into the handler, which keeps it for as long as the connection lasts.
    // It may be empty, and calling an empty std::function would throw, hence the check.
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}
