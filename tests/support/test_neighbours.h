/*
 * Hands the viewer's questions and moves to three callbacks a test may set or leave out: without
 * one, canNavigateTo answers no, and moves and shown addresses are ignored.
 */
#pragma once
// A host's neighbours for viewer tests: whether each side is a document, and what a
// move does.
#include "component/pdf_viewer/document_neighbours.h"

#include <functional>
#include <memory>

struct TestNeighbours : DocumentNeighbours
{
    std::function<bool(Side)> can;
    std::function<void(Side)> go;
    std::function<void(const QString &)> kept;

    bool canNavigateTo(Side side) const override { return can && can(side); }
    void navigate(Side side) override
    {
        if (go)
            go(side);
    }
    void keepShowing(const QString &url) override
    {
        if (kept)
            kept(url);
    }
};

// Leaves `kept` unset; a test that wants those addresses fills in a TestNeighbours itself.
inline std::shared_ptr<DocumentNeighbours> neighbours(std::function<bool(DocumentNeighbours::Side)> can,
                                                      std::function<void(DocumentNeighbours::Side)> go)
{
    auto n = std::make_shared<TestNeighbours>();
    n->can = std::move(can);
    n->go = std::move(go);
    return n;
}
