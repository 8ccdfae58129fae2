#pragma once

// The page "用户管理" of the settings centre: the users of the account set in a grid with
// a rename, a disable or enable and a delete button per row, a switch that hides the
// disabled users, and buttons to add an operator and to go to the permissions page
// (WM_SHOW_USER_RIGHTS to the parent).

#include "CString.h"
#include "LocalUsers.h"
#include "SpreadCellType.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QWidget>

#include <functional>
#include <vector>

class CGrapChexBox;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;

class CUserManageDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    explicit CUserManageDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CUserManageDlg() override;

    void LoadUsers();
    // A click on a cell of the grid.
    void OnGridClick(int col, int row);

    CSpreadGrid* Grid() const { return m_grid; }
    CSkinBitmapButton* AddButton() const { return m_btnAdd; }
    CSkinBitmapButton* RightsButton() const { return m_btnRights; }
    CGrapChexBox* HideDisabledBox() const { return m_chkHide; }
    // The three pieces of the inert scroll-bar picture, top to bottom.
    CSkinBtn* BarPiece(int index) const { return m_bars[index]; }
    int VisibleRows() const { return m_nVisibleRows; }
    int UserRowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsHideDisabled() const { return m_bHideDisabled; }

    static constexpr int MinRows = 11;
    static constexpr int MaxCols = 5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitGrid();
    void BuildCellTypes();
    void FillRow(int row, const LocalUser& user);
    void PlaceControls();
    void ShowBarPictures();
    void HighlightActiveRow(int row);
    COLORREF RowTextColor(int row) const;
    void OnAddUser();
    void OnShowRights();
    void OnHideDisabled();
    void RenameUser(const LocalUser& user);
    void ToggleUser(const LocalUser& user);
    void DeleteUser(const LocalUser& user);
    // False (with the message shown) when the user is disabled or his state unreadable.
    bool RequireEnabled(const LocalUser& user);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSpreadGrid* m_grid;
    CSkinBitmapButton* m_btnAdd;
    CSkinBitmapButton* m_btnRights;
    CGrapChexBox* m_chkHide;
    CSkinBtn* m_bars[3];

    CSpreadCellType m_typeText;
    CSpreadCellType m_typeRename;
    CSpreadCellType m_typeRenameGrey;
    CSpreadCellType m_typeDisable;
    CSpreadCellType m_typeEnable;
    CSpreadCellType m_typeDelete;
    CSpreadCellType m_typeDeleteGrey;

    std::vector<LocalUser> m_rows; // the user rows, row i holding m_rows[i - 1]
    int m_nVisibleRows = 0;        // grid rows that fit the page; 0 before the first layout
    int m_nActiveRow = 0;
    int m_nHighlightRow = 0;
    bool m_bHideDisabled = false;
};
