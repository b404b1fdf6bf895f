/*
 * Shows a lecture's chapter tree as one page of a stack, beside a hint for an empty tree and an
 * error page with a retry. The data lives in LectureLogic: its changes call showTree,
 * _selectFirstFileNode and showSelection, which rebuild the model and bring the view into line.
 * Clicks and keys go the other way through tap, which sets the selected file or folds a row. The
 * model has to be reset before an index is asked for, because indexes belong to the tree it was
 * last given.
 */
#include "file_view.h"

#include "common/app_providers.h"
#include "component/error_view/error_view.h"
#include "directory_model.h"
#include "gui/icons.h"
#include "gui/tree_folds.h"
#include "logic.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"
#include "toolkit/registry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// One entry per row: indent by depth, the icon box, the name, a gap on the right.
class EntryDelegate : public QStyledItemDelegate
{
public:
    EntryDelegate(QTreeView *tree, DirectoryTreeModel *model, LectureLogic *logic)
        : QStyledItemDelegate(tree), m_tree(tree), m_model(model), m_logic(logic)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        QFont font = option.font;
        font.setPixelSize(adapter().text(14));
        // The taller of text and icon, plus 8 above and below: a text height of 17 and an icon of
        // 16 give 33 at scale 1. The font size must stay equal to the one in paint.
        const int text = qMax(QFontMetrics(font).height(), adapter().icon(16));
        return {option.rect.width(), text + 2 * adapter().h(8)};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DirectoryNodePtr node = m_model->nodeAt(index);
        if (!node)
            return;
        // The highlight compares ids and ignores the view's own selection state, so it survives a
        // rebuilt tree that still has the id. A change shows only after a repaint, which
        // showSelection requests.
        const bool selected = m_logic && m_logic->selectedNodeId() == node->id;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        if (selected)
            p->fillRect(row, UiTheme::study().chapterSelectedGround);

        // The view's own indentation is 0, so depth is turned into space here: an entry at depth 2
        // starts 48 from the left at scale 1.
        int x = row.left() + m_model->depthOf(index) * adapter().w(24);
        const int box = adapter().w(24);
        QString icon;
        QColor colour;
        // An entry with both a path and children is not a file by this test, so it gets the fold
        // sign and tap folds it.
        if (node->isFile()) {
            icon = QStringLiteral("description");
            colour = UiTheme::study().fileIcon;
        } else {
            icon = m_tree->isExpanded(index) ? QStringLiteral("remove") : QStringLiteral("add");
            colour = UiTheme::study().folderIcon;
        }
        const int size = adapter().icon(16);
        // Rendered at the device's pixel ratio so the icon stays sharp on dense screens.
        const QPixmap glyph = MaterialIcons::pixmap(icon, size, colour, p->device()->devicePixelRatioF());
        // Centres the icon in its box: 16 in a box of 24 leaves 4 on each side at scale 1.
        p->drawPixmap(QRect(x + (box - size) / 2, row.top() + (row.height() - size) / 2, size, size), glyph);
        x += box;

        QFont font = option.font;
        font.setPixelSize(adapter().text(14));
        font.setWeight(selected ? QFont::Bold : QFont::Normal);
        p->setFont(font);
        p->setPen(selected ? UiTheme::study().chapterSelected : UiTheme::study().chapterText);
        // Deep indents in a narrow view can make this width negative, so the elision below limits
        // it to 0 or more.
        const QRect text(x, row.top(), row.right() - adapter().w(16) - x, row.height());
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(node->name, Qt::ElideRight, qMax(0, text.width())));
        // Restored before the focus frame, so the style does not inherit the font, pen and render
        // hint set above.
        p->restore();
        // The keyboard's current entry (the style draws it in the focus colour).
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the common part of the item's option, such as rectangle, state and
            // palette, into the focus option.
            focus.QStyleOption::operator=(option);
            m_tree->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, m_tree);
        }
    }

private:
    // The tree is the parent of both the delegate and the model, so plain pointers are enough for
    // these two. The logic has a lifetime of its own, hence the QPointer.
    QTreeView *m_tree;
    DirectoryTreeModel *m_model;
    QPointer<LectureLogic> m_logic;
};

} // namespace

