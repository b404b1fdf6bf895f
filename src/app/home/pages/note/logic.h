#pragma once
// The question-book screen's controller: the first page of books for the current
// search, which books are unfolded, the selected book and its document URL. One
// instance serves every question-book tab, so they all show the same state.
#include "common/json.h"
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QList>
#include <optional>

#include <qcoro/qcorotask.h>

class NoteLogic : public Controller
{
    Q_OBJECT
public:
    Observable<int> page{1};      // nothing changes it
    Observable<int> pageSize{15}; // nothing changes it
    Observable<QString> keyword{QString(QLatin1String(""))};
    ObservableList<json> books;
    Observable<bool> answered{false}; // a list has come back: an empty one means no match
    ObservableSet<QString> expandedIds;
    ObservableSet<QString> selectedIds; // at most one
    Observable<QString> pdfUrl{QString(QLatin1String(""))};

    void onInit() override;
    // Another student logged in: no search text, selection, unfolding or document of
    // the earlier one; the list fetched again.
    void startForNewStudent();

    // Asks for the first page of the current search; returns at once.
    void fetchData();
    // The "查询" button: no highlight, then a new list.
    void search();
    void selectBook(const json &book);
    void toggleExpand(const QString &id);
    void updatePdfUrl(QString path);
    // A tap on a book or a sub-book row: select it and show its document.
    void tapBook(const json &book);
    // The viewer still shows the document `url` (a later one failed to load): the
    // book (or sub-book) with that document is selected again, and pdfUrl with it.
    void keepShowing(const QString &url);

    // The list reply's data: nothing when it has no "list" or a null one; else its
    // books, each an object whose shown members ("name", "major_name",
    // "teacher_file_path", and those of its "Children") are strings or null. Anything
    // else throws AppError.
    static std::optional<QList<json>> readBooks(const json &data);

    // A book's identity: its "id" in text form.
    static QString idOf(const json &book);
    // The sub-books that unfold under a book ("Children"), empty when there are none.
    static QList<json> childrenOf(const json &book);

private:
    QCoro::Task<> _fetch(quint64 request);
    quint64 m_request = 0; // the latest list request; older answers are dropped
};
