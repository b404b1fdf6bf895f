#include "logic.h"

#include "toolkit/console.h"
#include "toolkit/hint.h"

int PaginationLogic::pagesFor(int total, int pageSize)
{
    if (total <= 0 || pageSize <= 0)
        return 0;
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

void PaginationLogic::reload()
{
    // The page stays as it is, even beyond the new count: the host is asked for it again.
    pageCount = pagesFor(total, pageSize());
    console(QStringLiteral("当前页码: %1, 总页数: %2").arg(page()).arg(pageCount()));
    if (onChange)
        onChange(pageSize(), page());
}

void PaginationLogic::next()
{
    if (page() == pageCount()) {
        toHint(QStringLiteral("已经是最后一页了"));
        return;
    }
    page = page() + 1;
    reload();
}

void PaginationLogic::prev()
{
    if (page() == 1) {
        toHint(QStringLiteral("已经是第一页了"));
        return;
    }
    page = page() - 1;
    reload();
}
