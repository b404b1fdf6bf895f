/*
 * Opens web addresses through a replaceable opener or, when none is set, through the desktop.
 */
#include "url_launcher.h"

#include <QDesktopServices>

namespace {

UrlLauncher::Opener &opener()
{
    static UrlLauncher::Opener current;
    return current;
}

} // namespace

namespace UrlLauncher {

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

bool canLaunch(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool launch(const QUrl &url)
{
    if (!canLaunch(url))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace UrlLauncher
