// CCustomerDlg: printing, exporting and importing the customer list. Print and export
// take the customers the list shows: the same keyword and the same zero-debt choice.

#include "CustomerDlg.h"

#include "CustomerBLL.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SysBLL.h"
#include "Util.h"

namespace {

const char16_t* const kNoteType = u"应收欠款";

} // namespace

void CCustomerDlg::PrintList(int action) {
    const CString keyword = ListKeyword();
    long count = 0;
    try {
        // One transaction for the staging rows: thousands of customers stage at once.
        CSQLiteTransaction transaction(m_context.m_db);
        CCustomerBLL().InsertPrintData(m_context.m_db, keyword, 1, m_bShowZeroDebt, kNoteType, 1,
                                       count);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustomerDlg::PrintList %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (count <= 0) {
        // Nothing to print; the shop's head rows staged for it go again.
        try {
            CSysBLL().DeletePrintData(m_context.m_db);
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CCustomerDlg::PrintList %s", CString(e.errorMessage()));
        }
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteType = kNoteType;
    request.m_strNoteFile = u"CustListBill.ndf";
    request.m_nAction = action;
    request.m_strCaption = u"客户欠款打印";
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

void CCustomerDlg::OnExport() {
    // "全部客户" means every customer here too, as in the list and the print.
    const CString keyword = ListKeyword();
    m_strError.Empty();
    try {
        CppSQLite3Query query =
            CCustomerBLL().QueryByKeyword(m_context.m_db, 1, keyword, m_bShowZeroDebt, m_strError);
        if (query.isNull()) {
            ShowError(m_strError);
            m_strError.Empty();
            return;
        }
        CString formats;
        formats.Format(u"-1,-1,-1,-1,-1,-1,-1,-1,%d,-1", m_context.m_nMoneyDecimal);
        CUtil::ExportRowsToExcelFile(
            u"客户欠款", query,
            u"客户名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应收款,备注",
            u"CompanyName,Contact,Tel,Fax,Email,QQ,Address,PostCode,CurAmount,Remark", formats);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustomerDlg::OnExport %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CCustomerDlg::OnImport() {
    DataImportRequest request;
    request.m_nImportType = 1;
    if (CDialogRunner::Current().RunDataImport(m_context, request, nullptr) == IDOK) {
        OnSearch();
    }
}
