// The summary page of the sales and purchase statistics over posted bills: its rows, 合计
// and 折扣, tags, drill-down, partner filter, print staging, export titles, the purchase
// amounts without right 0100, the date pickers' bounds and a failing query.

#include "ReportsTestSupport.h"

#include "CppSQLite3.h"
#include "ExcelSheet.h"
#include "PPToolTip.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QTest>

namespace {

// Runs the summary page of the sales and purchase statistics over posted bills and follows its
// results into the detail, the print request and the exported workbook. Most tests log in, post
// the March bills, open the page with OpenSummary and call RunMarch, because tags, totals and the
// enabled buttons come from a run. The container kept by OpenSummary gives access to the detail
// page. Hooks installed in SetUp replace the save dialog and the opening of the exported file,
// while recorders on the stack catch balloons, message boxes and print requests; they must exist
// before the action they observe.
class BillRptTotalTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Returns what m_savePath holds at the time of the call, so a test can set the path long
        // after SetUp. The hook captures this fixture and must therefore not outlive it.
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_proposed.push_back(request.proposedName);
            return m_savePath;
        });
        // Reports success without starting a program for the exported file.
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    }
    void TearDown() override {
        // The hooks go back before the base class tears down, so nothing can call into a fixture
        // that is half gone.
        SetSaveFileDialogHook(std::move(m_previousSave));
        SetShellOpenHook(std::move(m_previousOpen));
        ReportsTest::TearDown();
    }

    // Null when the container does not open; callers assert on the result before they use
    // m_container.
    CBillRptTotalDlg* OpenSummary(const CString& name) {
        m_container = OpenStatistics(name);
        return m_container != nullptr ? m_container->Summary() : nullptr;
    }

    // Sends the click to the child widget that really lies under the middle of the cell, with the
    // point mapped to that child, since Qt delivers mouse events to the innermost widget. The cell
    // is scrolled into view first, as a cell out of view has no child to hit. A failed assertion
    // leaves just this helper; the test goes on.
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }

    // Double-clicks the cell as the user does.
    static void DoubleClickCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        const QPoint at = target->mapFrom(grid, cell.center());
        // A user's double click reaches the widget as a complete click followed by the
        // double-click event, so both are sent to the same point.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Reads a staged value that belongs to the report as a whole, such as the shop, the filter or
    // a total; these are stored under EntryNo -1.
    CString Staged(const char16_t* key) {
        return m_dialog->m_db.execScalarStr(
            u"select KeyWordValue from SysPrintData where KeyWordName=? and EntryNo=-1",
            CString(key));
    }

    // Does its own logins, so a test calls it instead of LogIn. The flag shown must agree with the
    // rights passed, because it picks the expected values.
    void CheckPurchasePages(const std::vector<const char16_t*>& rights, bool shown);

    // Set by OpenSummary and null until then.
    CBillRptContainerDlg* m_container = nullptr;
    // Names proposed to the save dialog, in the order of the exports.
    std::vector<CString> m_proposed;
    CString m_savePath;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

