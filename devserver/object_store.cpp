#include "object_store.h"

#include "pdf_factory.h"
#include "seed_data.h"

#include <QHash>

namespace devserver {

namespace {

const seed::Document *find(const QString &path)
{
    static const QHash<QString, const seed::Document *> index = [] {
        QHash<QString, const seed::Document *> map;
        for (const seed::Document &doc : seed::documents())
            map.insert(doc.path, &doc);
        return map;
    }();
    return index.value(path, nullptr);
}

// Shared by every server in the process: the files are the same for all, and
// drawing the large ones takes a moment.
QHash<QString, QByteArray> &cache()
{
    static QHash<QString, QByteArray> files;
    return files;
}

} // namespace

bool ObjectStore::contains(const QString &path) const
{
    return find(path) != nullptr;
}

std::optional<QByteArray> ObjectStore::document(const QString &path)
{
    const seed::Document *doc = find(path);
    if (!doc)
        return std::nullopt;
    auto it = cache().find(path);
    if (it == cache().end())
        it = cache().insert(path, renderDocument(*doc));
    return *it;
}

int ObjectStore::pageCount(const QString &path) const
{
    const seed::Document *doc = find(path);
    return doc ? doc->pages : 0;
}

QByteArray ObjectStore::installer()
{
    static const QByteArray bytes = installerBytes();
    return bytes;
}

} // namespace devserver
