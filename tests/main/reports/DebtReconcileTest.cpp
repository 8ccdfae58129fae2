// A generated shop of a few hundred bills, returns, counter bills, receipts and payments
// over four months: for every partner the report's closing balance, the ledger's (stepped
// to with 下一) and the statement's are one figure.

#include "DebtTestSupport.h"

#include <map>

namespace {

class DebtReconcileTest : public DebtTest {
protected:
    void GenerateShop() {
        unsigned seed = 20240301u;
        const auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        // Names that contain each other: 客户1 in 客户12, 供应商2 in 供应商21.
        const std::vector<CString> customers = {u"客户1",  u"客户12", u"客户3",
                                                u"客户34", u"客户5",  u"客户6"};
        const std::vector<CString> suppliers = {u"供应商2", u"供应商21", u"供应商7", u"供应商8",
                                                u"供应商9"};
        for (int i = 0; i < 300; ++i) {
            CString date;
            date.Format(u"2024-%02d-%02d", 1 + next(4), 1 + next(28));
            const bool sale = next(3) != 0;
            const std::vector<CString>& own = sale ? customers : suppliers;
            const std::vector<CString>& counter = sale ? suppliers : customers;
            // Mostly own partners; now and then a bill under a partner of the other side.
            const CString partner = next(8) == 0 ? counter[next(static_cast<int>(counter.size()))]
                                                 : own[next(static_cast<int>(own.size()))];
            const int kind = next(10);
            // Money in cents, as the bill form and the receipt page take it.
            const int cents = 500 + next(40000);
            const double amount = cents / 100.0;
            if (kind < 2) {
                PostMoney(sale, date, partner, (cents / 2) / 100.0);
            } else {
                const double paid = kind < 5 ? 0 : (kind < 8 ? (cents / 4) / 100.0 : amount);
                PostDebtBill(sale, date, partner, amount, paid, kind == 9 ? u"2" : u"1");
            }
        }
    }

    // Report closing balances by partner name, then each partner's ledger closing by
    // stepping through the report's list, then each statement's closing.
    void CheckSide(const CString& report, const CString& statementName) {
        CRecPayRptDlg* page = OpenReport(report);
        ASSERT_NE(nullptr, page);
        RunMarch(page);
        std::map<std::string, std::string> closing;
        const int partners = static_cast<int>(page->m_arrCompanyID.size());
        ASSERT_GT(partners, 3) << Text(report);
        for (int row = 2; row < 2 + partners; ++row) {
            closing[Cell(page->m_pGrid, 2, row)] = Cell(page->m_pGrid, 6, row);
        }
        OpenLedgerOf(page, 2);
        CRecPayItemDlg* ledger = Ledger();
        ASSERT_NE(nullptr, ledger);
        int seen = 0;
        for (;;) {
            const std::string name = Text(ledger->PartnerName());
            SCOPED_TRACE(name);
            ++seen;
            EXPECT_EQ(closing[name], Cell(ledger->m_pGrid, 6, 1));
            if (!ledger->m_btnNext->isEnabled()) {
                break;
            }
            ledger->m_btnNext->click();
        }
        EXPECT_EQ(partners, seen);
        ledger->m_btnReturn->click();

        CStatementDlg* statement = OpenStatement(statementName);
        ASSERT_NE(nullptr, statement);
        for (const auto& [name, balance] : closing) {
            SCOPED_TRACE(name);
            RunStatement(statement, QString::fromStdString(name));
            ASSERT_GT(statement->m_nTotalRow, 1);
            EXPECT_EQ(balance, Cell(statement->m_pGrid, 10, statement->m_nTotalRow));
        }
    }
};

TEST_F(DebtReconcileTest, EveryPartnerHasOneClosingBalance) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    GenerateShop();
    {
        SCOPED_TRACE("receivables");
        CheckSide(u"应收欠款报告", u"应收对账单");
    }
    {
        SCOPED_TRACE("payables");
        CheckSide(u"应付欠款报告", u"应付对账单");
    }
}

} // namespace
