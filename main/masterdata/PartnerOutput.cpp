// CPartnerDlg: printing, exporting and importing the partner list. Print and export take the
// partners the list shows: the same keyword and the same zero choice.

#include "PartnerDlg.h"

#include "CustomerBLL.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SysBLL.h"
#include "Util.h"

void CPartnerDlg::PrintList(int action) {
    const CString keyword = ListKeyword();
    long count = 0;
    try {
        // One transaction for the staging rows: thousands of partners stage at once.
        CSQLiteTransaction transaction(m_context.m_db);
        CCustomerBLL().InsertPrintData(m_context.m_db, keyword, m_traits.kind, m_bShowZero,
                                       m_traits.noteType, 1, count);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s::PrintList %s", CString(m_traits.logName), CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (count <= 0) {
        // Nothing to print; the shop's head rows staged for it go again.
        try {
            CSysBLL().DeletePrintData(m_context.m_db);
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"%s::PrintList %s", CString(m_traits.logName),
                           CString(e.errorMessage()));
        }
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteType = m_traits.noteType;
    request.m_strNoteFile = m_traits.noteFile;
    request.m_nAction = action;
    request.m_strCaption = m_traits.printCaption;
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

void CPartnerDlg::OnExport() {
    // The every-partner line means every partner here too, as in the list and the print.
    const CString keyword = ListKeyword();
    m_strError.Empty();
    try {
        CppSQLite3Query query = CCustomerBLL().QueryByKeyword(m_context.m_db, m_traits.kind,
                                                              keyword, m_bShowZero, m_strError);
        if (query.isNull()) {
            ShowError(m_strError);
            m_strError.Empty();
            return;
        }
        CString formats;
        formats.Format(u"-1,-1,-1,-1,-1,-1,-1,-1,%d,-1", m_context.m_nMoneyDecimal);
        CUtil::ExportRowsToExcelFile(
            m_traits.title, query, m_traits.exportColumns,
            u"CompanyName,Contact,Tel,Fax,Email,QQ,Address,PostCode,CurAmount,Remark", formats);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s::OnExport %s", CString(m_traits.logName), CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CPartnerDlg::OnImport() {
    DataImportRequest request;
    request.m_nImportType = m_traits.kind;
    if (CDialogRunner::Current().RunDataImport(m_context, request,
                                               m_traits.importOverPage ? this : nullptr) == IDOK) {
        OnSearch();
    }
}