TEST_F(BillRptTotalTest, SalesSummaryHasProductRowsTotalAndDiscount) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    PostMarchBills(u"销售");
    // Created before the page opens, so that no balloon is missed.
    CTipRecorder tips;
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("销售统计报告", Title(page->m_btnTitle));
    // Before the first run a resize asks for it at the statistics button.
    page->resize(page->width(), page->height() + 1);
    ASSERT_FALSE(tips.Tips().empty());
    EXPECT_EQ("请点击统计报表！\r\n", Text(tips.Tips().back().text));
    EXPECT_EQ(page->m_btnStat->mapToGlobal(QPoint(10, 10)), tips.Tips().back().point);
    EXPECT_EQ(5000, page->RunTip()->AutoHideTime());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnExpand->isEnabled());
    RunMarch(page);

    CSpreadGrid* grid = page->m_pGrid;
    // Product amounts are line sums before discount; 合计 is after bill discounts, and 折扣
    // holds the difference. The April bill stays out.
    EXPECT_EQ((std::vector<std::string>{"合计|||4.00|167.00|", "1|梨|个|1.00|30.00|",
                                        "2|苹果|个|3.00|150.00|", "3|折扣|||-13.00|"}),
              Rows(grid, 1, 4));
    // Counts products, without the 合计 and 折扣 rows. The discount row is thus 1 + 2 + 1 = 4.
    EXPECT_EQ(2, page->m_lRowCount);
    EXPECT_EQ(4, page->m_nDiscountRow);
    // A tag has the five parts of the key that the detail takes: partner, product, unit, first and
    // last day. Double-clicking the row opens the detail from it.
    EXPECT_EQ("|梨|个|2024-03-01|2024-03-31", Tag(grid, 2));
    EXPECT_EQ("|苹果|个|2024-03-01|2024-03-31", Tag(grid, 3));
    // The 合计 row leaves the product empty, which stands for all products; the 折扣 row has no key at
    // all.
    EXPECT_EQ("||个|2024-03-01|2024-03-31", Tag(grid, 1));
    EXPECT_EQ("", Tag(grid, 4));
    // Column 5 holds the 明细 button in product rows. The 折扣 row has nothing to expand and gets
    // none.
    EXPECT_EQ(CSpreadCellType::Kind::Button, grid->GetCellType(5, 2).GetKind());
    EXPECT_NE(CSpreadCellType::Kind::Button, grid->GetCellType(5, 4).GetKind());
    for (QWidget* button : std::initializer_list<QWidget*>{page->m_btnPrint, page->m_btnPreview,
                                                           page->m_btnExport, page->m_btnExpand}) {
        EXPECT_TRUE(button->isEnabled());
    }
    COLORREF back = 0;
    COLORREF fore = 0;
    // A COLORREF keeps red in its lowest byte, so 0xA50000 is a dark blue; the background is a
    // light grey.
    grid->GetColor(4, 4, &back, &fore);
    EXPECT_EQ(0xF0F0F0u, back);
    EXPECT_EQ(0xA50000u, fore);
    SaveShot(m_container, "bill_rpt_total_sales.png");
    // After a run the same kind of resize must stay silent, so the earlier balloons are dropped
    // first.
    tips.Clear();
    page->resize(page->width(), page->height() - 1);
    EXPECT_TRUE(tips.Tips().empty());

    // A period without bills: only headers, buttons off.
    SetPeriod(page, QDate(2024, 5, 1), QDate(2024, 5, 31));
    page->m_btnStat->click();
    // The rows of March are gone and the 合计 row shows no zeros, just its caption.
    EXPECT_EQ((std::vector<std::string>{"合计|||||", "1|||||"}), Rows(grid, 1, 2));
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnExpand->isEnabled());
}

TEST_F(BillRptTotalTest, ProductCodesAddTheirColumn) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    // Set before the page opens, so that the page is built with the code column.
    m_dialog->m_bProdCode = TRUE;
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    const std::vector<std::string> rows = Rows(page->m_pGrid, 1, 4);
    ASSERT_EQ(4u, rows.size());
    // One more separator than without codes: the new column comes before the product name and
    // shifts the amounts to the right.
    EXPECT_EQ("合计||||4.00|167.00|", rows[0]);
    // Compared from the separator behind the code onwards, so the test does not depend on the code
    // itself.
    EXPECT_NE(std::string::npos, rows[2].find("|苹果|个|3.00|150.00|")) << rows[2];
    EXPECT_EQ("3|折扣||||-13.00|", rows[3]);
    EXPECT_EQ("货品代码", page->m_pGrid->GetText(1, 0).toStdString());
}

