#pragma once

// The debt pages (receivables and payables reports, their ledgers, the statements) opened
// through the router over bills, receipts and payments posted by the posting services.

#include "AccountBLL.h"
#include "DialogButtons.h"
#include "LedgerRptContainerDlg.h"
#include "MSChart.h"
#include "RecItemDlg.h"
#include "RecRptDlg.h"
#include "ReportsTestSupport.h"
#include "StatementDlg.h"

#include <QApplication>
#include <QTest>

class DebtTest : public ReportsTest {
protected:
    // A one-line bill of that amount, paid by `paid` from 现金, by the posting services.
    int PostDebtBill(bool sale, const CString& date, const CString& partner, double amount,
                     double paid, const CString& type = u"1") {
        auto items = std::make_unique<BillItemRow[]>(1);
        BillItemRow& row = items[0];
        const double sign = (type == u"2" || type == u"4") ? -1.0 : 1.0;
        row[BillItemRow::ProductName] = u"苹果";
        row[BillItemRow::UnitName] = u"个";
        row[BillItemRow::ShowUnitName] = u"个";
        row[BillItemRow::Coefficient] = u"1";
        row[BillItemRow::Price].Format(u"%.08lf", amount);
        row[BillItemRow::ShowPrice].Format(u"%.08lf", amount);
        row[BillItemRow::Count].Format(u"%.08lf", sign);
        row[BillItemRow::ShowItemCount].Format(u"%.08lf", sign);
        row[BillItemRow::Amount].Format(u"%.08lf", sign * amount);
        CString total;
        total.Format(u"%.08lf", sign * amount);
        CString paidText;
        paidText.Format(u"%.08lf", sign * paid);
        CString code;
        code.Format(u"%s%04d", sale ? u"XSD" : u"JHD", ++m_nDebtBills);
        CString error;
        CppSQLite3DB& db = m_dialog->m_db;
        const CString account = paid != 0 ? CString(u"现金") : CString();
        const int id =
            sale ? CSaleBLL().InsertBill(db, code, account, date, partner, total, total, u"100",
                                         paidText, u"", std::move(items), 1, u"老板", error, type)
                 : CPurBLL().InsertBill(db, code, type, account, date, partner, total, total,
                                        u"100", paidText, u"", std::move(items), 1, u"老板", error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }

    // A receipt (customer) or payment (supplier) from or into 现金.
    void PostMoney(bool receipt, const CString& date, const CString& partner, double amount) {
        CppSQLite3DB& db = m_dialog->m_db;
        const int cash = db.execScalar(u"select SettleAcctID from SettleAcct where "
                                       u"SettleAcctName='现金'");
        CString code;
        code.Format(u"%s%04d", receipt ? u"SKD" : u"FKD", ++m_nDebtBills);
        CString error;
        const int result = receipt
                               ? CAccountBLL().InsertAccountByRec(db, u"现金", cash, partner, date,
                                                                  code, u"收款", amount, error)
                               : CAccountBLL().InsertAccountByPay(db, u"现金", cash, partner, date,
                                                                  code, u"付款", amount, error);
        EXPECT_GE(result, 0) << error.ToUtf8();
    }

    // The customer fixture over March 2024; the supplier fixture is its mirror:
    // - 张三丰 (made first, so that a "contains 张三" search finds it first): a sale of 999
    //   in January, one of 40 in March;
    // - 张三: a sale of 200 in February, a purchase of 50 under the same name in February,
    //   a sale of 300 paid 100 on 5 March, a receipt of 150 on 20 March.
    // 张三: opening 150, added 200, received 150, closing 200.
    void PostCustomerFixture(bool customers = true) {
        const CString longName = customers ? u"张三丰" : u"李四海";
        const CString name = customers ? u"张三" : u"李四";
        PostDebtBill(customers, u"2024-01-10", longName, 999, 0);
        PostDebtBill(customers, u"2024-03-12", longName, 40, 0);
        PostDebtBill(customers, u"2024-02-10", name, 200, 0);
        PostDebtBill(!customers, u"2024-02-15", name, 50, 0);
        PostDebtBill(customers, u"2024-03-05", name, 300, 100);
        PostMoney(customers, u"2024-03-20", name, 150);
    }

    CLedgerRptContainerDlg* OpenDebtReport(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        return dynamic_cast<CLedgerRptContainerDlg*>(m_dialog->m_tabBar->FindTabWindow(name));
    }

    CRecPayRptDlg* OpenReport(const CString& name) {
        m_container = OpenDebtReport(name);
        return m_container != nullptr ? dynamic_cast<CRecPayRptDlg*>(m_container->ReportPage())
                                      : nullptr;
    }

    CRecPayItemDlg* Ledger() const {
        return m_container != nullptr ? dynamic_cast<CRecPayItemDlg*>(m_container->LedgerPage())
                                      : nullptr;
    }

    CStatementDlg* OpenStatement(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        return dynamic_cast<CStatementDlg*>(m_dialog->m_tabBar->FindTabWindow(name));
    }

    static void SetDates(QDateEdit* from, QDateEdit* to, const QDate& first, const QDate& last) {
        from->setDate(first);
        to->setDate(last);
    }

    static void RunMarch(CRecPayRptDlg* page) {
        SetDates(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        EXPECT_TRUE(PressButton(page->m_btnStat));
        Flush();
    }

    static void RunStatement(CStatementDlg* page, const QString& partner) {
        page->m_editPartner->setText(partner);
        SetDates(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        page->m_btnStat->click();
        Flush();
    }

    // The grid row whose column holds the text; 0 when none.
    static int FindRow(CSpreadGrid* grid, int col, const QString& text) {
        for (int row = 1; row <= grid->GetMaxRows(); ++row) {
            if (grid->GetText(col, row) == text) {
                return row;
            }
        }
        return 0;
    }

    static std::string Cell(CSpreadGrid* grid, int col, int row) {
        return grid->GetText(col, row).toStdString();
    }

    // Columns first..last of the row, joined by "|".
    static std::string Cells(CSpreadGrid* grid, int row, int first, int last) {
        std::string line;
        for (int col = first; col <= last; ++col) {
            line += (col > first ? "|" : "") + grid->GetText(col, row).toStdString();
        }
        return line;
    }

    // Opens the ledger of the report's row as the "明细" button does.
    void OpenLedgerOf(CRecPayRptDlg* page, int row) {
        page->m_pGrid->SetActiveCell(8, row);
        page->OnGridButton(8, row);
        Flush();
    }

    CLedgerRptContainerDlg* m_container = nullptr;
    int m_nDebtBills = 0;
};
