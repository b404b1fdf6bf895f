#pragma once
// Tells assistive technology when the student folds or unfolds an entry of a tree
// view: Qt 6.4's tree view sends no state change of its own. Folds while the tree
// has the keyboard focus count (keys, or a click, which gives the focus); the
// unfolding of a tree as it is built says nothing.
class QTreeView;

void reportTreeFolds(QTreeView *tree);
