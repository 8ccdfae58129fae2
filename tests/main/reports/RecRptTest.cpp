// The receivables and payables reports with their ledgers and statements over posted bills,
// receipts and payments: one partner's figures on all three pages, one closing balance;
// the twins' differences; printing through the dialog runner.

#include "DebtTestSupport.h"

#include "PPToolTip.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"

namespace {

class RecRptTest : public DebtTest {};

struct Side {
    const char* name;
    bool customers;
    const char16_t* report;
    const char16_t* statement;
    const char* partner;
    const char* longName;
    const char* title;
    const char* ownNote;
    const char* ownCode;
    const char* moneyCode;
    const char* moneyNote;
    const char* statementHead;
    const char* statementMoney;
    const char* ledgerNote;
    const char* ledgerFile;
    const char* ledgerCaption;
};

const std::vector<Side>& Sides() {
    static const std::vector<Side> sides = {
        {"receivables", true, u"应收欠款报告", u"应收对账单", "张三", "张三丰",
         "应收欠款报告>>客户 “张三” 的明细账", "销售出货", "XSD0005", "SKD0006", "收款",
         "2024-03-05 销售 XSD0005", "2024-03-20 收款 SKD0006", "应收欠款明细", "RecItemBill.ndf",
         "应收欠款明细"},
        {"payables", false, u"应付欠款报告", u"应付对账单", "李四", "李四海",
         "应付欠款报告>>供应商 “李四” 的明细账", "采购进货", "JHD0011", "FKD0012", "付款",
         "2024-03-05 进货 JHD0011", "2024-03-20 付款 FKD0012", "应付欠款明细", "PayItemBill.ndf",
         "应付欠款明细打印"},
    };
    return sides;
}

// Report row, ledger and statement of the partner: the figures of the fixture, the
// opening the same on all three (counter bill included, the longer name's never), and one
// closing balance.
TEST_F(RecRptTest, ReportLedgerAndStatementShowOneBalance) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    for (const Side& side : Sides()) {
        SCOPED_TRACE(side.name);
        PostCustomerFixture(side.customers);
    }
    for (const Side& side : Sides()) {
        SCOPED_TRACE(side.name);
        CRecPayRptDlg* page = OpenReport(side.report);
        ASSERT_NE(nullptr, page);
        RunMarch(page);
        CSpreadGrid* grid = page->m_pGrid;
        const int row = FindRow(grid, 2, QString::fromUtf8(side.partner));
        const int other = FindRow(grid, 2, QString::fromUtf8(side.longName));
        ASSERT_GT(row, 1);
        ASSERT_GT(other, 1);
        EXPECT_EQ("150.00|200.00|150.00|200.00", Cells(grid, row, 3, 6));
        EXPECT_EQ("999.00|40.00||1039.00", Cells(grid, other, 3, 6));
        EXPECT_EQ("合计", Cell(grid, 0, 1));
        EXPECT_EQ("1149.00|240.00|150.00|1239.00", Cells(grid, 1, 3, 6));
        EXPECT_EQ(2u, page->m_arrCompanyID.size());
        EXPECT_EQ(2, page->m_nPositiveCount);
        EXPECT_TRUE(page->m_btnPrint->isEnabled());

        // The ledger from the row's "明细" button.
        OpenLedgerOf(page, row);
        CRecPayItemDlg* ledger = Ledger();
        ASSERT_NE(nullptr, ledger);
        EXPECT_TRUE(ledger->isVisible());
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(side.title, Title(ledger->m_btnTitle));
        CSpreadGrid* rows = ledger->m_pGrid;
        EXPECT_EQ("合计||||200.00|150.00|200.00", Cells(rows, 1, 0, 6));
        EXPECT_EQ("1|2024-03-01||期初结存|||150.00|-1", Cells(rows, 2, 0, 7));
        EXPECT_EQ(std::string("2|2024-03-05|") + side.ownCode + "|" + side.ownNote +
                      "|200.00||350.00",
                  Cells(rows, 3, 0, 6));
        EXPECT_EQ(std::string("3|2024-03-20|") + side.moneyCode + "|" + side.moneyNote +
                      "||150.00|200.00",
                  Cells(rows, 4, 0, 6));
        EXPECT_EQ("4|||||||", Cells(rows, 5, 0, 7));
        EXPECT_EQ("200.00", Text(ledger->m_strOpening));
        EXPECT_EQ(QDate(2024, 3, 1), ledger->m_dtpFrom->date());
        EXPECT_EQ(QDate(2024, 3, 31), ledger->m_dtpTo->date());
        EXPECT_EQ("自定义", ledger->m_editPeriod->text().toStdString());
        EXPECT_TRUE(ledger->m_btnPrint->isEnabled());

        // Print stages what the page shows.
        CRecordingDialogRunner runner;
        ledger->m_btnPrint->click();
        ASSERT_EQ(1u, runner.prints.size());
        const NotePrintRequest& request = runner.prints[0].request;
        EXPECT_EQ(side.ledgerFile, Text(request.m_strNoteFile));
        EXPECT_EQ(side.ledgerNote, Text(request.m_strNoteType));
        EXPECT_EQ(side.ledgerCaption, Text(request.m_strCaption));
        EXPECT_EQ(2, request.m_nAction);
        EXPECT_GT(runner.prints[0].stagedRows, 0);
        SaveShot(m_container, side.customers ? "rec_item_ledger.png" : "pay_item_ledger.png");

        // 返回(&T) shows the report again and reruns it.
        m_dialog->m_db.execDML(u"update Account set AccountDate='2024-04-01'");
        ledger->m_btnReturn->click();
        Flush();
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ("150.00|200.00||350.00", Cells(grid, FindRow(grid, 2, side.partner), 3, 6));
        m_dialog->m_db.execDML(u"update Account set AccountDate='2024-03-20'");

        // The statement: opening of exactly that partner, the bill with its line, the money.
        CStatementDlg* statement = OpenStatement(side.statement);
        ASSERT_NE(nullptr, statement);
        RunStatement(statement, QString::fromUtf8(side.partner));
        CSpreadGrid* lines = statement->m_pGrid;
        EXPECT_EQ("2024-03-01 期初", Cell(lines, 1, 1));
        EXPECT_EQ("150.00", Cell(lines, 10, 1));
        EXPECT_EQ(side.statementHead, Cell(lines, 1, 2));
        EXPECT_EQ("300.00|300.00|100.00|350.00",
                  lines->GetDisplayText(6, 2).toStdString() + "|" +
                      lines->GetDisplayText(8, 2).toStdString() + "|" +
                      lines->GetDisplayText(9, 2).toStdString() + "|" + Cell(lines, 10, 2));
        EXPECT_EQ("苹果", Cell(lines, 2, 3));
        EXPECT_EQ("个", Cell(lines, 3, 3));
        EXPECT_EQ("", Cell(lines, 10, 3));
        EXPECT_EQ(side.statementMoney, Cell(lines, 1, 4));
        EXPECT_EQ("200.00", Cell(lines, 10, 4));
        EXPECT_EQ("合计", Cell(lines, 1, 5));
        EXPECT_EQ("300.00|250.00|200.00", Cells(lines, 5, 8, 10));
        EXPECT_EQ(5, statement->m_nTotalRow);
        COLORREF back = 0;
        COLORREF fore = 0;
        lines->GetColor(8, 5, &back, &fore);
        EXPECT_EQ(0xF0F0F0u, back);
        EXPECT_EQ(0xA50000u, fore);
        SaveShot(statement, side.customers ? "statement_receivable.png" : "statement_payable.png");

        // Its print stages the statement of that partner only.
        statement->m_btnPrint->click();
        ASSERT_EQ(2u, runner.prints.size());
        EXPECT_EQ(side.customers ? "RecAccountChecking.ndf" : "PayAccountChecking.ndf",
                  Text(runner.prints[1].request.m_strNoteFile));
        EXPECT_EQ(Text(statement->Title()) + "打印", Text(runner.prints[1].request.m_strCaption));
    }
}

