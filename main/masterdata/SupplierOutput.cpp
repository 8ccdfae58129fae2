// CSupplierDlg: printing, exporting and importing the supplier list. Print and export take
// the suppliers the list shows: the same keyword and the same zero-payable choice.

#include "SupplierDlg.h"

#include "CustomerBLL.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SysBLL.h"
#include "Util.h"

namespace {

const char16_t* const kNoteType = u"应付欠款";

} // namespace

void CSupplierDlg::PrintList(int action) {
    const CString keyword = ListKeyword();
    long count = 0;
    try {
        // One transaction for the staging rows: thousands of suppliers stage at once.
        CSQLiteTransaction transaction(m_context.m_db);
        CCustomerBLL().InsertPrintData(m_context.m_db, keyword, 2, m_bShowAll, kNoteType, 1, count);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSupplierDlg::PrintList %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (count <= 0) {
        // Nothing to print; the shop's head rows staged for it go again.
        try {
            CSysBLL().DeletePrintData(m_context.m_db);
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CSupplierDlg::PrintList %s", CString(e.errorMessage()));
        }
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteType = kNoteType;
    request.m_strNoteFile = u"SupListBill.ndf";
    request.m_nAction = action;
    request.m_strCaption = u"供应商欠款打印";
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

void CSupplierDlg::OnExport() {
    // "全部供应商" means every supplier here too, as in the list and the print.
    const CString keyword = ListKeyword();
    m_strError.Empty();
    try {
        CppSQLite3Query query =
            CCustomerBLL().QueryByKeyword(m_context.m_db, 2, keyword, m_bShowAll, m_strError);
        if (query.isNull()) {
            ShowError(m_strError);
            m_strError.Empty();
            return;
        }
        CString formats;
        formats.Format(u"-1,-1,-1,-1,-1,-1,-1,-1,%d,-1", m_context.m_nMoneyDecimal);
        CUtil::ExportRowsToExcelFile(
            u"供应商欠款", query,
            u"供应商名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应付款,备注",
            u"CompanyName,Contact,Tel,Fax,Email,QQ,Address,PostCode,CurAmount,Remark", formats);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSupplierDlg::OnExport %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CSupplierDlg::OnImport() {
    DataImportRequest request;
    request.m_nImportType = 2;
    if (CDialogRunner::Current().RunDataImport(m_context, request, this) == IDOK) {
        OnSearch();
    }
}
