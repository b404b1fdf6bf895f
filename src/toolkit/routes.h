#pragma once
// The screens a controller may open, by the names the route table gives them
// ("LoginPage", "HomePage"). The navigator answers: it installs itself as the handler
// at start-up, so a controller opens a screen without seeing a widget.
#include <QString>
#include <functional>

namespace routes {

struct Handler
{
    std::function<void(const QString &name)> replaceNamed;
    // preventDuplicates: nothing happens when a route of that name is already on top.
    std::function<void(const QString &name, bool preventDuplicates)> pushNamed;
};

void replaceNamed(const QString &name);
void pushNamed(const QString &name, bool preventDuplicates = false);

void setHandler(Handler handler);

} // namespace routes
