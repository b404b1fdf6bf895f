#pragma once
// What a host tells a document session about the entries beside its document: the
// automatic chapter moves ask it, and a failed load hands the selection back to it.
// No widget here: the session works through this without a window.
#include <QString>

class DocumentNeighbours
{
public:
    enum class Side { Next, Previous };

    virtual ~DocumentNeighbours() = default;

    // The host's neighbour on `side` of the current document (getNextNode /
    // getPreviousNode) is a document that can be opened (canNavigateTo).
    virtual bool canNavigateTo(Side side) const = 0;
    // The host selects that neighbour (onNextChapter / onPreviousChapter), which sets
    // the URL the session watches.
    virtual void navigate(Side side) = 0;
    // A load failed and the document `url` is still on show: the host selects its
    // entry again, so that its list and the pane agree.
    virtual void keepShowing(const QString &url) { (void)url; }
};
