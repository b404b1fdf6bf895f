#include "app_bar.h"

#include "common/app_providers.h"

// Minimal bar until the home frame's header lands: the right height, no content.
QWidget *CommonAppBar::buildExamAppBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("common_app_bar"));
    bar->setFixedHeight(adapter().h(80));
    return bar;
}
