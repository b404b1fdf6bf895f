#pragma once
// The lecture screen's controller: one page of the lecture list (driven by the
// pager and the search button), the chapter tree of the clicked lecture, the
// selected entry and the document URL that the viewer watches, and the neighbours
// of the current document for the viewer's chapter moves.
#include "common/json.h"
#include "component/table/column_data.h"
#include "directory_node.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QList>
#include <optional>

#include <qcoro/qcorotask.h>

// One page of the lecture list, as the reply's data gives it.
struct LectureListPage
{
    QList<json> rows; // each an object
    int total = 0;    // "total" (0 when absent or null), held within 0 and the largest int
};

class LectureLogic : public Controller
{
    Q_OBJECT
public:
    // The list.
    ObservableList<json> lectures; // rows of the current page, as the server sent them
    Observable<int> total{0};
    Observable<int> pageSize{15};
    Observable<int> page{1};
    Observable<bool> isLoading{false};
    Observable<bool> answered{false}; // the latest request's list has come: empty means no match
    Observable<QString> keyword{QString(QLatin1String(""))};
    Observable<QString> majorId{QStringLiteral("0")}; // nothing changes it
    QList<ColumnData> columns;

    // The chapter tree.
    Observable<QString> currentLectureId{QStringLiteral("0")};
    ObservableList<DirectoryNodePtr> directoryTree;
    Observable<qint64> selectedNodeId{0};
    Observable<DirectoryNodePtr> selectedNode;
    Observable<QString> pdfUrl{QString(QLatin1String(""))};
    // Why the tree of `currentLectureId` could not be fetched; "" while it is fine.
    // A failed lecture is fetched again by the next click on it.
    Observable<QString> treeError{QString(QLatin1String(""))};

    void onInit() override;
    // Another student logged in: no search text, tree, selection or document of the
    // earlier one; the list again from page 1.
    void startForNewStudent();

    // The list reply's data: nothing when it has no "list" or a null one. A list that
    // is not an array of objects, or a total that is not an integer, throws AppError.
    static std::optional<LectureListPage> readPage(const json &data);

    // Loads one page with the current keyword; returns at once. A keyword other than
    // the last request's starts at page 1 (and puts the pager there), whatever page
    // was asked for: page 2 of an earlier search means nothing for a new one.
    void find(int size, int page);
    // The search button: a new search starts at page 1 of its matches, and the
    // pager is put back on page 1 with it.
    void search();

    // Fetches and assembles the tree of lecture `id`; an unchanged id does nothing,
    // unless its fetch failed.
    QCoro::Task<> loadDirectoryTree(QString id);
    // The error view's "重试": the failed lecture's tree again.
    QCoro::Task<> retryDirectoryTree();
    static QList<DirectoryNodePtr> _buildTreeFromAPIResponse(const json &data);
    static QList<DirectoryNodePtr> getAllNodes(const QList<DirectoryNodePtr> &list);
    void updateSelectedFile(DirectoryNodePtr node);
    void updatePdfUrl(QString path);
    // The first entry with a document path, in pre-order (children do not matter).
    DirectoryNodePtr firstFileNode() const;

    // Neighbours of the current document in pre-order, or null.
    DirectoryNodePtr getNextNode() const;
    DirectoryNodePtr getPreviousNode() const;
    void moveToNextChapter();
    void moveToPreviousChapter();
    // The viewer still shows the document `url` (a later one failed to load): its
    // entry is selected again, and pdfUrl with it.
    void keepShowing(const QString &url);

private:
    QCoro::Task<> _find(int size, int page, quint64 request);
    DirectoryNodePtr neighbour(int step) const;
    void moveTo(const DirectoryNodePtr &node);

    quint64 m_listRequest = 0;             // the latest list request; older answers are dropped
    std::optional<QString> m_askedKeyword; // the keyword of the latest list request
};
