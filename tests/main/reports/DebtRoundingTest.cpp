// Sub-cent bills, receipts and payments at 2 and 4 money decimals: every partner's closing
// balance reads the same on the debt report, the partner's ledger, the statement and the
// partner page, and it is the exact sum of the amounts rounded once.

#include "CustomerDlg.h"
#include "DebtTestSupport.h"
#include "PageContext.h"
#include "SupplierDlg.h"

#include <map>

namespace {

// One dated entry for a single partner. PostSide picks the posting from the sign of amount, and
// the table is in date order within each partner.
struct Posting {
    const char* date;
    const char16_t* partner;
    double amount; // a bill's amount; negative: a receipt or payment of that much
    // Read only for bills; a receipt or payment ignores it. The balance grows by amount - paid, so
    // 2.0045 with 0.0015 paid adds 2.003.
    double paid;
};

// The same figures for both sides: 甲 and 乙 owe sub-cent amounts that a rounding at every
// step gets wrong at 2 decimals, 丁 amounts below the fourth decimal.
const Posting kPostings[] = {
    {"2024-02-03", u"甲", 10.004, 0},  {"2024-02-20", u"甲", 0.333, 0},
    {"2024-03-02", u"甲", 1.2345, 0},  {"2024-03-04", u"甲", 2.0045, 0.0015},
    {"2024-03-06", u"甲", -0.4444, 0}, {"2024-03-07", u"甲", 0.004, 0},
    {"2024-03-08", u"甲", 0.004, 0},   {"2024-03-09", u"甲", 0.004, 0},
    {"2024-03-10", u"乙", 0.006, 0},   {"2024-03-11", u"乙", 0.006, 0},
    {"2024-03-12", u"乙", 0.006, 0},   {"2024-03-13", u"丁", 0.00004, 0},
    {"2024-03-14", u"丁", 0.00004, 0}, {"2024-03-15", u"丁", 0.00004, 0},
    {"2024-03-16", u"丁", 1.00004, 0},
};

// Expected closing text per number of decimals. The cells are compared as strings, so trailing
// zeros count: "0.0180" would not match "0.018".
struct Closing {
    const char16_t* partner;
    // Differs from a sum of rounded steps: 甲 would reach 10.00 + 0.33 + 1.23 + 2.00 - 0.44 = 13.12
    // instead of 13.14, and 乙 3 x 0.01 = 0.03 instead of 0.02.
    const char* at2;
    // Here 丁 tells the two apart: each 0.00004 rounds to nothing, so rounded steps end at 1.0000,
    // while the exact 1.00016 rounds to 1.0002.
    const char* at4;
};

// 甲: 10.337 + 1.2345 + 2.003 - 0.4444 + 0.012; 乙: 0.018; 丁: 1.00016.
const Closing kClosings[] = {
    {u"甲", "13.14", "13.1421"},
    {u"乙", "0.02", "0.0180"},
    {u"丁", "1.00", "1.0002"},
};

class DebtRoundingTest : public DebtTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DebtTest::SetUp();
        ASSERT_TRUE(LogIn());
        const int decimals = GetParam();
        CString text;
        text.Format(u"%d", decimals);
        // The setting is stored first and then reloaded, because the dialog works from its own
        // m_nMoneyDecimal; the assertion stops the test if the new value did not arrive there.
        m_dialog->m_sysBll.UpdateSysSetting(m_dialog->m_db, u"MoneyDecimalDot", text);
        m_dialog->LoadSysSetting();
        ASSERT_EQ(decimals, m_dialog->m_nMoneyDecimal);
        m_dialog->resize(1000, 680);
        m_dialog->show();
    }

    // The suffix keeps customers and suppliers apart by name while both sides share one table of
    // figures.
    void PostSide(bool customers) {
        for (const Posting& p : kPostings) {
            const CString partner = CString(p.partner) + (customers ? u"客户" : u"供应商");
            if (p.amount < 0) {
                // The table's sign only selects this branch; PostMoney gets the positive amount,
                // 0.4444 for -0.4444.
                PostMoney(customers, CString(p.date), partner, -p.amount);
            } else {
                PostDebtBill(customers, CString(p.date), partner, p.amount, p.paid);
            }
        }
    }

    // Every parameter other than 2 gets the four-decimal text, so a further precision needs its
    // own field in Closing and a branch here.
    std::string Expected(const Closing& c) const { return GetParam() == 2 ? c.at2 : c.at4; }

    // The partner page's debt column by partner name.
    std::map<std::string, std::string> PartnerPage(bool customers) {
        const CString name = customers ? u"客户欠款" : u"供应商欠款";
        m_dialog->OpenFunction(1, name);
        Flush();
        QWidget* page = m_dialog->m_tabBar->FindTabWindow(name);
        CSpreadGrid* grid = nullptr;
        int nameCol = 0;
        int amountCol = 0;
        // The page's type, not the flag, decides the grid and its columns. If neither cast fits,
        // grid stays null: the expectation below fails, the loop is skipped and an empty map is
        // returned.
        if (auto* customer = dynamic_cast<CCustomerDlg*>(page)) {
            grid = customer->m_pGrid;
            nameCol = CCustomerDlg::ColName;
            amountCol = CCustomerDlg::ColAmount;
        } else if (auto* supplier = dynamic_cast<CSupplierDlg*>(page)) {
            grid = supplier->m_pGrid;
            nameCol = CSupplierDlg::ColName;
            amountCol = CSupplierDlg::ColAmount;
        }
        std::map<std::string, std::string> shown;
        EXPECT_NE(nullptr, grid) << Text(name);
        for (int row = 1; grid != nullptr && row <= grid->GetMaxRows(); ++row) {
            if (!grid->GetText(nameCol, row).isEmpty()) {
                shown[Cell(grid, nameCol, row)] = Cell(grid, amountCol, row);
            }
        }
        return shown;
    }

    // Posts one side, reads the debt report and partner page once into maps, then visits the
    // statement and ledger partner by partner. The February bills fall before the March period, so
    // 10.337 of 甲's balance must come in as opening debt, while the last posting on 16 March
    // leaves nothing after the period.
    void CheckSide(bool customers) {
        PostSide(customers);
        const CString suffix = customers ? u"客户" : u"供应商";
        CRecPayRptDlg* report = OpenReport(customers ? u"应收欠款报告" : u"应付欠款报告");
        ASSERT_NE(nullptr, report);
        RunMarch(report);
        std::map<std::string, std::string> onReport;
        std::map<std::string, int> reportRow;
        const int partners = static_cast<int>(report->m_arrCompanyID.size());
        // Partner rows start at grid row 2, one for each entry of m_arrCompanyID; the row number
        // is kept for the click on the detail button.
        for (int row = 2; row < 2 + partners; ++row) {
            onReport[Cell(report->m_pGrid, 2, row)] = Cell(report->m_pGrid, 6, row);
            reportRow[Cell(report->m_pGrid, 2, row)] = row;
        }
        const std::map<std::string, std::string> onPage = PartnerPage(customers);
        CStatementDlg* statement = OpenStatement(customers ? u"应收对账单" : u"应付对账单");
        ASSERT_NE(nullptr, statement);

        for (const Closing& c : kClosings) {
            const std::string name = Text(CString(c.partner) + suffix);
            SCOPED_TRACE(name);
            const std::string expected = Expected(c);
            // A partner missing from the report yields an empty string here, which fails the
            // comparison but lets the other pages still be checked; the missing row then reads 0
            // and stops the run at the assertion below.
            EXPECT_EQ(expected, onReport[name]) << "debt report";
            const auto page = onPage.find(name);
            EXPECT_EQ(expected, page != onPage.end() ? page->second : "(not listed)")
                << "partner page";

            RunStatement(statement, QString::fromStdString(name));
            ASSERT_GT(statement->m_nTotalRow, 1);
            EXPECT_EQ(expected, Cell(statement->m_pGrid, 10, statement->m_nTotalRow))
                << "statement";

            ASSERT_GT(reportRow[name], 0);
            // The partner page and the statement were opened after the report, so its tab is
            // brought forward before the click.
            m_dialog->m_tabBar->ActivateTab(customers ? u"应收欠款报告" : u"应付欠款报告");
            Flush();
            // The row's 明细 button, clicked where it stands.
            CSpreadGrid* grid = report->m_pGrid;
            // The cell is scrolled into view before its rectangle is taken, since the click uses
            // the position on screen.
            grid->ShowCell(8, reportRow[name]);
            Flush();
            const QRect cell = grid->GetCellRect(8, reportRow[name]);
            QWidget* target = grid->childAt(cell.center());
            ASSERT_NE(nullptr, target);
            // The rectangle is in grid coordinates, but the event goes to the child widget under
            // that point, hence the mapping.
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
            Flush();
            CRecPayItemDlg* ledger = Ledger();
            ASSERT_NE(nullptr, ledger);
            // Confirms that the click opened this partner's ledger and not another row's, before
            // its balance is compared.
            EXPECT_EQ(name, Text(ledger->PartnerName()));
            EXPECT_EQ(expected, Cell(ledger->m_pGrid, 6, 1)) << "ledger";
            // Goes back from the ledger so that the next partner's button can be clicked in the
            // report.
            QTest::mouseClick(ledger->m_btnReturn, Qt::LeftButton);
            Flush();
        }
    }
};

} // namespace

TEST_P(DebtRoundingTest, ReceivablesCloseAlikeEverywhere) {
    CheckSide(true);
}

// Purchases and payments must close at the same positive figures as sales and receipts, so
// kClosings serves both sides.
TEST_P(DebtRoundingTest, PayablesCloseAlikeEverywhere) {
    CheckSide(false);
}

// Each test runs once per precision on a fresh fixture, so postings from one run do not add to
// another's balances.
INSTANTIATE_TEST_SUITE_P(MoneyDecimals, DebtRoundingTest, ::testing::Values(2, 4));
