#include "search_button_widget.h"

#include "theme/theme_util.h"

namespace {

const QColor kBlueGrey(0x60, 0x7D, 0x8B);

} // namespace

SearchButtonWidget::SearchButtonWidget(std::function<void()> onPressed, double width, double height, QWidget *parent)
    : QPushButton(QStringLiteral("查询"), parent)
{
    setFixedSize(qRound(width), qRound(height));
    setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    setFont(font);
    setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:none;border-radius:10px;padding:0px;}"
                                 "QPushButton:hover{background:#F1EEF6;}"
                                 "QPushButton:pressed{background:#E4E0EC;}")
                      .arg(cssColor(kBlueGrey)));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}