LectureFileView::LectureFileView(QWidget *parent) : QWidget(parent)
{
    m_logic = Registry::instance().put<LectureLogic>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(ThemeUtil::height()));

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);

    m_empty = new QLabel(QStringLiteral("请点击讲义进行学习"), m_stack);
    m_empty->setObjectName(QStringLiteral("directory_empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;font-size:%3px;font-weight:700;}")
                               .arg(cssColor(UiTheme::card()), cssColor(UiTheme::study().chapterSelected))
                               .arg(adapter().f(16)));
    m_stack->addWidget(m_empty);

    m_tree = new QTreeView(m_stack);
    m_tree->setObjectName(QStringLiteral("directory_tree"));
    m_model = new DirectoryTreeModel(m_tree);
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new EntryDelegate(m_tree, m_model, m_logic));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // The delegate draws both the indent and the fold sign, so each row keeps the full width at
    // any depth.
    m_tree->setIndentation(0);
    // Folding is done by tap on a click; folding on a double click as well would toggle the same
    // row once more.
    m_tree->setExpandsOnDoubleClick(false);
    // Blocks selection by the user only. showSelection still selects through the selection model,
    // which this mode does not restrict.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // From the keyboard: Up and Down move, Left and Right fold, Enter, Return or
    // Space do what a tap does (a document opens, a chapter folds).
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setAccessibleName(QStringLiteral("讲义目录"));
    reportTreeFolds(m_tree);
    // The filter sees key presses before the tree's own handling, which lets eventFilter replace
    // what Enter and Space do.
    m_tree->installEventFilter(this);
    // The view measures a single row and uses it for all of them, which holds because sizeHint
    // does not depend on the entry.
    m_tree->setUniformRowHeights(true);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setStyleSheet(QStringLiteral("QTreeView{background:transparent;border:none;}"));
    m_tree->viewport()->setAutoFillBackground(false);
    m_tree->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex &index) { tap(index); });
    m_stack->addWidget(m_tree);

    // A failed fetch: "重试" (or another click on the lecture) asks again.
    m_error = new ErrorView(UiTheme::study().chapterSelected, m_stack);
    m_error->setObjectName(QStringLiteral("directory_error"));
    m_error->setAutoFillBackground(true);
    QPalette errorGround = m_error->palette();
    errorGround.setColor(QPalette::Window, UiTheme::card());
    m_error->setPalette(errorGround);
    connect(m_error, &ErrorView::retryClicked, this, [this] {
        if (m_logic)
            m_logic->retryDirectoryTree();
    });
    m_stack->addWidget(m_error);

    if (!m_logic)
        return;
    // The logic may already hold a tree. This first drawing does not call _selectFirstFileNode, so
    // a selection made earlier is kept.
    showTree();
    onChange(m_logic->treeError, this, [this] { showTree(); });
    // The order matters: the model is rebuilt first because the other two steps ask it for
    // indexes, and the selection is marked last. It is marked even when the selected id stays the
    // same, since the rebuilt model needs a new index for it.
    onChange(m_logic->directoryTree, this, [this] {
        showTree();
        _selectFirstFileNode();
        showSelection();
    });
    onChange(m_logic->selectedNodeId, this, [this] { showSelection(); });
    showSelection();
}

