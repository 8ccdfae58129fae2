#pragma once

// "通讯录": the contact groups as a tree, the contacts of the chosen group in a grid with a
// tick per row. Ticks are stored at once (Companies.IsSelect); OK hands back the ticked
// mobile numbers of every group joined by ",". Groups and contacts are kept here too.

#include "CString.h"
#include "CustomerBLL.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QPoint>

#include <vector>

class CGrapChexBox;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSpreadGrid;
class QTreeWidget;
class QTreeWidgetItem;

class CAddressBookDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Commands of the group menu.
    static constexpr int kAddGroup = 1031;
    static constexpr int kRenameGroup = 1032;
    static constexpr int kDeleteGroup = 1033;
    static constexpr int kMinRows = 11;
    enum Column {
        ColSelect = 1,
        ColGroup = 2,
        ColName = 3,
        ColMobile = 4,
        ColDelete = 5,
        ColChange = 6,
        ColType = 7,
        ColID = 8,
    };

    // Not owned.
    explicit CAddressBookDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CAddressBookDlg() override;

    // Read by the opener after OK.
    CString m_strSelectedNumbers;

    int DoModal();
    void ReloadGroupTree();
    // The tree and the current group's contacts without a search text.
    void ReloadAll();
    void LoadContacts(CString group, const CString& search);
    void Search();
    void SelectAll();
    void Confirm();
    void AddContacts();
    void ImportContacts();
    void AddGroup();
    void RenameGroup();
    void DeleteGroup();
    // The group menu's commands for a tree item (null: the root or outside the items).
    std::vector<int> GroupMenuCommands(QTreeWidgetItem* item);

    QTreeWidget* Tree() const { return m_tree; }
    CSpreadGrid* Grid() const { return m_grid; }
    CSkinEdit* SearchBox() const { return m_editSearch; }
    CSkinBitmapButton* SearchButton() const { return m_btnSearch; }
    CSkinBitmapButton* AddContactButton() const { return m_btnAddContact; }
    CSkinBitmapButton* ImportButton() const { return m_btnImport; }
    CSkinBitmapButton* AddGroupButton() const { return m_btnAddGroup; }
    CGrapChexBox* SelectAllBox() const { return m_chkSelectAll; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }
    const CString& CurrentGroup() const { return m_strCurrentGroup; }
    long ContactCount() const { return m_lContactCount; }

    static constexpr int Width = 760;
    static constexpr int Height = 480;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void InitGrid();
    void LoadGroupTree();
    void OnGroupSelected();
    void OnTreeContextMenu(const QPoint& point);
    void OnCellButton(int col, int row);
    void StoreTick(int row);
    void DeleteContact(int row);
    void ChangeContact(int row);
    void MoveHighlight(int row);
    void ShowRowHint(int row, const CString& text);
    void ShowPointHint(const CString& text);
    void RunGroupCommand(int command);

    CPageContext& m_context;
    CCustomerBLL m_customerBll;
    CSysBLL m_sysBll;
    CString m_strCurrentGroup;
    QTreeWidgetItem* m_rootItem = nullptr;
    long m_lContactCount = 0;
    bool m_bLoading = true;
    bool m_bSelectAll = false;
    QPoint m_rightClickPoint; // screen point of the last right click in the tree
    int m_nHighlightRow = 1;

    CSkinBitmapButton* m_btnAddContact;
    CSkinBitmapButton* m_btnImport;
    CSkinEdit* m_editSearch;
    CSkinBitmapButton* m_btnSearch;
    QTreeWidget* m_tree;
    CSpreadGrid* m_grid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBitmapButton* m_btnAddGroup;
    CGrapChexBox* m_chkSelectAll;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
};
