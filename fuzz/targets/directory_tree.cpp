// A lecture's chapter tree built from any directory answer: it is built or fails
// with an AppError; every entry object the answer keeps (the last of each id, with
// its nested children) appears exactly once in the tree, no entry is reached twice
// (so no loop and no entry shared between two places), and an entry becomes a top
// entry only without a known parent or with the console line that says why.
#include "fuzz_env.h"

#include "app/home/pages/lecture/directory_node.h"
#include "toolkit/app_error.h"

#include <QHash>
#include <QSet>

namespace {

// Entries an object stands for: itself and its nested children, counted from the text.
qsizetype subtreeSize(const json &object)
{
    qsizetype n = 1;
    const json *children = jsonMember(object, "children");
    if (children && children->is_array())
        for (const json &child : *children)
            n += subtreeSize(child);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzenv::init();
    const auto answer = parseJson(fuzzenv::bytes(data, size));
    if (!answer)
        return 0;
    fuzzenv::clearConsole();

    QList<DirectoryNodePtr> top;
    try {
        top = directory_tree::build(*answer);
    } catch (const AppError &) {
        return 0;
    } catch (const std::exception &e) {
        fuzzenv::fail("building threw something other than an AppError", QString::fromUtf8(e.what()));
    }

    // Built, so every element was an entry object: the last object of each id counts.
    QHash<qint64, const json *> lastById;
    QList<qint64> ids;
    for (const json &object : *answer) {
        const qint64 id = DirectoryNode::fromJson(object)->id;
        if (!lastById.contains(id))
            ids << id;
        lastById.insert(id, &object);
    }
    qsizetype expected = 0;
    for (qint64 id : std::as_const(ids))
        expected += subtreeSize(*lastById.value(id));

    const QList<DirectoryNodePtr> all = directory_tree::preOrder(top);
    QSet<const DirectoryNode *> seen;
    for (const DirectoryNodePtr &node : all) {
        FUZZ_CHECK(!seen.contains(node.get()), QStringLiteral("entry %1 is reached twice").arg(node->id));
        seen.insert(node.get());
    }
    FUZZ_CHECK(all.size() == expected, QStringLiteral("%1 entries, %2 expected").arg(all.size()).arg(expected));

    int ancestryLines = 0;
    for (const QString &line : fuzzenv::consoleLines())
        ancestryLines += line.contains(QStringLiteral("would be its own ancestor")) ? 1 : 0;
    int linkedTopEntries = 0;
    for (const DirectoryNodePtr &node : top)
        linkedTopEntries += node->parentId && lastById.contains(*node->parentId) ? 1 : 0;
    FUZZ_CHECK(ancestryLines == linkedTopEntries,
               QStringLiteral("%1 lines, %2 entries").arg(ancestryLines).arg(linkedTopEntries));
    return 0;
}
