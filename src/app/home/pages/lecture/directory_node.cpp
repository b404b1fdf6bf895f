/*
 * Turns directory JSON into shared entries and joins them into one tree. `build` works in two
 * passes: it first parses the objects and indexes them by id, then links them by parent id, so a
 * child may stand before its parent in the array. A malformed entry throws AppError out of the
 * whole build, and the caller gets no partial tree. `preOrder` flattens a finished tree into the
 * order in which it reads from top to bottom.
 */
#include "directory_node.h"

#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QHash>

namespace {

[[noreturn]] void wrongMember(const char *key, const char *expected, const json &value)
{
    throw AppError(
        QStringLiteral("directory entry member \"%1\" is %2, not %3")
            .arg(QString::fromLatin1(key), QString::fromLatin1(value.type_name()), QString::fromLatin1(expected)));
}

qint64 integerOf(const char *key, const json &value)
{
    // The unsigned case comes first because is_number_integer() is also true for unsigned numbers.
    // 9223372036854775807 passes, while 9223372036854775808 is refused here instead of turning
    // into a negative id in the cast.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            wrongMember(key, "a 64-bit integer", value);
        return qint64(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer())
        wrongMember(key, "an integer", value);
    return value.get<std::int64_t>();
}

const json &required(const json &object, const char *key)
{
    const json *value = jsonMember(object, key);
    if (!value)
        throw AppError(QStringLiteral("directory entry lacks \"%1\"").arg(QString::fromLatin1(key)));
    return *value;
}

} // namespace

DirectoryNodePtr DirectoryNode::fromJson(const json &object)
{
    if (!object.is_object())
        throw AppError(
            QStringLiteral("directory entry is %1, not an object").arg(QString::fromLatin1(object.type_name())));
    auto node = std::make_shared<DirectoryNode>();
    node->id = integerOf("id", required(object, "id"));
    // An absent and a null "parent_id" both leave parentId without a value, which `build` reads as
    // a top entry.
    if (const json *parent = jsonMember(object, "parent_id"); parent && !parent->is_null())
        node->parentId = integerOf("parent_id", *parent);
    node->level = integerOf("level", required(object, "level"));
    const json &name = required(object, "name");
    if (!name.is_string())
        wrongMember("name", "a string", name);
    node->name = qstr(name.get<std::string>());
    if (const json *path = jsonMember(object, "file_path"); path && !path->is_null()) {
        if (!path->is_string())
            wrongMember("file_path", "a string", *path);
        node->filePath = qstr(path->get<std::string>());
    }
    if (const json *children = jsonMember(object, "children"); children && !children->is_null()) {
        if (!children->is_array())
            wrongMember("children", "an array", *children);
        QList<DirectoryNodePtr> built;
        // Nested entries are parsed by the same rules at each depth, and a bad one deep down fails
        // the outermost call too.
        for (const json &child : *children)
            built << fromJson(child);
        node->children.assign(std::move(built));
    }
    return node;
}

namespace directory_tree {

QList<DirectoryNodePtr> build(const json &data)
{
    if (!data.is_array())
        throw AppError(QStringLiteral("the directory is %1, not an array").arg(QString::fromLatin1(data.type_name())));

    // By id, in first-seen order; a later object with the same id takes the earlier one's place.
    QList<qint64> order;
    QHash<qint64, DirectoryNodePtr> byId;
    for (const json &object : data) {
        DirectoryNodePtr node = DirectoryNode::fromJson(object);
        if (!byId.contains(node->id))
            order << node->id;
        // The whole entry is replaced, so children nested in the earlier object go with it. Ids 5,
        // 7, 5 leave the order 5, 7 with the last object under 5.
        byId.insert(node->id, node);
    }

    // The parent each entry has been linked under so far; walking it up always ends,
    // because an entry is never linked under itself or one of its descendants.
    QHash<qint64, qint64> linkedUnder;
    auto wouldBeOwnAncestor = [&linkedUnder](qint64 id, qint64 parent) {
        // With 2 linked under 1 and 3 under 2, asking whether 1 may go under 3 walks 3, 2, 1 and
        // answers true. An entry naming itself as parent is caught on the first step.
        std::optional<qint64> at = parent;
        while (at) {
            if (*at == id)
                return true;
            const auto up = linkedUnder.constFind(*at);
            at = up == linkedUnder.cend() ? std::nullopt : std::optional<qint64>(*up);
        }
        return false;
    };

    QList<DirectoryNodePtr> top;
    for (qint64 id : std::as_const(order)) {
        const DirectoryNodePtr &node = byId[id];
        // Only the array's own objects are in byId. A parent id that none of them has, such as one
        // found only in nested children, makes a top entry.
        if (!node->parentId || !byId.contains(*node->parentId)) {
            top << node;
            continue;
        }
        if (wouldBeOwnAncestor(id, *node->parentId)) {
            console(
                QStringLiteral("Directory entry %1 would be its own ancestor through parent %2; shown as a top entry")
                    .arg(id)
                    .arg(*node->parentId));
            top << node;
            continue;
        }
        // The link is recorded together with the append, so the ancestor check for later entries
        // sees it. Nested children are already in the parent's list, and linked ones follow them.
        linkedUnder.insert(id, *node->parentId);
        byId[*node->parentId]->children.append(node);
    }
    return top;
}

namespace {

void collect(const QList<DirectoryNodePtr> &list, QList<DirectoryNodePtr> &out)
{
    for (const DirectoryNodePtr &node : list) {
        out << node;
        collect(node->children.get(), out);
    }
}

} // namespace

QList<DirectoryNodePtr> preOrder(const QList<DirectoryNodePtr> &list)
{
    QList<DirectoryNodePtr> out;
    collect(list, out);
    return out;
}

} // namespace directory_tree
