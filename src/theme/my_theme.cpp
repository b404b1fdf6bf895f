/*
 * Flattens a theme's virtual colour getters into ThemeData and looks themes up by name.
 */
#include "my_theme.h"

#include "dark_theme.h"
#include "light_theme.h"

ThemeData MyTheme::theme() const
{
    // Few getters feed many fields: primary() alone sets the seed, primary, tab indicator and
    // scrollbar thumb.
    ThemeData d;
    d.fontFamily = QStringLiteral("Microsoft YaHei UI");
    d.brightness = brightness();
    d.seed = primary();
    d.primary = primary();
    d.onPrimary = onPrimary();
    d.surface = background();
    d.onSurface = onBackground();
    d.scaffoldBackground = background();
    d.tabIndicator = primary();
    d.tabLabel = onBackground();
    d.scrollbarThumb = primary();
    return d;
}

std::vector<std::shared_ptr<MyTheme>> themeCatalogue()
{
    return {std::make_shared<Light>(), std::make_shared<Light1>(), std::make_shared<Light2>(),
            std::make_shared<Dark>(),  std::make_shared<Dark1>(),  std::make_shared<Dark2>()};
}

std::shared_ptr<MyTheme> chooseTheme(const QString &name)
{
    const auto all = themeCatalogue();
    for (const auto &entry : all)
        if (entry->name() == name)
            return entry;
    // Reached for an empty or unknown name; the catalogue must never be empty.
    return all.front();
}
