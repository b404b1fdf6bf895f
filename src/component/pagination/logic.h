#pragma once
// The pager's controller: works out the number of pages from a record count and
// asks its host for a page. Kept in the registry under a tag, so every build of the
// pager view finds the same one and its page survives a rebuild of the host.
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <functional>

class PaginationLogic : public Controller
{
    Q_OBJECT
public:
    static inline const QString kTag = QStringLiteral("lecture_pagination");

    Observable<int> pageSize{15};
    Observable<int> page{1};
    Observable<int> pageCount{0};
    int total = 0;
    // Makes the host fetch (page size, page); nothing until a host sets it.
    std::function<void(int, int)> onChange = [](int, int) {};

    // Recounts the pages and asks the host for the current page.
    void reload();
    void next();
    void prev();

    // The number of pages for a record count: rounded up, 0 records give 0 pages.
    static int pagesFor(int total, int pageSize);
};
