#pragma once

// The product-category drop-down: the categories as a tree under an edit, rooted at
// "全部类别". A double click or Enter writes the node's name into the edit (the root writes
// an empty text: no category filter) and hides the tree. The owner sees the choice only
// as the edit's own change.

#include "CString.h"
#include "DropDownPopup.h"

#include <vector>

class CPageContext;
class QTreeWidget;
class QTreeWidgetItem;

class CProdTypeTreeDlg : public CDropDownPopup {
    Q_OBJECT

public:
    // Not owned.
    CProdTypeTreeDlg(CPageContext& context, QWidget* parent);
    ~CProdTypeTreeDlg() override;

    // Rebuilds the tree from the database, remembers the anchor and shows the tree under it.
    void ShowBelow(QWidget* anchor);
    // Hands the selected node to the anchor and hides the tree.
    void ReturnSelection();

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* Root() const { return m_hRoot; }

    static constexpr int Width = 190;
    static constexpr int Height = 165;

protected:
    bool OnAnchorKey(int key) override;
    QAbstractScrollArea* ScrollArea() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTree();
    // Children are found by the parent's name. path holds the names from the root down to
    // name, so a category that names one of its ancestors as parent is not entered again.
    void FillChildren(const CString& name, QTreeWidgetItem* parent, std::vector<CString>& path);

    CPageContext& m_context;
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_hRoot = nullptr;
};
