/*
 * Keeps what differs between the receivables and payables pages in constant tables, and runs the
 * print step for both. Each accessor builds its table on the first call and returns the same
 * object afterwards, so a page may hold on to the reference. RunDebtPrint reads none of the
 * tables: the caller hands it a staging callback and a job, and it passes from staging through the
 * error and count checks to the print dialog.
 */
#include "RecRptTraits.h"

#include "CustomerBLL.h"
#include "DialogRunner.h"
#include "MsgBoxDlg.h"

const RecRptTraits& RecRptTraits::Receivables() {
    // Values bind to members by position, and neighbouring strings share one type, so a swapped
    // pair still compiles. The function entries are member pointers that need an object at the
    // call and must match the signatures of their aliases.
    static const RecRptTraits traits = {
        u"应收欠款报告",
        u"客  户：",
        u"全部客户",
        1,
        {u"客户代码", u"客户名称", u"期初应收款", u"增加应收款", u"收回应收款", u"期末应收款"},
        u"应收前",
        u"名客户",
        &CRecPayBLL::GetRecLists,
        &CRecPayBLL::GetRecChartData,
        &CRecPayBLL::InsertRecPrintData,
        &CCustomerBLL::HaveCustData,
        u"0601",
        u"您没有查看应收明细账的权限！\r\n",
        u"请选择一个客户！\r\n",
        u"0604",
        u"应收欠款报告",
        u"RecBill.ndf",
        u"应收欠款报告",
        u"应收",
        u"应收账单",
        false,
        50,
        25,
        {1434, 1239, 1488, 1500, 1498, 1097, 1098, 1099, 1095, 1093, 1454, 1455, 1100, 2191, 1485,
         1514, 1513, 1554, 1460},
    };
    return traits;
}

const RecRptTraits& RecRptTraits::Payables() {
    // A member added to the struct needs its value at the same place in both tables. An id list
    // with fewer than 19 entries would still compile, with zeros at its end.
    static const RecRptTraits traits = {
        u"应付欠款报告",
        u"供应商：",
        u"全部供应商",
        2,
        {u"供应商代码", u"供应商名称", u"期初应付款", u"增加应付款", u"支付应付款", u"期末应付款"},
        u"应付前",
        u"名供应商",
        &CRecPayBLL::GetPayLists,
        &CRecPayBLL::GetPayChartData,
        &CRecPayBLL::InsertPayPrintData,
        &CCustomerBLL::HaveSuppData,
        u"0701",
        u"您没有查看明细账的权限！\r\n",
        u"请选择一个供应商！\r\n",
        u"0704",
        u"应付欠款报告",
        u"PayBill.ndf",
        u"应付欠款报告打印",
        u"应付欠款报告",
        u"应付欠款报告",
        true,
        60,
        18,
        {1437, 1435, 1487, 1497, 1496, 1110, 1111, 1112, 1107, 1105, 1463, 2191, 1113, 2192, 1484,
         1512, 1511, 1553, 1467},
    };
    return traits;
}

const RecItemTraits& RecItemTraits::Customers() {
    static const RecItemTraits traits = {
        u"应收欠款报告明细",
        u"应收欠款报告>>客户 “%s” 的明细账",
        u"上一客户(&B)",
        u"下一客户(&N)",
        88,
        {u"增加应收款", u"收回应收款", u"期末应收款"},
        &CRecPayBLL::GetRecItemHeader,
        &CRecPayBLL::GetRecItemLines,
        &CRecPayBLL::InsertRecItemPrintData,
        u"应收欠款报告明细",
        u"应收欠款明细",
        u"RecItemBill.ndf",
        u"应收欠款明细",
        u"0604",
        u"应收欠款报告明细_%s",
        false,
        {1133, 1551, 1552, 1548, 1549, 1131, 1128, 1123, 1124, 1116, 1120},
    };
    return traits;
}

const RecItemTraits& RecItemTraits::Suppliers() {
    // The navigation width is 100 here against 88 for customers because each caption is one
    // character longer.
    static const RecItemTraits traits = {
        u"",
        u"应付欠款报告>>供应商 “%s” 的明细账",
        u"上一供应商(&B)",
        u"下一供应商(&N)",
        100,
        {u"增加应付款", u"支付应付款", u"期末应付款"},
        &CRecPayBLL::GetPayItemHeader,
        &CRecPayBLL::GetPayItemLines,
        &CRecPayBLL::InsertPayItemPrintData,
        u"应付欠款报告明细",
        u"应付欠款明细",
        u"PayItemBill.ndf",
        u"应付欠款明细打印",
        u"0704",
        u"应付欠款报告明细_%s",
        true,
        {1153, 1546, 1547, 1288, 1545, 1151, 1148, 1142, 1143, 1144, 1139},
    };
    return traits;
}

BOOL RunDebtPrint(CPageContext& context, QWidget* page, const CString& errorCaption,
                  const ReportPrintJob& job, const ReportStaging& staging) {
    long count = 0;
    CString error;
    // The staging's int result is dropped, so only the text and the count decide below. After an
    // exception RunReportCall has already told the user, hence no second box.
    if (!RunReportCall(page, [&] { staging(count, error); })) {
        return FALSE;
    }
    // The stagings answer a failure with -1, count 0 and the text: that is no empty report.
    if (!error.IsEmpty()) {
        ShowMsgBox(errorCaption.GetString(), error.GetString(), 0x30, 0, page);
        return FALSE;
    }
    if (count <= 0) {
        return FALSE;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteFile = job.noteFile;
    request.m_strNoteType = job.noteType;
    request.m_nAction = job.action;
    request.m_strCaption = job.caption;
    CDialogRunner::Current().RunNotePrint(context, request);
    return TRUE;
}