void LectureFileView::showSelection()
{
    if (!m_logic)
        return;
    m_tree->viewport()->update();
    const QList<DirectoryNodePtr> nodes = LectureLogic::getAllNodes(m_logic->directoryTree.get());
    const auto open = std::find_if(nodes.begin(), nodes.end(),
                                   [this](const DirectoryNodePtr &n) { return n->id == m_logic->selectedNodeId(); });
    // A selected id that is not in the present tree gives an invalid index, and the branch below
    // then clears the selection.
    const QModelIndex index = open == nodes.end() ? QModelIndex() : m_model->indexOf(open->get());
    // The open document is the selected entry for assistive technology, and where
    // the keyboard starts.
    if (!index.isValid()) {
        m_tree->selectionModel()->clearSelection();
        return;
    }
    // Made current only while the tree has the keys: Qt announces a new current
    // entry as focused, even while the keys are in the lecture table.
    m_tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    if (m_tree->hasFocus())
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool LectureFileView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::FocusIn) {
        // The keys start on the open document (selected while the tree had no focus).
        const QModelIndexList open = m_tree->selectionModel()->selectedIndexes();
        // NoUpdate moves the current entry without altering the selection. The event itself still
        // goes on to the tree.
        if (!open.isEmpty() && m_tree->currentIndex() != open.first())
            m_tree->selectionModel()->setCurrentIndex(open.first(), QItemSelectionModel::NoUpdate);
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool taps = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Enter on the number pad carries KeypadModifier, so that one is masked out; with Ctrl,
        // Shift or Alt the key goes on to the tree.
        if (taps && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key must not open and fold a row over and over, so repeats are ignored. They
            // are still consumed, which keeps the tree from acting on them.
            if (!key->isAutoRepeat() && m_tree->currentIndex().isValid())
                tap(m_tree->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LectureFileView::showTree()
{
    if (!m_logic)
        return;
    const QList<DirectoryNodePtr> &top = m_logic->directoryTree.get();
    m_model->reset(top);
    // Every drawing of the tree starts fully unfolded: each entry with entries under
    // it (only those: a document is not "expanded" to a screen reader).
    std::function<void(const QModelIndex &)> unfold = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            // An entry without children is neither expanded nor descended into, and this also ends
            // the recursion.
            if (m_model->rowCount(index) == 0)
                continue;
            m_tree->expand(index);
            unfold(index);
        }
    };
    unfold(QModelIndex());
    // An error wins over the content: the model is already reset, but even a tree with entries
    // stays behind the error page.
    if (!m_logic->treeError().isEmpty()) {
        m_error->setMessage(m_logic->treeError());
        m_stack->setCurrentWidget(m_error);
        return;
    }
    m_stack->setCurrentWidget(top.isEmpty() ? static_cast<QWidget *>(m_empty) : m_tree);
}

void LectureFileView::_selectFirstFileNode()
{
    if (!m_logic || m_logic->directoryTree.isEmpty())
        return;
    const DirectoryNodePtr node = m_logic->firstFileNode();
    if (!node)
        return; // the viewer keeps its document
    // Unfold its ancestors by their parent links; a link back into the chain ends the walk.
    const QList<DirectoryNodePtr> nodes = LectureLogic::getAllNodes(m_logic->directoryTree.get());
    // The starting entry counts as seen, so a parent link to itself ends the walk too. With 7
    // under 3 and 3 under 1, the walk unfolds 3, then 1, and stops because 1 has no parent; if 1
    // named 7 as its parent, it would stop there as well.
    QSet<const DirectoryNode *> seen{node.get()};
    for (DirectoryNodePtr at = node; at && at->parentId;) {
        DirectoryNodePtr parent;
        for (const DirectoryNodePtr &candidate : nodes)
            if (candidate->id == *at->parentId) {
                parent = candidate;
                break;
            }
        // A parent id that matches no entry of the tree ends the walk like a top entry does.
        if (!parent || seen.contains(parent.get()))
            break;
        seen.insert(parent.get());
        const QModelIndex index = m_model->indexOf(parent.get());
        if (index.isValid() && !m_tree->isExpanded(index))
            m_tree->expand(index);
        at = parent;
    }
    m_logic->updateSelectedFile(node);
    // The path is read without a test, so this relies on firstFileNode returning an entry that has
    // one.
    m_logic->updatePdfUrl(*node->filePath);
}

// Mouse clicks and the keyboard both end here, so the two act alike. Opening a document only sets
// the selected file; the highlight follows through the change of selectedNodeId.
void LectureFileView::tap(const QModelIndex &index)
{
    const DirectoryNodePtr node = m_model->nodeAt(index);
    if (!node || !m_logic)
        return;
    if (node->isFile())
        m_logic->updateSelectedFile(node);
    else
        m_tree->setExpanded(index, !m_tree->isExpanded(index));
}

bool LectureFileView::isExpanded(const DirectoryNode *node) const
{
    // An entry without a valid index in the present model counts as not expanded.
    const QModelIndex index = m_model->indexOf(node);
    return index.isValid() && m_tree->isExpanded(index);
}

QRect LectureFileView::rowRect(const DirectoryNode *node) const
{
    // In viewport coordinates; Qt gives an empty rectangle for an invalid index or for a row
    // hidden under a folded parent.
    return m_tree->visualRect(m_model->indexOf(node));
}