// A ledger of more lines than the page shows: the grid grows to exactly its lines, each
// with its running balance and number; stepping to a partner of few lines leaves no line
// of the longer one behind, and stepping back shows it whole again.
TEST_F(RecRptTest, ALongLedgerGrowsToItsLinesAndShrinksBack) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    PostCustomerFixture(true);
    constexpr int kExtra = 40;
    for (int i = 0; i < kExtra; ++i) {
        CString date;
        date.Format(u"2024-03-%02d", 6 + i % 14);
        PostDebtBill(true, date, u"张三", 10 + i, 0);
    }
    CRecPayRptDlg* page = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    OpenLedgerOf(page, FindRow(page->m_pGrid, 2, QStringLiteral("张三")));
    CRecPayItemDlg* ledger = Ledger();
    ASSERT_NE(nullptr, ledger);
    CSpreadGrid* rows = ledger->m_pGrid;
    // The opening, the sale of 5 March, the extra sales, the receipt of 20 March.
    const int lines = 2 + kExtra;
    const int visible = ledger->m_nVisibleRows;
    ASSERT_LT(visible, lines + 2);
    const auto checkLong = [&] {
        EXPECT_EQ(lines + 2, rows->GetMaxRows());
        EXPECT_EQ(lines + 2, ledger->m_nLastRow);
        // 200 + 10 + 11 + ... + 49 added, 150 received, 150 opening.
        const int added = 200 + kExtra * 10 + kExtra * (kExtra - 1) / 2;
        const std::string closing = std::to_string(150 + added - 150) + ".00";
        EXPECT_EQ("合计||||" + std::to_string(added) + ".00|150.00|" + closing,
                  Cells(rows, 1, 0, 6));
        EXPECT_EQ(closing, Cell(rows, 6, lines + 2));
        EXPECT_EQ(std::to_string(lines + 1), Cell(rows, 0, lines + 2));
        EXPECT_EQ("2024-03-20", Cell(rows, 1, lines + 2)) << "the receipt comes last";
        // Each line's balance is the one above it plus its sale less its receipt.
        for (int row = 3; row <= lines + 2; ++row) {
            SCOPED_TRACE(row);
            double above = 0;
            double now = 0;
            double owe = 0;
            double in = 0;
            ASSERT_TRUE(rows->GetFloat(6, row - 1, &above));
            ASSERT_TRUE(rows->GetFloat(6, row, &now));
            rows->GetFloat(4, row, &owe);
            rows->GetFloat(5, row, &in);
            EXPECT_DOUBLE_EQ(above + owe - in, now);
        }
    };
    {
        SCOPED_TRACE("张三");
        checkLong();
    }

    auto* toOther = ledger->m_btnNext->isEnabled() ? ledger->m_btnNext : ledger->m_btnPrev;
    auto* back = toOther == ledger->m_btnNext ? ledger->m_btnPrev : ledger->m_btnNext;
    ASSERT_TRUE(PressButton(toOther));
    Flush();
    {
        SCOPED_TRACE("张三丰");
        EXPECT_EQ("张三丰", Text(ledger->m_strPartnerName));
        EXPECT_EQ(visible, rows->GetMaxRows());
        EXPECT_EQ("2024-03-12", Cell(rows, 1, 3));
        for (int row = 4; row <= visible; ++row) {
            EXPECT_EQ("|||||||", Cells(rows, row, 1, 8)) << row;
        }
    }
    ASSERT_TRUE(PressButton(back));
    Flush();
    {
        SCOPED_TRACE("张三 again");
        checkLong();
    }
}

