// The profit report over bills posted by the posting services: partner and product
// summaries with their totals and rates, the ledger's groups, "***" without right 0100, the
// print staging (category, copies, rates), clicks, the view switch, rights, screenshots.

#include "ProfitRptTestSupport.h"

#include "CppSQLite3.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "ProfitRptDlg.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SpreadGrid.h"
#include "UtilUiHooks.h"
#include "WindowMessage.h"

#include <QTest>

#include <set>

namespace {

TEST_F(ProfitRptTest, SummariesByPartnerAndByProductWithTotalsAndRates) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("利润统计报告", Title(page->m_btnTitle));
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    Run(page);
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from Stocks where IsCale2<>1"));
    // Partners by name; the unnamed sale stands first, its rate computed like the others.
    EXPECT_EQ(
        (std::vector<std::string>{"合计||24.00|21.00|3.00||", "1||10.00|4.00|6.00|60.00|",
                                  "2|张三|8.00|5.00|3.00|37.50|", "3|李四|6.00|8.00|-2.00|-33.33|",
                                  "4|王五|0.00|4.00|-4.00|0.00|"}),
        Used(page->m_pGrid, 6));
    EXPECT_EQ(255u, Fore(page->m_pGrid, 5, 4));
    EXPECT_NE(255u, Fore(page->m_pGrid, 5, 5)); // rate 0 where nothing was earned
    EXPECT_TRUE(page->m_btnPrint->isEnabled());

    ChooseView(page, "按货品");
    EXPECT_TRUE(page->m_editType->isEnabled());
    EXPECT_EQ((std::vector<std::string>{"合计||||5.00|24.00|21.00|3.00||",
                                        "1|B01|梨|个|4.00|16.00|16.00|0.00|0.00|",
                                        "2|A01|苹果|个|1.00|8.00|5.00|3.00|37.50|"}),
              Used(page->m_pGrid, 9));
}

TEST_F(ProfitRptTest, LedgerGroupsWithHeadersLinesSubtotalsAndGrandTotal) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Run(page);
    page->m_btnLedger->click();
    Flush();
    EXPECT_EQ("汇总帐(&V)", Title(page->m_btnLedger));
    EXPECT_TRUE(page->m_btnReturn->isVisible());
    EXPECT_FALSE(page->m_btnLedger->isVisible());
    EXPECT_EQ("全部往来单位", page->m_editSearch->text().toStdString());
    const std::vector<std::string> rows = Used(page->m_pGrid, 10);
    ASSERT_GE(rows.size(), 13u);
    EXPECT_EQ("合计|||||5.00||24.00|21.00|3.00|", rows[0]);
    EXPECT_EQ("1|往来单位名称：[]|||||||||", rows[1]);
    EXPECT_EQ("3|小计||||1.00||10.00|4.00|6.00|", rows[3]);
    EXPECT_EQ("4|往来单位名称：[张三]|||||||||", rows[4]);
    EXPECT_EQ("7|小计||||1.00||8.00|5.00|3.00|", rows[7]);
    EXPECT_NE(std::string::npos, rows[6].find("-8.00"));     // the return lowers its group
    EXPECT_EQ(255u, Fore(page->m_pGrid, 10, 10)) << rows[9]; // 李四's loss

    // Back to the summary: the filter is all partners again.
    page->m_btnReturn->click();
    Flush();
    EXPECT_EQ(1, page->m_nLedgerMode);
    EXPECT_EQ("明细账(&V)", Title(page->m_btnLedger));
    EXPECT_TRUE(page->m_btnLedger->isVisible());
    EXPECT_FALSE(page->m_btnReturn->isVisible());
}

TEST_F(ProfitRptTest, WithoutRight0100FiguresReadStars) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith({u"0900", u"0901", u"0902", u"0903"}));
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Run(page);
    EXPECT_EQ("合计||24.00|***|***||", Used(page->m_pGrid, 6)[0]);
    EXPECT_EQ("2|张三|8.00|***|***|***|", Used(page->m_pGrid, 6)[2]);
    page->m_btnLedger->click();
    Flush();
    const std::vector<std::string> rows = Used(page->m_pGrid, 10);
    EXPECT_EQ("合计|||||5.00||24.00|***|***|", rows[0]);
    EXPECT_EQ("3|小计||||1.00||10.00|***|***|", rows[3]);
    EXPECT_NE(std::string::npos, rows[2].find("|10.00|***|***|***"));
}

