#pragma once
// Hands addresses to the system's default browser. Only web addresses (http and
// https with a host) are handed over: an address from the service must not make
// the client open local files or start other programs.
#include <QUrl>
#include <functional>

namespace UrlLauncher {

using Opener = std::function<bool(const QUrl &)>;

// Replaces what opens an address (tests); an empty opener restores the default,
// the desktop's URL handler.
void setOpener(Opener opener);

bool canLaunch(const QUrl &url);
// Opens the address when it can be opened; false when it cannot (or the opener fails).
bool launch(const QUrl &url);

} // namespace UrlLauncher
