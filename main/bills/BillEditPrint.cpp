// CBillEditDlg: printing and previewing the bill, which stores it first so that what is
// printed is what the database holds, and importing lines from a file through the import
// dialog and the scratch table it fills.

#include "BillEditDlg.h"

#include "BillLineStaging.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "NotePrintDlg.h"
#include "NumberEdit.h"
#include "PageContext.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>
#include <QLabel>

#include <cmath>

void CBillEditDlg::OnBtnPrint() {
    PrintBill(NOTEPRINT_PRINT);
}

void CBillEditDlg::OnBtnPreview() {
    PrintBill(NOTEPRINT_PREVIEW);
}

CString CBillEditDlg::FormSnapshot() const {
    CString snapshot;
    const auto add = [&snapshot](const CString& text) {
        snapshot += text;
        snapshot += u'\x1f';
    };
    add(CStringOf(m_stcBillCode->text()));
    add(m_strBillType);
    add(CStringOf(m_dtpBillDate->date().toString(Qt::ISODate)));
    add(PartnerText());
    // A bill paid nothing has no account: the form empties a loaded one by itself.
    CString paidText = m_editPaid->GetWindowText();
    double paid = 0;
    CUtil::ParseMoneyText(paidText, &paid);
    add(std::fabs(paid) >= 1e-6 ? AccountText() : CString());
    CString memo = m_editMemo->GetWindowText();
    add(memo == m_strMemoHint ? CString() : memo);
    add(m_editDiscountAmount->GetWindowText());
    add(m_editDiscountRate->GetWindowText());
    add(m_editPaid->GetWindowText());
    const int columns[] = {m_nColCode,      m_nColName,     m_nColUnit,  m_nColPrice,
                           m_nColCount,     m_nColShowUnit, m_nColCoeff, m_nColShowPrice,
                           m_nColShowCount, m_nColAmount,   m_nColID,    m_nColRemark};
    for (int row = 1; row <= m_pGridLines->GetMaxRows(); ++row) {
        if (CellText(m_nColName, row).Trim().IsEmpty()) {
            continue;
        }
        snapshot += u'\x1e';
        for (int col : columns) {
            add(CellText(col, row));
        }
    }
    return snapshot;
}

void CBillEditDlg::PrintBill(int action) {
    // What is still typed into a cell belongs to the bill.
    if (m_pGridLines->IsEditing()) {
        m_pGridLines->SetEditMode(false);
    }
    CalcLine();
    // A stored bill that was not changed prints as it is stored: saving it again would give
    // it a new ID and creation time.
    const bool unchanged = IsStoredBill() && FormSnapshot() == m_strStoredSnapshot;
    if (!unchanged) {
        if (!DoSave(TRUE)) {
            return; // the save told why
        }
        m_strStoredSnapshot = FormSnapshot();
    }
    m_strBillCode = CStringOf(m_stcBillCode->text());
    NotePrintRequest request;
    long count = 0;
    CString error;
    int result = 0;
    if (IsSale()) {
        result = CSaleBLL().InsertPrintData(m_context.m_db, m_strBillCode, 1, count, error);
        request.m_strNoteType = u"销售单";
        request.m_strNoteFile = u"SaleBill.ndf";
        request.m_strCaption = u"销售单打印";
    } else if (m_strKind == u"进货") {
        result = CPurBLL().InsertPrintData(m_context.m_db, m_strBillCode, 1, count, error);
        request.m_strNoteType = u"进货单";
        request.m_strNoteFile = u"PurBill.ndf";
        request.m_strCaption = u"进货单打印";
    } else {
        return;
    }
    if (result < 0 && count <= 0) {
        // Nothing was staged because the staging failed: say so rather than print nothing.
        const CString text = error.IsEmpty() ? CString(u"打印数据准备失败！") : error;
        ShowMsgBox(u"Lumaro", text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (count <= 0) {
        return;
    }
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_nAction = action;
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

std::vector<BillLineStagingRow> CBillEditDlg::LoadImportedLines() {
    try {
        return CBillLineStaging(m_context.m_db).ReadAll();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return {};
    }
}

void CBillEditDlg::OnBtnImport() {
    try {
        CBillLineStaging(m_context.m_db).Prepare();
    } catch (const CppSQLite3Exception& e) {
        // The import goes on: the form reads whatever the dialog leaves in the table.
        WriteLogFormat(u"CreateTable Err:\r\n%s,\r\n%s", CString(u"BillIofoL"),
                       CString(e.errorMessage()));
    }
    DataImportRequest request;
    request.m_nImportType = IsSale() ? 5 : 6;
    CDialogRunner::Current().RunDataImport(m_context, request, nullptr);

    const std::vector<BillLineStagingRow> lines = LoadImportedLines();
    if (lines.empty()) {
        return;
    }
    CSpreadGrid* grid = m_pGridLines;
    grid->ClearRange(1, 1, grid->GetMaxCols(), grid->GetMaxRows());
    const int priceDecimals = m_context.m_nPriceDecimal;
    const bool wasFilling = m_bFillingLines;
    // The form types each line itself; the cells it passes need no leave handling.
    m_bFillingLines = true;
    int row = 0;
    for (const BillLineStagingRow& line : lines) {
        ++row;
        if (row > m_nVisibleRows && row > grid->GetMaxRows()) {
            grid->SetMaxRows(row);
        }
        grid->SetText(m_nColCode, row, line.prodCode);
        grid->SetActiveCell(m_nColCode, row);
        CheckProductCode(row);
        // A line given by its code alone keeps the name its product brought.
        if (!line.prodeName.IsEmpty() || CellText(m_nColName, row).IsEmpty()) {
            grid->SetText(m_nColName, row, line.prodeName);
        }
        grid->SetActiveCell(m_nColName, row);
        ProposePrice(row, TRUE);
        grid->SetText(m_nColShowCount, row, line.prodNum);
        const CString price = CUtil::FormatDecimal(_wtof(line.prodPrice), priceDecimals);
        grid->SetText(m_nColShowPrice, row,
                      CUtil::FormatDecimal(std::fabs(_wtof(price)), priceDecimals));
        m_bLineEdited = TRUE;
        grid->SetActiveCell(m_nColShowPrice, row);
        CalcLine();
    }
    m_bFillingLines = wasFilling;
    CalcTotals();
    HighlightRow();
}
