#include "view.h"

#include "common/app_providers.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

LaunchPage::LaunchPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LaunchPage"));
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    auto *text = new QLabel(QStringLiteral("正在启动..."), this);
    QFont font = text->font();
    font.setPixelSize(adapter().f(16));
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch();
}
