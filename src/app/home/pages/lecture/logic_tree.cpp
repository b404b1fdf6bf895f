// The chapter-tree part of the lecture controller.
#include "logic.h"

#include "api/lecture_api.h"
#include "common/config_util.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"

#include <QPointer>

// The id is taken by value: the coroutine still needs it after the caller's string may be gone.
QCoro::Task<> LectureLogic::loadDirectoryTree(QString id)
{
    // A second click on lecture "12" does nothing, even while its first fetch is running, because
    // currentLectureId is set before the first wait. After a failure treeError is not empty, and
    // the same id passes.
    if (currentLectureId() == id && treeError().isEmpty())
        co_return;
    currentLectureId = id;
    QPointer<LectureLogic> self(this);
    try {
        // The tree's documents are addressed under the object store's prefix.
        co_await ConfigUtil::ensureObjectStore();
        if (!self)
            co_return;
        const json data = co_await LectureApi::getLectureDirectoryTree(id);
        if (!self)
            co_return;
        // A later click asked for another lecture meanwhile: its tree is the one to show.
        if (currentLectureId() != id)
            co_return;
        console(QStringLiteral("Directory tree of lecture %1: %2").arg(id, jsonText(data)));
        // Built before any observable changes, so a reply that makes the build throw leaves the
        // previous tree in place. The error is cleared before the tree is assigned, so whoever
        // watches directoryTree finds no old error.
        QList<DirectoryNodePtr> tree = _buildTreeFromAPIResponse(data);
        treeError = QString(QLatin1String(""));
        directoryTree.assign(std::move(tree));
    } catch (const std::exception &e) {
        console(QStringLiteral("Failed to load directory tree: %1").arg(errorText(e)));
        // If "12" fails after "15" was clicked, the error is only logged; it must not be shown for
        // "15".
        if (self && currentLectureId() == id)
            treeError = QStringLiteral("加载章节目录失败");
    }
}

QCoro::Task<> LectureLogic::retryDirectoryTree()
{
    if (!treeError().isEmpty())
        co_await loadDirectoryTree(currentLectureId());
}

QList<DirectoryNodePtr> LectureLogic::_buildTreeFromAPIResponse(const json &data)
{
    return directory_tree::build(data);
}

QList<DirectoryNodePtr> LectureLogic::getAllNodes(const QList<DirectoryNodePtr> &list)
{
    return directory_tree::preOrder(list);
}

// An entry without a path changes the selection but leaves the open document alone; an entry with
// an empty path clears pdfUrl.
void LectureLogic::updateSelectedFile(DirectoryNodePtr node)
{
    if (!node)
        return;
    selectedNode = node;
    selectedNodeId = node->id;
    if (node->filePath)
        updatePdfUrl(*node->filePath);
}

void LectureLogic::updatePdfUrl(QString path)
{
    if (!path.isEmpty()) {
        // neighbour() and keepShowing() find the current entry by building this same prefix plus
        // path, so the three must stay alike.
        const QString url = ConfigUtil::ossUrl + path;
        if (pdfUrl() == url) {
            // Announced again: a viewer whose load of it failed tries once more; one
            // that shows it already does nothing.
            pdfUrl.refresh();
            return;
        }
        pdfUrl = url;
    } else {
        pdfUrl = QString(QLatin1String(""));
    }
    console(QStringLiteral("Selected PDF URL updated: %1").arg(pdfUrl()));
}

DirectoryNodePtr LectureLogic::firstFileNode() const
{
    for (const DirectoryNodePtr &node : getAllNodes(directoryTree.get()))
        if (node->hasFile())
            return node;
    return nullptr;
}

// Finds the current document by its URL; the first match counts if entries share a path. With four
// entries and the document at index 1, +1 gives index 2 and -1 gives index 0. At index 3 there is
// no next, at index 0 no previous. In an empty tree -1 < -1 is false, so the result is null.
DirectoryNodePtr LectureLogic::neighbour(int step) const
{
    const QString url = pdfUrl();
    if (url.isEmpty())
        return nullptr;
    const QList<DirectoryNodePtr> nodes = getAllNodes(directoryTree.get());
    qsizetype at = -1;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i)->filePath && ConfigUtil::ossUrl + *nodes.at(i)->filePath == url) {
            at = i;
            break;
        }
    }
    // Not in the tree: "next" is the tree's first entry, there is no "previous".
    const qsizetype target = at + step;
    if (step > 0 && at < nodes.size() - 1)
        return nodes.at(target);
    if (step < 0 && at > 0)
        return nodes.at(target);
    return nullptr;
}

DirectoryNodePtr LectureLogic::getNextNode() const
{
    return neighbour(+1);
}

DirectoryNodePtr LectureLogic::getPreviousNode() const
{
    return neighbour(-1);
}

// A neighbour can be an entry without a path; it is ignored here, so the selection does not move
// away from the open document.
void LectureLogic::moveTo(const DirectoryNodePtr &node)
{
    if (!node || !node->filePath)
        return;
    selectedNodeId = node->id;
    updateSelectedFile(node);
}

void LectureLogic::moveToNextChapter()
{
    moveTo(getNextNode());
}

void LectureLogic::moveToPreviousChapter()
{
    moveTo(getPreviousNode());
}

void LectureLogic::keepShowing(const QString &url)
{
    for (const DirectoryNodePtr &node : getAllNodes(directoryTree.get())) {
        if (node->filePath && ConfigUtil::ossUrl + *node->filePath == url) {
            updateSelectedFile(node);
            return;
        }
    }
    // No entry of the present tree has this URL: only the URL is put back, and the selection stays
    // as it is.
    pdfUrl = url;
}