// A failed list query tells why instead of an empty report; a failed ledger query leaves
// no running balance and no printing; a failed staging shows its text under the page's
// caption, and nothing prints.
TEST_F(RecRptTest, FailuresAreShownNotHidden) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CRecPayRptDlg* page = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    const int row = FindRow(page->m_pGrid, 2, QStringLiteral("张三"));
    ASSERT_GT(row, 1);

    // The staging's own failure, with the receivables' odd caption "应收".
    {
        m_dialog->m_db.execDML(u"alter table SysPrintData rename to Away");
        CScriptedMsgBox box;
        CRecordingDialogRunner runner;
        page->m_btnPrint->click();
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("应收", Text(box.Calls()[0].caption));
        EXPECT_FALSE(box.Calls()[0].text.IsEmpty());
        EXPECT_TRUE(runner.prints.empty());
        m_dialog->m_db.execDML(u"alter table Away rename to SysPrintData");
    }

    OpenLedgerOf(page, row);
    CRecPayItemDlg* ledger = Ledger();
    ASSERT_NE(nullptr, ledger);
    ASSERT_EQ("150.00", Cell(ledger->m_pGrid, 6, 2));

    m_dialog->m_db.execDML(u"alter table SaleBills rename to Away");
    {
        CScriptedMsgBox box;
        ledger->m_btnStat->click();
        ASSERT_GE(box.Calls().size(), 1u);
        EXPECT_EQ("应收欠款报告明细", Text(box.Calls()[0].caption));
        EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("SaleBills"));
        // No opening row, no made-up balance, no printing.
        EXPECT_EQ("||||||", Cells(ledger->m_pGrid, 2, 1, 7));
        EXPECT_EQ("", Cell(ledger->m_pGrid, 6, 1));
        EXPECT_FALSE(ledger->m_btnPrint->isEnabled());
        EXPECT_FALSE(ledger->m_btnPreview->isEnabled());
    }
    {
        CScriptedMsgBox box;
        ledger->m_btnReturn->click();
        Flush();
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("应收欠款报告", Text(box.Calls()[0].caption));
        EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("SaleBills"));
        EXPECT_EQ("||||", Cells(page->m_pGrid, 2, 2, 6));
        EXPECT_EQ("0.00", Cell(page->m_pGrid, 6, 1));
        EXPECT_FALSE(page->m_btnPrint->isEnabled());
        EXPECT_TRUE(page->m_arrCompanyID.empty());
    }
    {
        // The statement's opening query fails: its text, no "0.00" opening.
        CStatementDlg* statement = OpenStatement(u"应收对账单");
        ASSERT_NE(nullptr, statement);
        CScriptedMsgBox box;
        RunStatement(statement, QStringLiteral("张三"));
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("应收对账单", Text(box.Calls()[0].caption));
        EXPECT_EQ("", Cell(statement->m_pGrid, 10, 1));
        EXPECT_EQ("", Cell(statement->m_pGrid, 1, 1));
    }
}

