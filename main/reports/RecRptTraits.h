#pragma once

// What differs between the receivables and the payables pages: the report pages
// (CRecRptDlg, CPayRptDlg) and their ledger pages (CRecItemDlg, CPayItemDlg). Everything
// else is one design, written once in CRecPayRptDlg and CRecPayItemDlg. The odd
// differences are kept on purpose: the receivables' staging error caption "应收", the
// payables' drop button filtering by the typed text on Enter, the payables ledger's empty
// title before its first fill.

#include "CString.h"
#include "CppSQLite3.h"
#include "RecPayBLL.h"
#include "ReportFrame.h"

class CCustomerBLL;
class CPageContext;
class QWidget;

struct RecRptTraits {
    using ListQuery = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, CString, CString, CString,
                                                      CString, long&, CString&);
    using ChartQuery = int (CRecPayBLL::*)(CppSQLite3DB&, int, CString, CString, CString, CString,
                                           CString (*const)[2], CString&);
    using Staging = int (CRecPayBLL::*)(CppSQLite3DB&, CString, CString, CString, CString, long,
                                        CString, long&, CString&);
    using Existence = bool (CCustomerBLL::*)(CppSQLite3DB&);

    const char16_t* title;
    const char16_t* partnerLabel;
    const char16_t* allPartners; // hint text; a partner text equal to it means no filter
    int partnerKind;
    const char16_t* captions[6]; // grid columns 1 to 6
    const char16_t* topBefore;
    const char16_t* topAfter;
    ListQuery lists;
    ChartQuery chart;
    Staging staging;
    Existence existence;
    const char16_t* ledgerRight;
    const char16_t* noLedgerRight;
    const char16_t* noPartner;
    const char16_t* printRight;
    const char16_t* reportName; // the staging's report name and the note type
    const char16_t* noteFile;
    const char16_t* printCaption;
    const char16_t* stagingCaption;
    const char16_t* exportTitle;
    bool dropEnterFilters; // Enter on the partner drop button filters by the typed text
    int topAfterWidth;     // the label after the top-N edit
    int topDropWidth;
    // Dialog control IDs: partner label, edit, drop; period edit, drop; from, "至", to;
    // 统计, 打印; chart-mode and list-mode buttons; grid; side bar bottom piece; the top-N
    // labels, edit and drop; the two radio buttons.
    int ids[19];

    static const RecRptTraits& Receivables();
    static const RecRptTraits& Payables();
};

struct RecItemTraits {
    using Header = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, CString, CString, CString,
                                                   CString&);
    using Movements = CppSQLite3Query (CRecPayBLL::*)(CppSQLite3DB&, CString, CString, CString,
                                                      CString, CString&);
    using Staging = int (CRecPayBLL::*)(CppSQLite3DB&, CString, CString, CString, CString, long,
                                        CString, long&, CString&);

    const char16_t* initialTitle;
    const char16_t* titleFormat; // "...“%s” 的明细账"
    const char16_t* previous;
    const char16_t* next;
    int navWidth;                // wide enough for the captions in the shop's Song font
    const char16_t* captions[3]; // grid columns 4 to 6
    Header header;
    Movements movements;
    Staging staging;
    const char16_t* boxCaption;
    const char16_t* noteType;
    const char16_t* noteFile;
    const char16_t* printCaption;
    const char16_t* printRight;
    const char16_t* exportFormat; // "..._%s"
    bool releaseHidesBalloon;
    // Grid, period edit, drop, from, to, "至", name label, previous, next, 返回, 打印.
    int ids[11];

    static const RecItemTraits& Customers();
    static const RecItemTraits& Suppliers();
};

// Print and preview of the debt pages: the staging (a database exception shown as the
// frame does), then a staging error text in a message box under the caption, whatever
// count came with it; a count of 0 or less without error opens nothing; otherwise the
// print dialog through the dialog runner. TRUE when the dialog ran.
BOOL RunDebtPrint(CPageContext& context, QWidget* page, const CString& errorCaption,
                  const ReportPrintJob& job, const ReportStaging& staging);