TEST_F(BillRptTotalTest, DrillDownOpensTheDetailOfOneProductOrOfAll) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    CBillRptDetailDlg* detail = m_container->Detail();

    // Row 3 is 苹果, because 合计 takes row 1 and 梨 row 2.
    DoubleClickCell(page->m_pGrid, 1, 3);
    ASSERT_TRUE(detail->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ("销售统计报告>>客户：“全部客户”按[苹果]展开明细表", Title(detail->m_btnTitle));
    EXPECT_EQ((std::vector<std::string>{
                  "1|2024-03-05|XSDT0001|张三|苹果|个|2.00|50.00|100.00|-10.00|90.00",
                  "2|2024-03-10|XSDT0002|李四|苹果|个|1.00|50.00|50.00|0.00|50.00",
                  "3|小计|||||3.00||150.00|-10.00|140.00", "4||||||||||"}),
              Rows(detail->m_pGrid, 1, 4));
    // The detail shows the period of the run but does not let the user change it.
    EXPECT_EQ(QDate(2024, 3, 1), detail->m_dtpFrom->date());
    EXPECT_EQ(QDate(2024, 3, 31), detail->m_dtpTo->date());
    EXPECT_FALSE(detail->m_dtpFrom->isEnabled());

    detail->m_btnReturn->click();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(detail->isVisible());

    // The 合计 row opens all products, each under its heading with its 小计.
    DoubleClickCell(page->m_pGrid, 1, 1);
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ("销售统计报告>>客户：“全部客户”按[全部货品]展开明细表", Title(detail->m_btnTitle));
    // Seven rows: heading, one line and 小计 for 梨, then heading, two lines and 小计 for 苹果.
    const std::vector<std::string> all = Rows(detail->m_pGrid, 1, 7);
    EXPECT_EQ("1|梨|||||||||", all[0]);
    EXPECT_EQ("2|2024-03-05|XSDT0001|张三|梨|个|1.00|30.00|30.00|-3.00|27.00", all[1]);
    EXPECT_EQ("3|小计|||||1.00||30.00|-3.00|27.00", all[2]);
    EXPECT_EQ("4|苹果|||||||||", all[3]);
    EXPECT_EQ("7|小计|||||3.00||150.00|-10.00|140.00", all[6]);
    SaveShot(m_container, "bill_rpt_detail_sales.png");
    detail->m_btnReturn->click();

    // The 折扣 row and an empty row carry no product: a balloon says so, nothing opens.
    CTipRecorder tips;
    // Row 4 is 折扣; row 6 lies below the filled rows.
    for (int row : {4, 6}) {
        SCOPED_TRACE(row);
        DoubleClickCell(page->m_pGrid, 1, row);
        EXPECT_TRUE(page->isVisible());
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ("请选择一个货品！", Text(tips.Tips().back().text));
    }

    // The row's 明细 button and 展开明细(&R).
    ClickCell(page->m_pGrid, 5, 2);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ("销售统计报告>>客户：“全部客户”按[梨]展开明细表", Title(detail->m_btnTitle));
    detail->m_btnReturn->click();
    page->m_btnExpand->click();
    // 展开明细 passes neither product nor unit, whereas the tag of the 合计 row still names the unit 个.
    EXPECT_EQ("||", Text(detail->m_strProduct + u"|" + detail->m_strUnit + u"|"));
    EXPECT_EQ("2024-03-01|2024-03-31", Text(detail->m_strFrom + u"|" + detail->m_strTo));
}