// The statement's opening comes from the partner list: when that query fails, neither the
// page nor its printout shows a made-up "0.00" opening.
TEST_F(RecRptTest, StatementWithoutItsOpeningShowsAndPrintsNothing) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CStatementDlg* page = OpenStatement(u"应收对账单");
    ASSERT_NE(nullptr, page);
    RunStatement(page, QStringLiteral("张三"));
    ASSERT_EQ("150.00", Cell(page->m_pGrid, 10, 1));

    // Only the opening reads the partners; the statement rows would still come.
    m_dialog->m_db.execDML(u"alter table Companies rename to Away");
    CScriptedMsgBox box;
    CRecordingDialogRunner runner;
    RunStatement(page, QStringLiteral("张三"));
    page->m_btnPrint->click();
    page->m_btnPreview->click();
    ASSERT_EQ(3u, box.Calls().size());
    for (const MsgBoxRequest& call : box.Calls()) {
        EXPECT_EQ("应收对账单", Text(call.caption));
        EXPECT_NE(std::string::npos, Text(call.text).find("Companies"));
    }
    EXPECT_TRUE(runner.prints.empty());
    EXPECT_EQ("", Cell(page->m_pGrid, 10, 1));
    EXPECT_EQ("", Cell(page->m_pGrid, 1, 2));
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from SysPrintData"));
    m_dialog->m_db.execDML(u"alter table Away rename to Companies");
}

// A step to a partner that cannot be read says so and stays on the partner shown; the
// buttons follow the position.
TEST_F(RecRptTest, StepToAnUnreadablePartnerStays) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CRecPayRptDlg* page = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    ASSERT_EQ(2u, page->m_arrCompanyID.size());
    OpenLedgerOf(page, 2);
    CRecPayItemDlg* ledger = Ledger();
    ASSERT_NE(nullptr, ledger);
    const CString shown = ledger->PartnerName();
    ASSERT_EQ(0, ledger->m_nCurIndex);
    const std::vector<std::string> before = {Cells(ledger->m_pGrid, 2, 1, 6),
                                             Cells(ledger->m_pGrid, 3, 1, 6)};

    m_dialog->m_db.execDML(u"delete from Companies where CompanyID=?", page->m_arrCompanyID[1]);
    CScriptedMsgBox box;
    ledger->m_btnNext->click();
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("应收欠款报告明细", Text(box.Calls()[0].caption));
    EXPECT_EQ(Text(shown), Text(ledger->PartnerName()));
    EXPECT_EQ(0, ledger->m_nCurIndex);
    EXPECT_FALSE(ledger->m_btnPrev->isEnabled());
    EXPECT_TRUE(ledger->m_btnNext->isEnabled());
    EXPECT_EQ(before[0], Cells(ledger->m_pGrid, 2, 1, 6));
    EXPECT_EQ(before[1], Cells(ledger->m_pGrid, 3, 1, 6));
}

} // namespace
