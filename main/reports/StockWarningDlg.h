#pragma once

// The stock warning report: the product and warehouse rows of ProductStock whose stock lies
// above the highest or below the lowest stock kept for them, or below zero, with the status
// "超" or "短" and the quantity over or short; filtered by 全部, 超出 or 短缺 from a skinned
// pop-up menu, sorted by a click on a column header, printed, previewed (right 2101) and
// exported (right 2102). It lists at once when it opens; afterwards only 刷新(&R) or a
// filter choice reruns it.

#include "CString.h"
#include "ReportPage.h"
#include "WinTypes.h"

class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QMenu;

class CStockWarningDlg : public CReportPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CStockWarningDlg(CPageContext& context, QWidget* parent);
    ~CStockWarningDlg() override;

    bool OnInitDialog();

    void OnButtonRefresh() { Refresh(); }
    void Refresh();
    void FillGrid();
    void OnButtonStatusMenu();
    // Commands 2000 to 2003: the filter is the command less 2000.
    void OnStatusFilter(UINT command);
    void OnButtonExport();
    void OnButtonPrint() { PrintWarning(2); }
    void OnButtonPreview() { PrintWarning(4); }
    void PrintWarning(int action);
    // The clicked row's highlight; -1 for a row outside the list.
    LRESULT OnGridClick();
    void LayoutControls();

    // Called with the menu just before it opens (tests look at it there).
    static void (*s_menuShown)(QMenu* menu);

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblStatus;
    CSkinEdit* m_editStatus;
    CSkinBtn* m_btnStatus;
    CSkinBitmapButton* m_btnRefresh;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSpreadGrid* m_pGrid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;

    // ---- State ----
    int m_nStatusFilter = 0; // 0 all, 1 over, 2 short
    int m_bShowProdCode = 1;
    int m_nRowCount = 16;
    COLORREF m_clrOver = 0x50B000;
    COLORREF m_clrShort = 0x6A6AFF;
    COLORREF m_clrNormalBk = 0xFFFFFF;
    COLORREF m_clrSelectBk = 0xCCFFFF;

    static constexpr int kLastCol = 8;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter on 导 出(&E), 打印(&P), 预览 or 刷新(&R) runs it; on other buttons nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void SetRowColors(int row, COLORREF back, COLORREF fore);

    QImage m_bmpLine; // "\Skin2\bgline.bmp"
};