// The printouts hide what the grid hides: cost, profit and rate are staged as "***" in the
// summary and the ledger of both views; sales amounts and quantities are staged as numbers.
TEST_F(ProfitRptTest, WithoutRight0100ThePrintoutsHideCostProfitAndRate) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith({u"0900", u"0901", u"0902", u"0903"}));
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Run(page);
    CRecordingDialogRunner runner;
    std::vector<std::pair<std::set<std::string>, std::set<std::string>>> jobs;
    runner.onPrint = [&](CPageContext& context, NotePrintRequest&) {
        std::set<std::string> hidden;
        std::set<std::string> shown;
        for (CppSQLite3Query q = context.m_db.execQuery(
                 u"select KeyWordName, KeyWordValue from SysPrintData");
             !q.eof(); q.nextRow()) {
            const std::string name = CString(q.getStringField(0)).ToUtf8();
            (CString(q.getStringField(1)) == u"***" ? hidden : shown).insert(name);
        }
        jobs.emplace_back(hidden, shown);
        return 1;
    };
    page->m_btnPrint->click(); // partners, summary
    page->m_btnLedger->click();
    Flush();
    page->m_btnPrint->click(); // partners, ledger
    ChooseView(page, "按货品");
    Flush();
    page->m_btnPrint->click(); // products, ledger
    page->m_btnReturn->click();
    Flush();
    page->m_btnPrint->click(); // products, summary
    ASSERT_EQ(4u, jobs.size());
    const std::set<std::string> secret = {"CostAmount", "Profit", "ProfitRate",
                                          "SumCostAmount", "SumProfit"};
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(jobs[i].first.empty());
        for (const std::string& name : jobs[i].first) {
            EXPECT_EQ(1u, secret.count(name)) << name;
        }
        for (const std::string& name : secret) {
            EXPECT_EQ(0u, jobs[i].second.count(name)) << name;
        }
        EXPECT_EQ(1u, jobs[i].second.count("SaleAmount"));
    }
}

TEST_F(ProfitRptTest, PrintStagesWhatTheViewShowsWithRatesAndFullCopies) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Run(page);
    CRecordingDialogRunner runner;
    std::vector<std::string> rates;
    std::vector<int> perRecord;
    runner.onPrint = [&](CPageContext& context, NotePrintRequest& request) {
        CppSQLite3Query query = context.m_db.execQuery(
            u"select group_concat(KeyWordValue, ',') from (select KeyWordValue from "
            u"SysPrintData where KeyWordName='ProfitRate' and RecordNo=1 order by EntryNo)");
        rates.push_back(CString(query.getStringField(0)).ToUtf8());
        query.finalize();
        perRecord.clear();
        for (int record = 1; record <= request.m_nCopies; ++record) {
            // The first record's row numbers stand in record 0.
            perRecord.push_back(context.m_db.execScalar(
                record == 1 ? u"select count(*) from SysPrintData where RecordNo in (0, ?) and "
                              u"EntryNo>0"
                            : u"select count(*) from SysPrintData where RecordNo=? and EntryNo>0",
                record));
        }
        request.m_nCopies = 2; // the user asks for two copies next time
        return 1;
    };
    page->m_btnPrint->click();
    ASSERT_EQ(1u, runner.prints.size());
    EXPECT_EQ("客户利润报告", Text(runner.prints[0].request.m_strNoteType));
    EXPECT_EQ("CustProfitBill.ndf", Text(runner.prints[0].request.m_strNoteFile));
    EXPECT_EQ(4, runner.prints[0].request.m_nEntryCount);
    EXPECT_EQ("60.00%,37.50%,-33.33%,0.00%", rates[0]);
    EXPECT_EQ(2, page->m_nPrintSetting);

    // Two copies: each record holds every entry.
    page->m_btnPreview->click();
    ASSERT_EQ(2u, runner.prints.size());
    EXPECT_EQ(2, runner.prints[1].request.m_nCopies);
    ASSERT_EQ(2u, perRecord.size());
    EXPECT_GT(perRecord[0], 0);
    EXPECT_EQ(perRecord[0], perRecord[1]);

    // The product view with a category: the printout lists what the screen lists.
    ChooseView(page, "按货品");
    page->m_editType->setText(QStringLiteral("水果"));
    Flush();
    EXPECT_EQ(1u, Used(page->m_pGrid, 9).size() - 1);
    page->m_btnPrint->click();
    ASSERT_EQ(3u, runner.prints.size());
    EXPECT_EQ("货品利润报告", Text(runner.prints[2].request.m_strNoteType));
    EXPECT_EQ(1, runner.prints[2].request.m_nEntryCount);
    EXPECT_EQ("37.50%", rates[2]);
    // ...and so does the ledger of that view.
    page->m_btnLedger->click();
    Flush();
    page->m_btnPrint->click();
    ASSERT_EQ(4u, runner.prints.size());
    EXPECT_EQ("货品利润明细", Text(runner.prints[3].request.m_strNoteType));
    EXPECT_EQ(2, runner.prints[3].request.m_nEntryCount);
}