TEST_F(BillRptTotalTest, PartOfAPartnerNameGivesTheSameLinesInSummaryAndDetail) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostMarchBills(u"销售");
    // The second name contains the first, so a filter for 张 has to find two customers. The bill
    // adds 4 x 50 = 200 without a discount.
    PostBill(u"销售", u"1", u"2024-03-12", {{u"苹果", 4, 50}}, u"100", u"张三丰");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    page->m_editPartner->setText(QStringLiteral("张"));
    RunMarch(page);
    // 李四's line drops out: the quantity is 1 + 2 + 4 = 7 and the amount 30 + 100 + 200 - 13 = 317.
    EXPECT_EQ((std::vector<std::string>{"合计|||7.00|317.00|", "1|梨|个|1.00|30.00|",
                                        "2|苹果|个|6.00|300.00|", "3|折扣|||-13.00|"}),
              Rows(page->m_pGrid, 1, 4));
    // The tag carries the text as typed and not a customer's full name, so the detail matches the
    // same customers as the summary.
    EXPECT_EQ("张|苹果|个|2024-03-01|2024-03-31", Tag(page->m_pGrid, 3));

    page->m_btnExpand->click();
    CBillRptDetailDlg* detail = m_container->Detail();
    EXPECT_EQ("销售统计报告>>客户：“张”按[全部货品]展开明细表", Title(detail->m_btnTitle));
    const std::vector<std::string> lines = Rows(detail->m_pGrid, 1, 8);
    EXPECT_EQ("3|小计|||||1.00||30.00|-3.00|27.00", lines[2]);
    EXPECT_EQ("5|2024-03-05|XSDT0001|张三|苹果|个|2.00|50.00|100.00|-10.00|90.00", lines[4]);
    EXPECT_EQ("6|2024-03-12|XSDT0004|张三丰|苹果|个|4.00|50.00|200.00|0.00|200.00", lines[5]);
    EXPECT_EQ("7|小计|||||6.00||300.00|-10.00|290.00", lines[6]);
    // Counts the bill lines, one of 梨 and two of 苹果, and leaves out the headings and 小计 rows.
    EXPECT_EQ(3, detail->m_lRowCount);

    // "全部客户" and the hint text count as all customers.
    for (const char* all : {"全部客户", "全部"}) {
        SCOPED_TRACE(all);
        detail->m_btnReturn->click();
        page->m_editPartner->setText(QString::fromUtf8(all));
        page->m_btnStat->click();
        // 李四's line is back: 7 + 1 = 8 and 317 + 50 = 367.
        EXPECT_EQ("合计|||8.00|367.00|", Rows(page->m_pGrid, 1, 1)[0]);
        EXPECT_EQ("", Text(page->m_strPartner));
    }
}

TEST_F(BillRptTotalTest, PrintAndPreviewStageTheSummaryForTheDialog) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    // Gives the shop a known name, which is expected below under the key StoreName. The key
    // CompanyName holds the partner filter instead.
    m_dialog->m_db.execDML(u"update SystemInfo set CompanyName='好运商店'");
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);

    CRecordingDialogRunner runner;
    std::vector<std::string> totals;
    // Reads the staged rows at the moment the print dialog would open, which is when it needs
    // them.
    runner.onPrint = [&](CPageContext&, NotePrintRequest&) {
        for (const char16_t* key : {u"CompanyName", u"BeginDate", u"TotalCount", u"TotalAmount",
                                    u"TotalDisAmount", u"TotalRalAmount", u"StoreName"}) {
            totals.push_back(Text(Staged(key)));
        }
        return 1;
    };
    page->m_btnPrint->click();
    page->m_btnPreview->click();
    ASSERT_EQ(2u, runner.prints.size());
    for (size_t i = 0; i < 2; ++i) {
        const NotePrintRequest& request = runner.prints[i].request;
        // The action tells the two buttons apart: 2 prints, 4 previews.
        EXPECT_EQ(i == 0 ? 2 : 4, request.m_nAction);
        EXPECT_EQ(3, request.m_nEntryCount); // two products and one
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ("SaleBillRpt.ndf", Text(request.m_strNoteFile));
        EXPECT_EQ("销售统计报告", Text(request.m_strNoteType));
        EXPECT_EQ("销售统计报告打印", Text(request.m_strCaption));
        // Shop 3, filter 3, per product 6, totals 4.
        EXPECT_EQ(22, runner.prints[i].stagedRows);
    }
    // The amounts are staged as text with eight decimals: 30 + 150 = 180 before discount, less 13
    // gives 167. Both runs append seven values to the list, and the first seven are compared.
    EXPECT_EQ((std::vector<std::string>{"全部", "2024-03-01", "4.00000000", "180.00000000",
                                        "-13.00000000", "167.00000000", "好运商店"}),
              std::vector<std::string>(totals.begin(), totals.begin() + 7));

    // A staging that fails shows it and opens no dialog.
    m_dialog->m_db.execDML(u"create trigger refuse before insert on SysPrintData begin "
                           u"select raise(abort, 'disk refused'); end;");
    CScriptedMsgBox box;
    page->m_btnPrint->click();
    // Still the two requests from before: the refused insert ended the printing ahead of the
    // dialog.
    EXPECT_EQ(2u, runner.prints.size());
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("打印数据准备失败！", Text(box.Calls()[0].text));
}

