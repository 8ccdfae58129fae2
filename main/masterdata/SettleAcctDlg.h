#pragma once

// The page "结算账户": the shop's cash and bank accounts with their bank data and current
// balances (negatives in red) and their total; an account is added or changed in a panel
// that opens between the tool row and the list, deleted when nothing uses it (together with
// its opening entry), and the list is printed or previewed. The list is read again after
// every change and whenever the page's tab becomes the current one.
//
// Sources: SettleAcctDlg.cpp (controls, grids, reading the list, grid and key handling),
// SettleAcctEdit.cpp (the panel: new, change, save, cancel; delete; print),
// SettleAcctLayout.cpp (layout and painting).

#include "FunctionPage.h"

#include <QImage>

#include <functional>

class CKeywordSearchDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

class CSettleAcctDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CSettleAcctDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CSettleAcctDlg() override;

    BOOL OnInitDialog();
    void InitGrids();
    // Reads the accounts again (with the keyword of the search box), then the total.
    void LoadAccounts();
    void UpdateTotal();

    // Grid notices (the list grid's click, button click and double-click on a cell).
    void OnGridClick(int col, int row);
    void OnGridButton(int col, int row);
    void OnGridDblClick(int col, int row);

    void EditAccount(int row);
    void DeleteAccountRow(int row);
    void OnNewAccount();
    void OnSave();
    void OnCancelEdit();
    void OnRefresh();
    // NOTEPRINT_PRINT (2) or NOTEPRINT_PREVIEW (4).
    void PrintAccounts(int action);

    // Shows or hides the panel's controls and empties its fields.
    void ShowEditPanel(bool show);
    void LayoutControls();
    void RedrawEditBand();
    void ShowBalloon(const CString& text, const QPoint& screenPoint);

    // Column indexes of both grids.
    static constexpr int kColName = 1;
    static constexpr int kColBankName = 2;
    static constexpr int kColBankNo = 3;
    static constexpr int kColAmount = 4;
    static constexpr int kColDelete = 5;
    static constexpr int kColEdit = 6;
    static constexpr int kColID = 7;
    static constexpr int kColSearchCode = 8;
    static constexpr int kColumnCount = 8;
    static constexpr int kInitialRows = 16;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kBandTop = 75;
    static constexpr int kBandBottom = 215;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinBitmapButton* m_btnNew;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnRefresh;
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinLabel* m_lblBankName;
    CSkinEdit* m_editBankName;
    CSkinLabel* m_lblBankNo;
    CSkinEdit* m_editBankNo;
    CSkinLabel* m_lblInitAmount;
    CSkinEdit* m_editInitAmount;
    CSkinLabel* m_lblCurAmount;
    CSkinEdit* m_editCurAmount;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CSpreadGrid* m_pGrid;
    CSpreadGrid* m_pGridTotal;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CPPToolTip* m_tooltip;
    CKeywordSearchDlg* m_pSearchDlg;

    // ---- State ----
    bool m_bEditPanel = false;
    bool m_bEditing = false;
    int m_nEditAccID = 0;
    int m_nVisibleRows = kInitialRows;
    int m_nGridTop = kBandTop;
    int m_nGridWidth = 0;

protected:
    // The accounts and their balances again.
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitPanelEdits();
    void ConnectControls();
    void WatchKeys(QWidget* widget);
    // Esc and Enter as the page takes them; true when used up.
    bool HandleKey(QKeyEvent* event);
    void ShowPanelControls(bool show);
    void EmptyPanelFields();
    void SetPanelNamesEnabled(bool enabled);
    void PaintRowColours();
    void ShowBarPictures();
    // The page's shape: the title picture's magenta corners cut out.
    void CutWindowRegion();

    // Runs one change of the account set in a transaction: committed on 0, rolled back on
    // anything else, and the failure told (the business logic has told its own journal
    // failures, -1). True when committed.
    bool RunSave(const std::function<int(CString& error)>& save);
    // The save of the panel's values: a change of m_nEditAccID or a new account.
    int SaveAccount(CString& error);
    // The typed values over the account of that ID.
    int UpdateAccount(int id, CString& error);
    // The panel emptied and the list read again; a change also closes the panel.
    void AfterSave(bool wasChange);
    // The three field checks; false after a balloon at the field at fault.
    bool CheckPanelFields();
    // The checks of a change: true when they refused the save (and said why).
    bool RefuseChange();

    CPageContext& m_context;
    QImage m_bmpTitle;
    int m_nHighlightRow = 0;
    bool m_bClickedLook = false;
};
