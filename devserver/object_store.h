#pragma once
// The object store's files: documents drawn on first request and kept for the
// rest of the process (they never change), and the installer download.
#include <QByteArray>
#include <QString>
#include <optional>

namespace devserver {

class ObjectStore
{
public:
    bool contains(const QString &path) const;
    // The document at `path` (no leading "/"); nullopt for an unknown path.
    std::optional<QByteArray> document(const QString &path);
    int pageCount(const QString &path) const;
    QByteArray installer();

    // How many documents this process has drawn so far (each is drawn once, when
    // first asked for).
    static int drawnCount();
};

} // namespace devserver