TEST_F(BillRptTotalTest, ExportTitlesTakeTheFilterOfTheLastRun) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    page->m_editPartner->setText(QStringLiteral("李四")); // typed after the run
    // Without a new run the typed name must reach neither the titles nor the detail, because the
    // rows on screen still cover all customers. The second round clicks the statistics button
    // first and then carries the name.
    page->m_btnExport->click();
    page->m_btnExpand->click();
    m_container->Detail()->m_btnExport->click();
    m_container->Detail()->m_btnReturn->click();
    page->m_btnStat->click();
    page->m_btnExport->click();
    page->m_btnExpand->click();
    m_container->Detail()->m_btnExport->click();
    const std::vector<std::string> prefixes = {"销售统计报告-2024-03-01至2024-03-31_",
                                               "销售统计报告明细-2024-03-01至2024-03-31_",
                                               "销售统计报告-李四-2024-03-01至2024-03-31_",
                                               "销售统计报告明细-李四-2024-03-01至2024-03-31_"};
    // Four exports, summary and detail in each round. The assertion also guards the indexing
    // below.
    ASSERT_EQ(prefixes.size(), m_proposed.size());
    for (size_t i = 0; i < prefixes.size(); ++i) {
        SCOPED_TRACE(prefixes[i]);
        // Finding the prefix at position 0 means that the name starts with it; what follows the
        // underscore is left open.
        EXPECT_EQ(0u, Text(m_proposed[i]).rfind(prefixes[i], 0)) << Text(m_proposed[i]);
        EXPECT_TRUE(Text(m_proposed[i]).find(".xlsx") != std::string::npos);
    }
}

// The purchase pages over the mirror fixture: amounts shown with right 0100; without it
// "***" on screen and in the export, and no printing.
void BillRptTotalTest::CheckPurchasePages(const std::vector<const char16_t*>& rights, bool shown) {
    ASSERT_TRUE(LogIn());
    PostMarchBills(u"进货");
    // The bills are posted under the first login. The dialog is dropped before the clerk logs in,
    // so that the pages opened below work with the clerk's rights.
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith(rights));
    m_dialog->show();
    CBillRptTotalDlg* page = OpenSummary(u"进货统计报告");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("进货统计报告", Title(page->m_btnTitle));
    EXPECT_EQ("全部供应商", Text(page->m_editPartner->GetHintText()));
    RunMarch(page);
    // Quantities stay readable without the right; the amounts are masked, including those of 合计
    // and 折扣.
    const std::vector<std::string> expected =
        shown ? std::vector<std::string>{"合计|||4.00|167.00|", "1|梨|个|1.00|30.00|",
                                         "2|苹果|个|3.00|150.00|", "3|折扣|||-13.00|"}
              : std::vector<std::string>{"合计|||4.00|***|", "1|梨|个|1.00|***|",
                                         "2|苹果|个|3.00|***|", "3|折扣|||***|"};
    EXPECT_EQ(expected, Rows(page->m_pGrid, 1, 4));
    EXPECT_EQ(shown, !page->m_btnPrint->isHidden());
    EXPECT_EQ(shown, !page->m_btnPreview->isHidden());

    CRecordingDialogRunner runner;
    // Called directly because the buttons are hidden without the right: the method itself has to
    // refuse as well.
    page->PrintReport(2);
    ASSERT_EQ(shown ? 1u : 0u, runner.prints.size());
    if (shown) {
        EXPECT_EQ("PurBillRpt.ndf", Text(runner.prints[0].request.m_strNoteFile));
        EXPECT_EQ("进货统计报告", Text(runner.prints[0].request.m_strNoteType));
        EXPECT_EQ("进货统计报告打印", Text(runner.prints[0].request.m_strCaption));
    }

    // The export writes what the grid shows.
    m_savePath = CString(m_folder.file("purchases.xlsx").c_str());
    page->m_btnExport->click();
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(m_savePath)) << Text(sheet.GetLastError());
    int stars = 0;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            stars += sheet.GetCell(row, col).text == u"***" ? 1 : 0;
        }
    }
    // One masked amount in each of the rows 合计, 梨, 苹果 and 折扣.
    EXPECT_EQ(shown ? 0 : 4, stars);
    m_savePath.Empty();

    // The detail hides its prices and amounts the same way.
    page->m_btnExpand->click();
    CBillRptDetailDlg* detail = m_container->Detail();
    EXPECT_EQ("进货统计报告>>供应商：“全部供应商”按[全部货品]展开明细表",
              Title(detail->m_btnTitle));
    // Row 1 is the heading of 梨. A masked line hides price, amount, discount and net amount; its
    // 小计 hides three values, as it has no price.
    EXPECT_EQ(shown ? "2|2024-03-05|JHDT0001|张三|梨|个|1.00|30.00|30.00|-3.00|27.00"
                    : "2|2024-03-05|JHDT0001|张三|梨|个|1.00|***|***|***|***",
              Rows(detail->m_pGrid, 2, 2)[0]);
    EXPECT_EQ(shown ? "3|小计|||||1.00||30.00|-3.00|27.00" : "3|小计|||||1.00||***|***|***",
              Rows(detail->m_pGrid, 3, 3)[0]);
    EXPECT_EQ("供应商", detail->m_pGrid->GetText(3, 0).toStdString());
    EXPECT_EQ("折后应付金额", detail->m_pGrid->GetText(10, 0).toStdString());
    EXPECT_EQ(shown, !detail->m_btnPrint->isHidden());
    detail->PrintReport(4);
    // The recorder also holds the summary's request, so the detail's is the second one.
    ASSERT_EQ(shown ? 2u : 0u, runner.prints.size());
    if (shown) {
        EXPECT_EQ("进货统计报告明细", Text(runner.prints[1].request.m_strNoteType));
        EXPECT_EQ("进货统计报告明细打印", Text(runner.prints[1].request.m_strCaption));
        EXPECT_EQ("PurBillRptDetail.ndf", Text(runner.prints[1].request.m_strNoteFile));
        EXPECT_EQ(4, runner.prints[1].request.m_nEntryCount); // three lines and one
    }
}

