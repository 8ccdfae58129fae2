#pragma once

// The stock ledger of one product at cost: an opening row, one row per stock-ledger row of
// the period with what came in or went out and the balance after it (the running amount is
// summed here from the shown amounts), and a 合计 row above them. The stock report hands
// over the product, its period, category and keyword; the step buttons walk the products of
// that filter. 重新核算 costs the product again from its first row. Without right 0100
// prices and amounts read "***"; without 0502 there is no export, print or preview.
//
// Sources: StockLedgerDlg.cpp (controls, load, steps, costing, print, export),
// StockLedgerLayout.cpp (grid, layout, keys).

#include "CString.h"
#include "CTime.h"
#include "ReportPage.h"
#include "StocksBLL.h"

class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CStockLedgerDlg : public CReportLedgerPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CStockLedgerDlg(CPageContext& context, QWidget* parent);
    ~CStockLedgerDlg() override;

    bool OnInitDialog();

    // Loads and shows the product's ledger for the period (dates "%d-%02d-%02d"); the
    // category and keyword bound the step buttons. The two integers are not used.
    void LoadLedger(int productID, CString from, CString to, CString typeName, CString keyword, int,
                    int);
    // Reloads for the members as they stand.
    void LoadLedger() override;
    void UpdatePrevNextButtons();

    void OnButtonStatistics();
    void OnButtonPrevProduct();
    void OnButtonNextProduct();
    void OnButtonRecalc();
    void OnButtonExport();
    void PrintLedger(int action);
    void OnGridClick();

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinBitmapButton* m_btnPrev;
    CSkinBitmapButton* m_btnNext;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSkinBitmapButton* m_btnStat;
    CSkinBitmapButton* m_btnReturn;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnRecalc;
    CSpreadGrid* m_pGrid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CReportPeriod* m_pPeriod = nullptr;

    // ---- State ----
    int m_nProductID = 0;
    CString m_strPeriod = u"本月";
    CString m_strTypeName;
    CString m_strKeyword;
    CString m_strProductName;
    int m_nMinRows = 13;
    int m_nVisibleRows = 15;
    int m_nDataRows = 15;
    int m_nGridWidth = 0;

    static constexpr int kLastCol = 13;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void SetColumnTypes();
    void NumberRows();
    void ClearGrid();
    void LayoutControls();
    void ShowBarPieces();
    void MoveActiveRow(int delta);
    // The pickers to the two times, the period edit to m_strPeriod; no "自定义".
    void WritePeriod(CTime from, CTime to);
    bool ShowsAmounts();
    CString Format(const CString& format, double value) const;

    CStocksBLL m_stocks;
};
