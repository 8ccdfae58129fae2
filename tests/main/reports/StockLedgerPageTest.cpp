// The stock ledger of one product, opened from the stock report over posted bills: its
// opening row, receipts and issues at cost, the running amount and the totals; the step
// buttons for the handed-over filter; 重新核算 and its failure; print staging; an empty
// ledger; the return to the report; a screenshot.

#include "StockReportsTestSupport.h"

#include "CppSQLite3.h"
#include "PPToolTip.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"

namespace {

class StockLedgerTest : public StockReportsTest {
protected:
    CStockLedgerDlg* OpenMarchLedger() {
        m_dialog->show();
        m_dialog->resize(1100, 720);
        BuildMarchShop();
        if (OpenStock() == nullptr) {
            return nullptr;
        }
        RunMarch(Report());
        return Ledger();
    }
};

TEST_F(StockLedgerTest, RowsRunningAmountAndTotalsFollowTheMovingAverage) {
    ASSERT_TRUE(LogIn());
    CStockLedgerDlg* ledger = OpenMarchLedger();
    ASSERT_NE(nullptr, ledger);
    EXPECT_FALSE(ledger->isVisible());
    EXPECT_EQ("库存统计报告", Title(ledger->m_btnTitle));
    CStockRptDlg* page = Report();
    // The period as the report holds it, then the row's 明细 button.
    page->m_editPeriod->setText(QStringLiteral("自定义"));
    ClickCell(page->m_pGrid, 13, 2);
    ASSERT_TRUE(ledger->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ("货品库存报告>>“苹果” 明细账", Title(ledger->m_btnTitle));
    EXPECT_EQ("自定义", ledger->m_editPeriod->text().toStdString());
    EXPECT_EQ(QDate(2024, 3, 1), ledger->m_dtpFrom->date());
    EXPECT_EQ(QDate(2024, 3, 31), ledger->m_dtpTo->date());
    EXPECT_EQ(m_apple, ledger->m_nProductID);
    EXPECT_EQ(
        (std::vector<std::string>{
            "合计||||20.00||160.00|25.00||175.00|5.00||35.00", "1|期初|||||||||10.00|5.00|50.00",
            "2|进货|2024-03-05|供货商甲|20.00|8.00|160.00||||30.00|7.00|210.00",
            "3|出货|2024-03-10|张三||||25.00|7.00|175.00|5.00|7.00|35.00", "4||||||||||||"}),
        Cells(ledger->m_pGrid, 1, 5, 12));
    EXPECT_TRUE(ledger->m_btnPrint->isEnabled());
    // The report's total of the same product reconciles with the ledger's.
    EXPECT_EQ(page->m_pGrid->GetText(11, 2), ledger->m_pGrid->GetText(12, 1));
    SaveShot(ledger, "stock_ledger.png");

    // A period with no movement: the opening row only, its price 0 when nothing is left.
    ledger->m_dtpFrom->setDate(QDate(2024, 4, 1));
    ledger->m_dtpTo->setDate(QDate(2024, 4, 30));
    EXPECT_EQ("3|出货|2024-03-10|张三||||25.00|7.00|175.00|5.00|7.00|35.00",
              Cells(ledger->m_pGrid, 4, 4, 12)[0]); // not rerun yet
    ledger->m_btnStat->click();
    EXPECT_EQ((std::vector<std::string>{"合计||||0.00||0.00|0.00||0.00|5.00||35.00",
                                        "1|期初|||||||||5.00|7.00|35.00", "2||||||||||||"}),
              Cells(ledger->m_pGrid, 1, 3, 12));

    ledger->m_btnReturn->click();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(ledger->isVisible());
    // Nothing changed meanwhile: the report keeps its result.
    EXPECT_EQ("1|A01|苹果|个|10.00|50.00|20.00|160.00|25.00|175.00|5.00|35.00",
              Cells(page->m_pGrid, 2, 2, 11)[0]);

    // A bill posted while the ledger is shown: coming back runs the report's last query
    // again, with the new figures; the ledger keeps what it showed.
    ClickCell(page->m_pGrid, 13, 2);
    PostBill(u"销售", u"1", u"2024-03-12", {{u"梨", 1, 6}}, u"100", u"张三");
    ledger->m_btnReturn->click();
    EXPECT_TRUE(page->m_bHasRows);
    EXPECT_EQ("2|B01|梨|个|4.00|12.00|||1.00|3.00|3.00|9.00", Cells(page->m_pGrid, 3, 3, 11)[0]);
    EXPECT_EQ(m_apple, ledger->m_nProductID);
}

// The steps walk the products of the report's filter; where the filter holds one product or
// none, both are off.
TEST_F(StockLedgerTest, StepButtonsFollowTheHandedOverFilter) {
    ASSERT_TRUE(LogIn());
    CStockLedgerDlg* ledger = OpenMarchLedger();
    ASSERT_NE(nullptr, ledger);
    struct Case {
        const char* name;
        int product;
        const char16_t* typeName;
        const char16_t* keyword;
        bool previous, next;
    };
    const std::vector<Case> cases = {
        {"one product", m_pear, u"全部类别", u"梨", false, false},
        {"the smallest", m_apple, u"全部类别", u"", false, true},
        {"in between", m_pear, u"全部类别", u"", true, true},
        {"the largest", m_gift, u"全部类别", u"", true, false},
        // The steps match the category text itself, not its sub-categories.
        {"a category of one", m_gift, u"水果", u"", false, false},
        {"no product at all", m_apple, u"全部类别", u"全部货品", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledger->LoadLedger(c.product, u"2024-03-01", u"2024-03-31", c.typeName, c.keyword, 0, 0);
        EXPECT_EQ(c.previous, ledger->m_btnPrev->isEnabled());
        EXPECT_EQ(c.next, ledger->m_btnNext->isEnabled());
    }

    ledger->LoadLedger(m_apple, u"2024-03-01", u"2024-03-31", u"全部类别", u"", 0, 0);
    ledger->m_btnNext->click();
    EXPECT_EQ(m_pear, ledger->m_nProductID);
    EXPECT_EQ("货品库存报告>>“梨” 明细账", Title(ledger->m_btnTitle));
    ledger->m_btnNext->click();
    EXPECT_EQ(m_gift, ledger->m_nProductID);
    EXPECT_FALSE(ledger->m_btnNext->isEnabled());
    ledger->m_btnPrev->click();
    EXPECT_EQ(m_pear, ledger->m_nProductID);
}

TEST_F(StockLedgerTest, RecalculationCostsAgainAndAFailureIsTold) {
    ASSERT_TRUE(LogIn());
    CStockLedgerDlg* ledger = OpenMarchLedger();
    ASSERT_NE(nullptr, ledger);
    ledger->LoadLedger(m_apple, u"2024-03-01", u"2024-03-31", u"全部类别", u"", 0, 0);
    const std::vector<std::string> costed = Cells(ledger->m_pGrid, 1, 4, 12);

    // Figures spoilt behind the costing's back come right again.
    m_dialog->m_db.execDML(u"update Stocks set OutPrice=1, OutAmount=25 where BillType='出货'");
    ledger->m_btnStat->click();
    EXPECT_EQ("3|出货|2024-03-10|张三||||25.00|1.00|25.00|5.00|7.00|185.00",
              Cells(ledger->m_pGrid, 4, 4, 12)[0]);
    {
        CScriptedMsgBox box;
        ledger->m_btnRecalc->click();
        EXPECT_TRUE(box.Calls().empty());
        EXPECT_EQ(costed, Cells(ledger->m_pGrid, 1, 4, 12));
    }

    // A costing that fails is told and rolled back; the ledger shows what is stored.
    m_dialog->m_db.execDML(u"update Stocks set OutPrice=1, OutAmount=25 where BillType='出货'");
    m_dialog->m_db.execDML(u"create trigger refuse before update on Stocks begin "
                           u"select raise(abort, 'disk refused'); end;");
    CScriptedMsgBox box;
    ledger->m_btnRecalc->click();
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(0u, Text(box.Calls()[0].text).rfind("库存成本核算失败！", 0));
    EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("disk refused"));
    EXPECT_EQ("3|出货|2024-03-10|张三||||25.00|1.00|25.00|5.00|7.00|185.00",
              Cells(ledger->m_pGrid, 4, 4, 12)[0]);

    // A failing step query is told too, and the ledger stays.
    m_dialog->m_db.execDML(u"alter table Products rename to Away");
    ledger->m_btnNext->setEnabled(true);
    ledger->m_btnNext->click();
    ASSERT_EQ(2u, box.Calls().size());
    EXPECT_EQ(m_apple, ledger->m_nProductID);
    m_dialog->m_db.execDML(u"alter table Away rename to Products");
}

TEST_F(StockLedgerTest, PrintStagesTheLedgerAndAnEmptyLedgerNamesNoProduct) {
    ASSERT_TRUE(LogIn());
    CStockLedgerDlg* ledger = OpenMarchLedger();
    ASSERT_NE(nullptr, ledger);
    ledger->LoadLedger(m_apple, u"2024-03-01", u"2024-03-31", u"全部类别", u"", 0, 0);
    CRecordingDialogRunner runner;
    std::vector<std::string> staged;
    runner.onPrint = [&](CPageContext& context, NotePrintRequest&) {
        for (const char16_t* key : {u"ProductName", u"BillSdt", u"SumOutAmount"}) {
            staged.push_back(context.m_db
                                 .execScalarStr(u"select KeyWordValue from SysPrintData where "
                                                u"KeyWordName=? limit 1",
                                                CString(key))
                                 .ToUtf8());
        }
        return 1;
    };
    ledger->m_btnPrint->click();
    ledger->m_btnPreview->click();
    ASSERT_EQ(2u, runner.prints.size());
    for (size_t i = 0; i < 2; ++i) {
        const NotePrintRequest& request = runner.prints[i].request;
        EXPECT_EQ(i == 0 ? 2 : 4, request.m_nAction);
        EXPECT_EQ(3, request.m_nEntryCount); // the opening row and two movements
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ("CostListItem.ndf", Text(request.m_strNoteFile));
        EXPECT_EQ("库存统计明细", Text(request.m_strNoteType));
        EXPECT_EQ("库存统计明细打印", Text(request.m_strCaption));
    }
    EXPECT_EQ("苹果", staged[0]);
    EXPECT_EQ("2024-03-01", staged[1]);

    // A product without any ledger row: nothing to print, for print and preview alike, and
    // no trace of the product shown before.
    m_dialog->m_db.execDML(u"delete from Stocks where ProductName='梨'");
    ledger->LoadLedger(m_pear, u"2024-03-01", u"2024-03-31", u"全部类别", u"", 0, 0);
    EXPECT_EQ("库存统计报告", Title(ledger->m_btnTitle));
    EXPECT_EQ("", Text(ledger->m_strProductName));
    EXPECT_EQ("合计||||0.00||0.00|0.00||0.00|0.00||0.00", Cells(ledger->m_pGrid, 1, 1, 12)[0]);
    CScriptedMsgBox box;
    ledger->m_btnPrint->click();
    ledger->m_btnPreview->click();
    EXPECT_EQ(2u, runner.prints.size());
    ASSERT_EQ(2u, box.Calls().size());
    EXPECT_EQ("没有打印内容！", Text(box.Calls()[0].text));
    EXPECT_EQ("没有打印内容！", Text(box.Calls()[1].text));
}

} // namespace
