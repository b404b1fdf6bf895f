#pragma once
// Scheme, host and port: what a redirect must keep for a request's credentials, or
// its trust, to go with it.
#include <QUrl>

inline int urlPort(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

inline bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && urlPort(a) == urlPort(b);
}
