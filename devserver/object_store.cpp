#include "object_store.h"

#include "pdf_factory.h"
#include "seed_data.h"

#include <QHash>
#include <map>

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
    if (const seed::Document *doc = index.value(path, nullptr))
        return doc;
    // Benchmark documents are described by their path; kept once asked for.
    static std::map<QString, seed::Document> bench; // a node-based map: the pointers stay valid
    if (const auto it = bench.find(path); it != bench.end())
        return &it->second;
    if (const auto doc = seed::benchDocument(path))
        return &bench.emplace(path, *doc).first->second;
    return nullptr;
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

int ObjectStore::drawnCount()
{
    return int(cache().size());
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
