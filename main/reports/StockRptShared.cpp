/*
 * Runs the database steps that come before stock figures are shown or printed, and tells the user
 * when one fails. Both functions do their database work inside RunReportCall and stop quietly when
 * it returns false, so only failures reported by a result code get a message here. Costing goes
 * ahead only when new data is found. Printing goes through staging, masking and then the dialog,
 * in that order.
 */
#include "StockRptShared.h"

#include "CppSQLite3.h"
#include "DialogRunner.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "PrintData.h"
#include "StocksBLL.h"

bool CostStocksIfNew(CPageContext& context, QWidget* page, CStocksBLL& stocks) {
    // Starts as success, so finding no new data returns true without a costing run.
    int result = 1;
    const bool done = RunReportCall(page, [&] {
        if (stocks.IsHaveNewData(context.m_db) == 1) {
            result = stocks.CaculateCost(context.m_db);
        }
    });
    if (!done) {
        return false;
    }
    if (result < 0) {
        // The run refuses inside a transaction and rolls back on its own failure.
        const char16_t* text = context.m_db.isInTransaction()
                                   ? u"库存成本核算不能在未完成的事务中进行！"
                                   : u"库存成本核算失败！";
        ShowMsgBox(u"提示", text, 48, 0, page);
        return false;
    }
    return true;
}

BOOL PrintStockJob(CPageContext& context, QWidget* page, const ReportPrintJob& job, int countOffset,
                   const StockStaging& staging, std::initializer_list<const char16_t*> hidden) {
    long count = 0;
    int result = -1;
    if (!RunReportCall(page, [&] { result = staging(count); })) {
        return FALSE;
    }
    if (result < 0) {
        ShowMsgBox(u"提示", u"打印数据准备失败！", 48, 0, page);
        return FALSE;
    }
    if (count <= 0) {
        ShowMsgBox(u"提示", u"没有打印内容！", 48, 0, page);
        return FALSE;
    }
    // Masking changes the rows already staged, so it must follow the staging and precede the
    // dialog. If it fails, no dialog opens and the real amounts are not printed.
    if (hidden.size() > 0 &&
        !RunReportCall(page, [&] { CPrintData::HideKeywords(context.m_db, job.noteType, hidden); })) {
        return FALSE;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count) - countOffset;
    request.m_nCopies = 1;
    request.m_strNoteFile = job.noteFile;
    request.m_strNoteType = job.noteType;
    request.m_nAction = job.action;
    request.m_strCaption = job.caption;
    CDialogRunner::Current().RunNotePrint(context, request);
    return TRUE;
}
