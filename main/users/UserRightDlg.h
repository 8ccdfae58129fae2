#pragma once

// The page "权限设置" of the settings centre: the enabled users on the left, the rights of
// the selected one on the right as a check-box tree read from his permission document.
// Clicks edit a working copy of the document; Save stores it. Administrators hold every
// right and cannot be edited.

#include "CString.h"
#include "LocalUsers.h"
#include "SysBLL.h"
#include "WindowMessage.h"
#include "XmlDoc.h"

#include <QFont>
#include <QWidget>

#include <vector>

class CPageContext;
class CRightTree;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;
class QTreeWidgetItem;

class CUserRightDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    explicit CUserRightDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CUserRightDlg() override;

    // Reads the users again and shows the rights of the active row.
    void LoadUsers();
    // Makes that grid row the selected user; 0 selects no user.
    void SelectUserRow(int row);
    // Stores the working copy for the selected user; false when the store failed.
    bool Save();

    CSpreadGrid* Grid() const { return m_grid; }
    CRightTree* Tree() const { return m_tree; }
    CSkinBitmapButton* SelectAllButton() const { return m_btnSelectAll; }
    CSkinBitmapButton* ExpandButton() const { return m_btnExpand; }
    CSkinBitmapButton* GrantButton() const { return m_btnGrant; }
    CSkinBtn* BarTop() const { return m_barTop; }
    // The item of a right code, null when the table has none.
    QTreeWidgetItem* ItemOfCode(const CString& code) const;
    const CString& WorkingCopy() const { return m_xmlDoc.GetDocText(); }
    const CString& SelectedUserID() const { return m_strSelUserID; }
    const CString& SelectedUserName() const { return m_strSelName; }
    bool IsNoUserSelected() const { return m_bNoUser; }
    int ActiveRow() const { return m_nActiveRow; }
    int UserRowCount() const { return static_cast<int>(m_users.size()); }

    static constexpr int HeaderLeft = 180;
    static constexpr int NameMaxWidth = 140;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitUserGrid();
    void SetColumnWidths();
    void BuildTree();
    void PlaceControls();
    void OnUserRowChanged();
    void LoadUserRights(const CString& userID);
    void OnStateClicked(QTreeWidgetItem* item);
    void OnSelectAll();
    void OnExpandAll();
    bool SaveRights();
    void RefuseAdministratorEdit();

    void SetItemState(QTreeWidgetItem* item, int state);
    void ApplyToDescendants(QTreeWidgetItem* item, int state);
    void ApplyToAncestors(QTreeWidgetItem* item, int state);
    // Writes the value of the item's element into the working copy; false when the copy
    // holds no such element.
    bool UpdateDocValue(QTreeWidgetItem* item, int state);
    void HighlightRow(int row);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSpreadGrid* m_grid;
    CRightTree* m_tree;
    CSkinBitmapButton* m_btnSelectAll;
    CSkinBitmapButton* m_btnExpand;
    CSkinBitmapButton* m_btnGrant;      // the page's own save; never shown
    CSkinBitmapButton* m_btnSelectNone; // disabled while no user is selected; never shown
    CSkinBtn* m_barTop;
    CSkinBtn* m_barMiddle;
    CSkinBtn* m_barBottom;

    std::vector<LocalUser> m_users;                // the user rows, row i holding m_users[i - 1]
    std::vector<QTreeWidgetItem*> m_functionItems; // in the order of the table of rights
    std::vector<std::vector<QTreeWidgetItem*>> m_actionItems;

    CString m_strSelUserID;
    CString m_strSelName; // as column 1 shows it, with the administrator mark
    bool m_bSelIsAdmin = false;
    bool m_bNoUser = false;
    CXmlDoc m_xmlDoc; // the working copy of the selected user's document
    bool m_bSelectAll = false;
    bool m_bExpandAll = false;
    int m_nActiveRow = 1;
    int m_nHighlightRow = 0;
    COLORREF m_crSavedBack = 0xFFFFFF;
    COLORREF m_crSavedText = 0x000000;
    int m_nFitRows = 13;
    QFont m_fontNormal;
    QFont m_fontBold;
};
