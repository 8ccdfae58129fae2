#pragma once

// The detail page of the sales ("销售") or purchase ("进货") statistics: the bill lines of
// the period and partner of a summary key ("partner|product|unit|from|to"), of one product
// (then one 小计 row) or of all (a heading and a 小计 row per product). The partner is
// matched as the summary matches it: names that contain the text. Its two date pickers
// only show the key's period. "返回(&R)" shows the summary again. Without right 0100 the
// purchase page shows "***" for prices and amounts and offers no printing.

#include "CString.h"
#include "ReportPage.h"
#include "StocksBLL.h"

#include <vector>

class CSkinBitmapButton;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CBillRptDetailDlg : public CReportPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CBillRptDetailDlg(CPageContext& context, QWidget* parent);
    ~CBillRptDetailDlg() override;

    bool OnInitDialog();
    // Runs the detail of m_strKey (set by the container before).
    void RunDetail();
    void OnReturn();
    void PrintReport(int action);
    void OnExport();
    void OnGridClick(int col, int row);

    bool IsSale() const { return m_strType == u"销售"; }
    bool IsPurchase() const { return m_strType == u"进货"; }
    int QueryType() const { return IsSale() ? 1 : 2; }
    bool AmountsHidden();
    CString ReportName() const;
    CString TitleText() const;
    CString ExportTitle() const;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinBitmapButton* m_btnReturn;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnExport;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSpreadGrid* m_pGrid;

    // ---- State ----
    CString m_strType = u"单据类型";
    CString m_strKey;
    CString m_strPartner;
    CString m_strProduct;
    CString m_strUnit;
    CString m_strFrom;
    CString m_strTo;
    long m_lRowCount = 0;
    int m_nVisibleRows = 16;
    int m_nMinRows = 16;
    int m_nBottomMargin = 10;
    int m_nColCount = 11; // the last column
    int m_nGridWidth = 0;
    int m_nHighlightRow = 0;
    std::vector<int> m_subtotalRows;

    // Columns by the product-code switch.
    int ColCode() const { return HasCodes() ? 4 : 0; }
    int ColName() const { return HasCodes() ? 5 : 4; }
    int ColUnit() const { return ColName() + 1; }
    int ColCount() const { return ColName() + 2; }
    int ColPrice() const { return ColName() + 3; }
    int ColAmount() const { return ColName() + 4; }
    int ColDiscount() const { return ColName() + 5; }
    int ColReal() const { return ColName() + 6; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Sums {
        double count = 0;
        double amount = 0;
        double discount = 0;
        double real = 0;
    };
    bool HasCodes() const;
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void ApplyHeaders();
    void ApplyColumnWidths();
    void ClearGrid();
    void FillGrid(CppSQLite3Query& query);
    void WriteSubtotal(int row, const Sums& sums);
    void EnsureRows(int row);
    CString Money(double value, bool hidden) const;
    void LayoutControls();

    CStocksBLL m_stocks;
};
