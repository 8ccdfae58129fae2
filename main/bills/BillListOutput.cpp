// CBillListDlg: printing and previewing the listed bills, and the export of their lines.

#include "BillListDlg.h"

#include "DialogRunner.h"
#include "MsgBoxDlg.h"
#include "NotePrintDlg.h"
#include "PageContext.h"
#include "PurBLL.h"
#include "SaleBLL.h"
#include "Util.h"

// Prints or previews the listed bills and exports their item lines to an Excel file, both for the
// filter that ReadFilter takes over first. PrintList has the sale or purchase logic stage the rows
// in the database and then passes a NotePrintRequest, with the form file and the row count, to the
// dialog runner. OnExport runs a query instead and hands it over with matching lists of headers,
// fields and formats. A list that is neither sale nor purchase prints nothing, and its export is
// refused with a message.
void CBillListDlg::PrintList(int action) {
    HidePartnerPicker();
    ReadFilter();
    long count = 0;
    CString error;
    int result = 0;
    NotePrintRequest request;
    if (IsSale()) {
        result =
            CSaleBLL().InsertSaleListPrintData(m_context.m_db, CString(), m_strFromDate,
                                               m_strToDate, m_strKeyword, CString(), count, error);
        request.m_strNoteType = u"销售单列表";
        request.m_strCaption = u"销售单列表打印";
        request.m_strNoteFile = u"SaleBillList.ndf";
    } else if (IsPurchase()) {
        result =
            CPurBLL().InsertPurListPrintData(m_context.m_db, CString(), m_strFromDate, m_strToDate,
                                             m_strKeyword, CString(), count, error);
        request.m_strNoteType = u"进货单列表";
        request.m_strCaption = u"进货单列表打印";
        request.m_strNoteFile = u"PurBillList.ndf";
    } else {
        return;
    }
    if (result < 0 && count <= 0) {
        // Nothing was staged because the staging failed: say so instead of printing nothing.
        const CString text = error.IsEmpty() ? CString(u"打印数据准备失败！") : error;
        ShowMsgBox(u"Lumaro", text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // An empty list that was staged without an error ends here silently; the print dialog is not
    // opened for zero rows.
    if (count <= 0) {
        return;
    }
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_nAction = action;
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

void CBillListDlg::OnExport() {
    ReadFilter();
    CString title;
    title.Format(u"%s单明细_%s_从%s至%s", m_strKind, m_strKeyword, m_strFromDate, m_strToDate);
    CString error;
    CppSQLite3Query query;
    if (IsSale()) {
        query = CSaleBLL().QuryBillItemList(m_context.m_db, m_strFromDate, m_strToDate,
                                            m_strKeyword, error);
    } else if (IsPurchase()) {
        query = CPurBLL().QuryBillItemList(m_context.m_db, m_strFromDate, m_strToDate, m_strKeyword,
                                           error);
    } else {
        ShowMsgBox(u"Lumaro", u"单据列表类型错误", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // The title serves as the file name and contains the user's keyword, so characters that
    // Windows forbids in names are replaced: "A/B" becomes "A_B".
    for (const char16_t forbidden : {u'\\', u'/', u':', u'*', u'<', u'>', u'"', u'|', u'?'}) {
        title.Replace(forbidden, u'_');
    }
    const CString partner = IsPurchase() ? u"供应商" : u"客户名称";
    CString fields;
    CString headers;
    CString formats;
    const int count = m_context.m_nCountDecimal;
    const int price = m_context.m_nPriceDecimal;
    const int money = m_context.m_nMoneyDecimal;
    // Fields, headers and formats are matched by position, so a column must be added to or removed
    // from all three together. There are 13 entries with the product code and 12 without.
    if (m_context.m_bProdCode) {
        fields = u"BillDate,BillCode,CompanyName,ProductCode,ProductName,UnitName,ItemCount,Price,"
                 u"Amount,DiscountRate,DiscountAmount,Remark,BillRemark";
        headers.Format(u"单据日期,单据编号,%s,货品代码,品名规格,单位,数量,单价,金额,折扣率(%%),"
                       u"折后金额,备注,说明",
                       partner);
        // The text columns carry -1, the numeric ones their decimals. With 3 decimals for counts,
        // 4 for prices and 2 for money the middle part reads 3,4,2,2,2; the discount rate has 2
        // whatever the settings are.
        formats.Format(u"-1,-1,-1,-1,-1,-1,%d,%d,%d,%d,%d,-1,-1", count, price, money, 2, money);
    } else {
        fields = u"BillDate,BillCode,CompanyName,ProductName,UnitName,ItemCount,Price,Amount,"
                 u"DiscountRate,DiscountAmount,Remark,BillRemark";
        headers.Format(u"单据日期,单据编号,%s,品名规格,单位,数量,单价,金额,折扣率(%%),折后金额,"
                       u"备注,说明",
                       partner);
        formats.Format(u"-1,-1,-1,-1,-1,%d,%d,%d,%d,%d,-1,-1", count, price, money, 2, money);
    }
    CUtil::ExportRowsToExcelFile(title, query, headers, fields, formats);
}