TEST_F(BillRptTotalTest, PurchaseAmountsShowWithRight0100) {
    // Both tests grant 2500, so right 0100 is the one difference between them.
    CheckPurchasePages({u"2500", u"0100"}, true);
}

TEST_F(BillRptTotalTest, PurchaseAmountsAreHiddenWithoutRight0100) {
    CheckPurchasePages({u"2500"}, false);
}

// Dates a user picks: clamped to 2000-01-01 .. 2099-12-31, the other bound moves when they
// cross, the period reads "自定义", and nothing reruns.
TEST_F(BillRptTotalTest, DatePickerChangesAreClampedAndDoNotRerun) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("本月", page->m_editPeriod->text().toStdString());
    // The page starts with the current month up to today, not up to the month's last day.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(today, page->m_dtpTo->date());
    EXPECT_EQ(QDate(today.year(), today.month(), 1), page->m_dtpFrom->date());
    RunMarch(page);
    // The rows of the March run, which must stay unchanged through all the cases.
    const std::vector<std::string> before = Rows(page->m_pGrid, 1, 4);

    struct Case {
        const char* name;
        // Both pickers are put back to this period ahead of the case, so the cases do not build on
        // each other.
        QDate from, to; // before the change
        bool changeFrom;
        QDate picked;
        QDate expectedFrom, expectedTo;
    };
    const QDate march1(2024, 3, 1);
    const QDate march31(2024, 3, 31);
    // The clamp comes first, then the other bound follows. An end in 1999 becomes 2000-01-01,
    // which lies before March 1, so the start moves there too. A start in 1999 becomes the same
    // day but stays before the end, which keeps its value. At the top, 2101-03-01 goes back to
    // 2099-12-31 while 2100-06-01 is kept.
    const std::vector<Case> cases = {
        {"from in 1999", march1, march31, true, QDate(1999, 6, 1), QDate(2000, 1, 1), march31},
        {"to in 1999", march1, march31, false, QDate(1999, 6, 1), QDate(2000, 1, 1),
         QDate(2000, 1, 1)},
        {"to in 2101", march1, march31, false, QDate(2101, 3, 1), march1, QDate(2099, 12, 31)},
        {"from in 2101", march1, march31, true, QDate(2101, 3, 1), QDate(2099, 12, 31),
         QDate(2099, 12, 31)},
        {"2100 itself stays", march1, march31, false, QDate(2100, 6, 1), march1, QDate(2100, 6, 1)},
        {"from after to", march1, march31, true, QDate(2024, 5, 1), QDate(2024, 5, 1),
         QDate(2024, 5, 1)},
        {"to before from", march1, march31, false, QDate(2024, 2, 1), QDate(2024, 2, 1),
         QDate(2024, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPeriod(page, c.from, c.to);
        // Puts the caption back, so that 自定义 below can only come from the date picked next.
        page->m_editPeriod->setText(QStringLiteral("本月"));
        (c.changeFrom ? page->m_dtpFrom : page->m_dtpTo)->setDate(c.picked);
        EXPECT_EQ(c.expectedFrom, page->m_dtpFrom->date());
        EXPECT_EQ(c.expectedTo, page->m_dtpTo->date());
        EXPECT_EQ("自定义", page->m_editPeriod->text().toStdString());
        EXPECT_EQ(before, Rows(page->m_pGrid, 1, 4));
        // The filter of the last run is kept as well; it changes with a run and not with the
        // pickers.
        EXPECT_EQ("2024-03-01", Text(page->m_strFrom));
    }

    // A choice of the period pop-up sets both pickers itself: no "自定义" then.
    page->m_btnPeriod->click();
    // The pop-up is asserted first because the choice is applied through its pointer.
    ASSERT_NE(nullptr, page->m_pPeriod->Popup());
    ASSERT_TRUE(page->m_pPeriod->Popup()->isVisible());
    page->m_pPeriod->Popup()->ApplyChoice(u"本年", CTime(2026, 1, 1, 0, 0, 0),
                                          CTime(2026, 12, 27, 0, 0, 0));
    // Setting the pickers from the pop-up must not count as a user's change, or the caption would
    // read 自定义.
    EXPECT_EQ("本年", page->m_editPeriod->text().toStdString());
    EXPECT_EQ(QDate(2026, 1, 1), page->m_dtpFrom->date());
    EXPECT_EQ(QDate(2026, 12, 27), page->m_dtpTo->date());
}

// A database error of the query is told to the user and leaves an empty report.
TEST_F(BillRptTotalTest, AFailingQueryShowsItsErrorAndAnEmptyReport) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostMarchBills(u"销售");
    CBillRptTotalDlg* page = OpenSummary(u"销售统计报告");
    ASSERT_NE(nullptr, page);
    // A good run first, and the detail opened once, so that both pages hold old rows which the
    // failure has to clear.
    RunMarch(page);
    ASSERT_EQ("2|苹果|个|3.00|150.00|", Rows(page->m_pGrid, 3, 3)[0]);
    page->m_btnExpand->click();
    m_container->Detail()->m_btnReturn->click();

    // With the table renamed the next query fails, and SQLite's error text names the missing
    // table, which the message must pass on.
    m_dialog->m_db.execDML(u"alter table SaleBillItems rename to Away");
    CScriptedMsgBox box;
    page->m_btnStat->click();
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("统计失败"));
    EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("SaleBillItems"));
    // Nothing of the last good run may stay on screen, where it could be taken for the new result.
    EXPECT_EQ((std::vector<std::string>{"合计|||||", "1|||||", "2|||||"}),
              Rows(page->m_pGrid, 1, 3));
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnExpand->isEnabled());

    // The detail's query fails the same way.
    CBillRptDetailDlg* detail = m_container->Detail();
    CString key = u"|苹果|个|2024-03-01|2024-03-31";
    SendMessage(m_container, WM_RPT_SWITCHPAGE, 1, reinterpret_cast<LPARAM>(&key));
    // The recorder counts on from the summary's message, so two means that the detail showed one
    // of its own.
    EXPECT_EQ(2u, box.Calls().size());
    EXPECT_EQ("1||||||||||", Rows(detail->m_pGrid, 1, 1)[0]);
    EXPECT_EQ(0, detail->m_lRowCount);
}

} // namespace
