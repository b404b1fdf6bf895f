/*
 * Stacks the common header bar over a centred title, and wraps such a page into a sidebar entry.
 */
#include "placeholder_page.h"

#include "app_bar.h"
#include "common/app_providers.h"
#include "theme/ui_theme.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("placeholder_page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CommonAppBar::buildExamAppBar(this));

    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("page_title"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(adapter().f(28));
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, UiTheme::onBackgroundCopy(0.6));
    label->setPalette(palette);
    // The stretch factor gives the label all the height below the bar, which puts the title in the
    // middle of that area.
    column->addWidget(label, 1);
}

// The name serves twice, as the entry's name and as the page's title. The page is made without a
// parent and handed to the entry.
SidebarTreePtr PlaceholderPage::newThis(const QString &icon, const QString &name)
{
    return makeSidebarTree(icon, name, new PlaceholderPage(name));
}