TEST_F(ProfitRptTest, ClicksViewSwitchAndTheChart) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // A double-click before any run runs the statistics.
    SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
    page->OnGridDblClk(3);
    EXPECT_TRUE(page->m_bHasData);
    EXPECT_EQ(1, page->m_nLedgerMode);
    // A click on a partner row takes its name; on the total row all partners.
    page->OnGridClick(3);
    EXPECT_EQ("张三", Text(page->m_strNameFilter));
    page->OnGridClick(1);
    page->OnGridClick(1);
    page->m_pGrid->SetActiveCell(1, 1);
    page->OnGridClick(1);
    EXPECT_EQ("全部往来单位", Text(page->m_strNameFilter));

    // The view edit taking the focus resets the category chosen in the product view.
    ChooseView(page, "按货品");
    page->m_editType->setText(QStringLiteral("水果"));
    ChooseView(page, "按往来单位");
    EXPECT_EQ("水果", page->m_editType->text().toStdString());
    page->m_editView->setFocus();
    Flush();
    EXPECT_EQ("全部类别", page->m_editType->text().toStdString());
    page->HidePopups();

    // Chart mode: the profitable partners, largest first; output off.
    page->m_btnChartMode->click();
    Flush();
    EXPECT_TRUE(page->m_chart->isVisible());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_EQ("客户利润统计图", Text(page->m_chart->GetTitleText()));
    SaveShot(page, "profit_summary_chart.png");
    page->m_btnListMode->click();
    Flush();
    EXPECT_FALSE(page->m_chart->isVisible());
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
    page->m_btnLedger->click();
    Flush();
    SaveShot(page, "profit_ledger.png");
}

// Failing queries and a costing that cannot run are told; the export proposes the view's
// report name.
TEST_F(ProfitRptTest, FailuresAreToldAndTheExportIsNamedByTheView) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    std::vector<std::string> proposed;
    SaveFileDialogHook previous = SetSaveFileDialogHook([&](const SaveFileRequest& request) {
        proposed.push_back(request.proposedName.ToUtf8());
        return CString();
    });
    {
        // A costing that cannot write: told as on the stock pages, the run still shows.
        m_dialog->m_db.execDML(u"create trigger refuse before update on Stocks begin "
                               u"select raise(abort, 'disk refused'); end;");
        CScriptedMsgBox box;
        Run(page);
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("库存成本核算失败！", Text(box.Calls()[0].text));
        m_dialog->m_db.execDML(u"drop trigger refuse");
    }
    Run(page);
    page->m_btnExport->click();
    ChooseView(page, "按货品");
    page->m_btnExport->click();
    ASSERT_EQ(2u, proposed.size());
    EXPECT_EQ(0u, proposed[0].rfind("客户利润报告_", 0)) << proposed[0];
    EXPECT_EQ(0u, proposed[1].rfind("货品利润报告_", 0)) << proposed[1];
    SetSaveFileDialogHook(std::move(previous));

    // The summary query fails: the frame tells it and the grid stays empty.
    m_dialog->m_db.execDML(u"alter table Stocks rename to Away");
    {
        CScriptedMsgBox box;
        page->m_btnStat->click();
        Flush();
        ASSERT_GE(box.Calls().size(), 1u);
        EXPECT_NE(std::string::npos, Text(box.Calls().back().text).find("统计失败"));
        EXPECT_FALSE(page->m_btnPrint->isEnabled());
        EXPECT_EQ("", page->m_pGrid->GetText(2, 2).toStdString());
    }
    m_dialog->m_db.execDML(u"alter table Away rename to Stocks");
    // The ledger query fails: its own message goes through the program's message box, as
    // the program wires the business logic's box at start.
    InstallMsgBoxAsPlatformMessageBox();
    m_dialog->m_db.execDML(u"alter table SaleBills rename to Away");
    {
        CScriptedMsgBox box;
        page->m_btnLedger->click();
        Flush();
        ASSERT_GE(box.Calls().size(), 1u);
        EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("SaleBills"));
        EXPECT_FALSE(page->m_btnPrint->isEnabled());
    }
    m_dialog->m_db.execDML(u"alter table Away rename to SaleBills");
}

class ProfitRightsTest : public ProfitRptTest,
                         public testing::WithParamInterface<std::vector<const char16_t*>> {};

TEST_P(ProfitRightsTest, ButtonsFollowTheirRightsThroughResizesAndModes) {
    const std::vector<const char16_t*>& rights = GetParam();
    auto has = [&](const char16_t* code) {
        return std::find_if(rights.begin(), rights.end(),
                            [&](const char16_t* r) { return CString(r) == code; }) != rights.end();
    };
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildShop();
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith(rights));
    CProfitRptDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Run(page);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(has(u"0902"), !page->m_btnExport->isHidden());
        EXPECT_EQ(has(u"0903"), !page->m_btnPrint->isHidden());
        EXPECT_EQ(has(u"0903"), !page->m_btnPreview->isHidden());
        if (!has(u"0901")) {
            EXPECT_TRUE(page->m_btnLedger->isHidden());
        }
    };
    check("run");
    m_dialog->resize(900, 600);
    Flush();
    check("resize");
    page->m_btnChartMode->click();
    page->m_btnListMode->click();
    check("modes");
    page->OnGridDblClk(2);
    EXPECT_EQ(has(u"0901") ? 2 : 1, page->m_nLedgerMode);
    check("double-click");
    m_dialog->resize(1200, 800);
    Flush();
    check("second resize");
}

INSTANTIATE_TEST_SUITE_P(Rights, ProfitRightsTest,
                         testing::Values(std::vector<const char16_t*>{u"0900", u"0901"},
                                         std::vector<const char16_t*>{u"0900", u"0902"},
                                         std::vector<const char16_t*>{u"0900", u"0903"}));

} // namespace
