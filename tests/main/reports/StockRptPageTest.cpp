// The stock statistics report over products made by the product service and bills posted by
// the posting services: rows, the 合计 row and the chart against the moving average, the
// rounding of the totals and of the export, the zero filters, the category tree, the rights,
// the date pickers of both pages, print staging, failing queries and costings, screenshots.

#include "StockReportsTestSupport.h"

#include "CppSQLite3.h"
#include "DatePeriodDlg.h"
#include "ExcelSheet.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "ProdSelectDlg.h"
#include "ProdTypeTreeDlg.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinLabel.h"
#include "UtilUiHooks.h"
#include "XlsxReadBack.h"

#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace {

// Fixture for the report page on top of the shared report fixture. It answers the save dialog and
// the opening of files through hooks, so an export runs without a person at the screen, and it
// keeps the proposed names and the previous hooks. A test sets m_savePath before it starts an
// export and reads m_proposed after it.
class StockRptTest : public StockReportsTest {
protected:
    void SetUp() override {
        StockReportsTest::SetUp();
        // The lambda holds this, so it must not stay installed once the fixture is gone; TearDown
        // puts the previous hook back. The path is read when the dialog is asked for, not here, so
        // a test may set m_savePath at any time before the export.
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_proposed.push_back(request.proposedName);
            return m_savePath;
        });
        // A request to open a file is answered as done, so an export starts no other program on
        // the test machine.
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    }
    void TearDown() override {
        // Both hooks go back before the base teardown. Each saved hook is used once and can
        // therefore be moved out of its member.
        SetSaveFileDialogHook(std::move(m_previousSave));
        SetShellOpenHook(std::move(m_previousOpen));
        StockReportsTest::TearDown();
    }

    // Needs a successful LogIn first, since it uses m_dialog. The window is shown and sized before
    // the page opens, because visibility checks and clicks by position need a laid-out window, and
    // the shop is built before the page opens. Gives nullptr when the page does not open, so
    // callers assert on the result before they use it. No statistics are run yet.
    CStockRptDlg* OpenMarch() {
        m_dialog->show();
        m_dialog->resize(1100, 720);
        BuildMarchShop();
        if (OpenStock() == nullptr) {
            return nullptr;
        }
        Flush();
        return Report();
    }

    // Runs a whole login, shop and report for a clerk with the given rights. The argument ledger
    // tells whether a click on a product must open its ledger, output whether export, print and
    // preview must be offered on both pages.
    void CheckRights(const std::vector<const char16_t*>& rights, bool ledger, bool output);

    // The product names in grid order. Row 1 is the 合计 row, so reading starts at row 2; the grid
    // can end with numbered rows that hold no product, such as row 5 after the three products of
    // March, and these are skipped by their empty name.
    static std::vector<std::string> Names(CStockRptDlg* page) {
        std::vector<std::string> names;
        for (int row = 2; row <= page->m_pGrid->GetMaxRows(); ++row) {
            const std::string name = page->m_pGrid->GetText(2, row).toStdString();
            if (!name.empty()) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::vector<CString> m_proposed;
    CString m_savePath;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

// One page is taken from the empty state through the list, the bar chart, the pie chart and back
// to the list, so each step relies on the mode the one before it left. Print is off before the
// first run, on in the list and off again while the chart shows.
TEST_F(StockRptTest, RowsTotalsAndChartFollowTheMovingAverage) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("库存统计报告", Title(page->m_btnTitle));
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    RunMarch(page);
    // 苹果: 10 at 5, 20 in at 8 (average 7), 25 out at 7; the 合计 row above the products.
    EXPECT_EQ(
        (std::vector<std::string>{
            "合计||||16.00|262.00|21.00|290.00|25.00|175.00|12.00|377.00",
            "1|A01|苹果|个|10.00|50.00|20.00|160.00|25.00|175.00|5.00|35.00",
            "2|B01|梨|个|4.00|12.00|||||4.00|12.00",
            "3|C01|特级红富士苹果礼盒装|个|2.00|200.00|1.00|130.00|||3.00|330.00", "4|||||||||||"}),
        Cells(page->m_pGrid, 1, 5, 11));
    // Column 12 carries the product's id and column 13 the button that opens the ledger; both lie
    // beyond the twelve columns, 0 to 11, that the comparison above reads. Column 1 has no width
    // here, yet its codes are still in the cells, as A01 above shows.
    EXPECT_EQ(std::to_string(m_apple), page->m_pGrid->GetText(12, 2).toStdString());
    EXPECT_EQ(CSpreadCellType::Kind::Button, page->m_pGrid->GetCellType(13, 2).GetKind());
    EXPECT_EQ(0, page->m_pGrid->GetColWidth(1)); // the product-code switch is off
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
    EXPECT_TRUE(page->m_btnExport->isEnabled());
    SaveShot(page, "stock_report_list.png");

    // The chart: the largest closing amounts first, long names cut to six characters.
    page->m_btnChartMode->click();
    Flush();
    EXPECT_TRUE(page->m_chart->isVisible());
    EXPECT_FALSE(page->m_pGrid->isVisible());
    EXPECT_EQ("图形模式", page->m_lblMode->text().toStdString());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnChartMode->isEnabled());
    // Formats the points as "label=value" with two decimals, so one comparison covers the order,
    // the shortened names and the amounts. It reads the chart anew at each call.
    auto points = [&] {
        std::vector<std::string> shown;
        for (const CMSChart::DataPoint& point : page->m_chart->GetChartData()) {
            CString line;
            line.Format(u"%s=%.2f", point.label, point.value);
            shown.push_back(line.ToUtf8());
        }
        return shown;
    };
    EXPECT_EQ((std::vector<std::string>{"[特级红富士苹...]=330.00", "[苹果]=35.00", "[梨]=12.00"}),
              points());
    EXPECT_EQ(CMSChart::ChartTypeBar, page->m_chart->GetChartType());
    SaveShot(page, "stock_report_chart.png");

    page->m_radPie->click();
    EXPECT_EQ(CMSChart::ChartTypePie, page->m_chart->GetChartType());
    EXPECT_EQ(1, page->m_radPie->GetCheck());
    EXPECT_EQ(0, page->m_radBar->GetCheck());
    // Top 20 with three products: three slices; top 5 of two: two.
    page->m_editTopN->setText(QStringLiteral("20"));
    // Writing the edit by code is not a choice in the picker, so the test sends the message of a
    // finished choice itself. With 20 asked for and three products to rank, the chart holds three
    // points and no empty ones.
    SendMessage(page, WM_PICKER_CHOSEN, 0, 1521);
    EXPECT_EQ(3u, page->m_chart->GetChartData().size());
    // Now the limit is smaller than the supply: 2 of the three ranked products remain.
    page->m_editTopN->setText(QStringLiteral("2"));
    SendMessage(page, WM_PICKER_CHOSEN, 0, 1521);
    EXPECT_EQ(2u, page->m_chart->GetChartData().size());

    page->m_btnListMode->click();
    Flush();
    EXPECT_EQ("列表模式", page->m_lblMode->text().toStdString());
    EXPECT_TRUE(page->m_pGrid->isVisible());
    EXPECT_FALSE(page->m_chart->isVisible());
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
}

// Amounts and the closing quantity are summed as shown, the other quantities unrounded; the
// export sums everything unrounded and writes an opening that holds only an amount.
TEST_F(StockRptTest, TotalsRoundAsShownAndTheExportAddsUp) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->resize(1100, 720);
    // The switch is set before the page is opened. The first test leaves it off and finds column 1
    // without width.
    m_dialog->m_bProdCode = TRUE;
    // 1.004 is chosen because it shows as 1.00 but adds up differently. The opening total is 1.004
    // + 1.004 = 2.008 and shows as 2.01, while the closing total adds the shown 1.00 + 1.00 and
    // gives 2.00. The amounts, 1.004 each, are also added as shown and give 2.00.
    NewProduct(u"螺丝", u"L01", 1.004, 1);
    NewProduct(u"螺母", u"L02", 1.004, 1);
    ASSERT_NE(nullptr, OpenStock());
    CStockRptDlg* page = Report();
    // The keyword is part of both names, so the run shows just these two products and the totals
    // hold nothing else.
    page->m_editProduct->setText(QStringLiteral("螺"));
    RunMarch(page);
    EXPECT_EQ((std::vector<std::string>{"合计||||2.01|2.00|0.00|0.00|0.00|0.00|2.00|2.00",
                                        "1|L01|螺丝|个|1.00|1.00|||||1.00|1.00",
                                        "2|L02|螺母|个|1.00|1.00|||||1.00|1.00"}),
              Cells(page->m_pGrid, 1, 3, 11));

    // An opening of no quantity but of some value, as rounding can leave it.
    m_dialog->m_db.execDML(u"update Stocks set LastCount=0, LastAmount=0.5 where "
                           u"ProductName='螺母'");
    // The page is not run again after the update, yet the export must show the new opening: it
    // takes its figures from the database and not from the grid on screen.
    m_savePath = CString(m_folder.file("stock.xlsx").c_str());
    page->m_btnExport->click();
    ASSERT_EQ(1u, m_proposed.size());
    // rfind with position 0 is a test for the start of the string; what follows the prefix in the
    // name is left open.
    EXPECT_EQ(0u, Text(m_proposed[0]).rfind("库存账单_", 0)) << Text(m_proposed[0]);
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(m_savePath)) << Text(sheet.GetLastError());
    std::vector<std::string> lines;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        std::string line;
        for (int col = 1; col <= sheet.GetColCount(); ++col) {
            const CExcelSheet::Cell cell = sheet.GetCell(row, col);
            CString value = cell.text;
            // Number cells are brought to two decimals here, so the unrounded totals can be
            // compared as text: 1.004 + 0 reads 1.00 and 1.004 + 0.5 reads 1.50. Cells of another
            // kind keep their text, which leaves blank cells blank.
            if (cell.kind == CExcelSheet::CellKind::Number) {
                value.Format(u"%.2f", cell.number);
            }
            line += (col > 1 ? "|" : "") + value.ToUtf8();
        }
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 5u);
    // Header rows, 合计, then the products, the codes as plain text.
    EXPECT_EQ("合计：|||1.00|1.50|0.00|0.00|0.00|0.00|1.00|1.50", lines[2]);
    EXPECT_EQ("L01|螺丝|个|1.00|1.00|||||1.00|1.00", lines[3]);
    EXPECT_EQ("L02|螺母|个|0.00|0.50|||||0.00|0.50", lines[4]);
    // The export grid is emptied again.
    EXPECT_EQ("", page->m_pExportGrid->GetText(2, 2).toStdString());
}

// The shop is built under the first login and then read by a clerk without 0100. The quantities
// must stay exact, also in the totals, while every amount reads as stars.
TEST_F(StockRptTest, AmountsReadStarsWithoutRight0100) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildMarchShop();
    // The first user's dialog is destroyed before the clerk logs in, so nothing the page read
    // under the first rights is carried over. The login must leave a new dialog in m_dialog, which
    // the next line shows.
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith({u"0500", u"0501", u"0502"}));
    m_dialog->show();
    m_dialog->resize(1100, 720);
    ASSERT_NE(nullptr, OpenStock());
    CStockRptDlg* page = Report();
    RunMarch(page);
    EXPECT_EQ((std::vector<std::string>{"合计||||16.00|***|21.00|***|25.00|***|12.00|***",
                                        "1|A01|苹果|个|10.00|***|20.00|***|25.00|***|5.00|***"}),
              Cells(page->m_pGrid, 1, 2, 11));
    // Column 5 is the opening amount; with stars in it the cell has to be plain text.
    EXPECT_EQ(CSpreadCellType::Kind::StaticText, page->m_pGrid->GetCellType(5, 2).GetKind());

    // The ledger hides its prices and amounts too; its quantities and totals stay.
    ClickCell(page->m_pGrid, 2, 2, true);
    CStockLedgerDlg* ledger = Ledger();
    ASSERT_TRUE(ledger->isVisible());
    EXPECT_EQ((std::vector<std::string>{"合计||||20.00||***|25.00||***|5.00||***",
                                        "1|期初|||||||||10.00|***|***",
                                        "2|进货|2024-03-05|供货商甲|20.00|***|***||||30.00|***|***",
                                        "3|出货|2024-03-10|张三||||25.00|***|***|5.00|***|***"}),
              Cells(ledger->m_pGrid, 1, 4, 12));
}

// What the grid hides from a user without 0100 is not printed either: every amount (and in
// the ledger every price) is staged as "***"; the quantities are staged as numbers.
TEST_F(StockRptTest, PrintoutsHideTheAmountsWithoutRight0100) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildMarchShop();
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith({u"0500", u"0501", u"0502"}));
    m_dialog->show();
    m_dialog->resize(1100, 720);
    ASSERT_NE(nullptr, OpenStock());
    CStockRptDlg* page = Report();
    RunMarch(page);
    CRecordingDialogRunner runner;
    // What one print job staged, by keyword. A keyword is staged once for each product or ledger
    // line, so the same name can land in both sets if some of its rows are hidden and others are
    // not.
    struct Staged {
        std::set<std::string> hiddenKinds; // keywords staged as "***"
        std::set<std::string> shownKinds;  // keywords with another value
    };
    std::vector<Staged> jobs;
    // The staging table is read inside the print callback, when the data of this very job is in
    // it. Report and ledger are printed one after the other, so reading afterwards could not tell
    // the two jobs apart.
    runner.onPrint = [&](CPageContext& context, NotePrintRequest&) {
        Staged staged;
        for (CppSQLite3Query q = context.m_db.execQuery(
                 u"select KeyWordName, KeyWordValue, KeyWordType from SysPrintData");
             !q.eof(); q.nextRow()) {
            const std::string name = CString(q.getStringField(0)).ToUtf8();
            const bool hidden = CString(q.getStringField(1)) == u"***";
            if (hidden) {
                // The stars must be staged as text, even for a keyword that otherwise holds a
                // number.
                EXPECT_EQ("varchar", CString(q.getStringField(2)).ToUtf8()) << name;
            }
            (hidden ? staged.hiddenKinds : staged.shownKinds).insert(name);
        }
        jobs.push_back(staged);
        return 1;
    };
    page->m_btnPrint->click();
    ClickCell(page->m_pGrid, 2, 2, true);
    CStockLedgerDlg* ledger = Ledger();
    ASSERT_TRUE(ledger->isVisible());
    ledger->m_btnPrint->click();
    // Asserted, because the loop below indexes jobs with the index of cases: the report was
    // printed first, the ledger second.
    ASSERT_EQ(2u, jobs.size());

    struct Case {
        const char* what;
        std::set<std::string> hidden;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"summary",
         {"PreAmount", "InAmount", "OutAmount", "LastAmount", "SumPreAmount", "SumInAmount",
          "SumOutAmount", "SumLastAmount"},
         {"ProductName", "PreCount", "InCount", "OutCount", "LastCount", "SumLastCount"}},
        {"ledger",
         {"InPrice", "InAmount", "OutPrice", "OutAmount", "LastPrice", "LastAmount", "SumInAmount",
          "SumOutAmount", "SumLastAmount"},
         {"BillType", "InCount", "OutCount", "LastCount", "SumInCount", "SumLastCount"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The hidden set is compared as a whole, so a quantity that turns into stars fails just as
        // an amount that does not. The shown names are only looked up, which leaves room for other
        // keywords.
        EXPECT_EQ(cases[i].hidden, jobs[i].hiddenKinds);
        for (const std::string& name : cases[i].shown) {
            EXPECT_EQ(1u, jobs[i].shownKinds.count(name)) << name;
        }
        // The set comparison above would pass if one row of a keyword had stars and another its
        // value. This loop closes that gap: for 梨, which had no purchase, InAmount may not be
        // staged as blank or zero either.
        for (const std::string& name : cases[i].hidden) {
            EXPECT_EQ(0u, jobs[i].shownKinds.count(name)) << name;
        }
    }
}

// Each toggle turns the other off and reruns; its caption then tells how to undo it.
TEST_F(StockRptTest, ZeroFiltersExcludeEachOtherAndRerun) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    // 桃 starts at nothing, buys 2 and sells 2, so it has movement but no closing stock. 梨 is the
    // opposite, 4 in stock and no movement. Each filter therefore drops exactly one product, and a
    // different one.
    NewProduct(u"桃", u"D01", 0, 0);
    PostBill(u"进货", u"1", u"2024-03-06", {{u"桃", 2, 6}}, u"100", u"供货商甲");
    PostBill(u"销售", u"1", u"2024-03-11", {{u"桃", 2, 9}}, u"100", u"张三");
    RunMarch(page);
    const std::vector<std::string> all = {"苹果", "梨", "特级红富士苹果礼盒装", "桃"};
    ASSERT_EQ(all, Names(page));

    struct Case {
        const char* name;
        CSkinBitmapButton* button;
        const char* stockCaption;
        const char* movementCaption;
        std::vector<std::string> names;
    };
    // The cases form one sequence on the same page, so their order matters. The second click finds
    // the stock filter on and must switch it off: 桃 comes back while 梨 goes, and the caption of
    // the stock button returns to "隐藏零库存".
    const std::vector<Case> cases = {
        {"hide zero stock",
         page->m_btnZeroStock,
         "显示零库存",
         "隐藏零发生额",
         {"苹果", "梨", "特级红富士苹果礼盒装"}},
        {"then hide zero movement",
         page->m_btnZeroMovement,
         "隐藏零库存",
         "显示零发生额",
         {"苹果", "特级红富士苹果礼盒装", "桃"}},
        {"zero movement off again", page->m_btnZeroMovement, "隐藏零库存", "隐藏零发生额", all},
        {"zero stock on",
         page->m_btnZeroStock,
         "显示零库存",
         "隐藏零发生额",
         {"苹果", "梨", "特级红富士苹果礼盒装"}},
        {"zero stock off", page->m_btnZeroStock, "隐藏零库存", "隐藏零发生额", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->click();
        Flush();
        EXPECT_EQ(c.stockCaption, Title(page->m_btnZeroStock));
        EXPECT_EQ(c.movementCaption, Title(page->m_btnZeroMovement));
        EXPECT_EQ(c.names, Names(page));
        EXPECT_FALSE(page->RowFilter().bHideZeroStock && page->RowFilter().bHideZeroMovement);
    }
}

TEST_F(StockRptTest, CategoryFromTheTreeFiltersAndTheRootClearsIt) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("全部类别", page->m_editType->text().toStdString());
    struct Case {
        const char* node;
        const char* edit;
        std::vector<std::string> names;
    };
    // Choosing 水果 also brings 苹果, which 苹果类 selects alone, and 梨 belongs to neither. The root
    // comes last, so that it has a category to clear; it leaves the edit empty, although the page
    // opened with "全部类别" in it.
    const std::vector<Case> cases = {
        {"水果", "水果", {"苹果", "特级红富士苹果礼盒装"}},
        {"苹果类", "苹果类", {"苹果"}},
        {"全部类别", "", {"苹果", "梨", "特级红富士苹果礼盒装"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        page->m_btnType->click();
        ASSERT_NE(nullptr, page->m_pTypeTree);
        ASSERT_TRUE(page->m_pTypeTree->isVisible());
        const QList<QTreeWidgetItem*> found = page->m_pTypeTree->Tree()->findItems(
            QString::fromUtf8(c.node), Qt::MatchExactly | Qt::MatchRecursive);
        // The search goes through all levels of the tree by exact text, so the names of the nodes
        // used here must be unique in it.
        ASSERT_EQ(1, found.size());
        page->m_pTypeTree->Tree()->setCurrentItem(found[0]);
        page->m_pTypeTree->ReturnSelection();
        EXPECT_EQ(c.edit, page->m_editType->text().toStdString());
        RunMarch(page);
        EXPECT_EQ(c.names, Names(page));
    }
}

// 0501 opens ledgers; without it a balloon says so. Without 0502 no export, print or
// preview, and the toggles move left. (A clerk's rights are read once per account set.)
void StockRptTest::CheckRights(const std::vector<const char16_t*>& rights, bool ledger,
                               bool output) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    BuildMarchShop();
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith(rights));
    m_dialog->show();
    m_dialog->resize(1100, 720);
    ASSERT_NE(nullptr, OpenStock());
    CStockRptDlg* page = Report();
    RunMarch(page);
    // isHidden asks for the button's own state and not for that of its parents, so the answer does
    // not depend on what else is on screen.
    EXPECT_EQ(output, !page->m_btnExport->isHidden());
    EXPECT_EQ(output, !page->m_btnPrint->isHidden());
    EXPECT_EQ(output, !page->m_btnPreview->isHidden());
    // Both toggles move by the same 185 pixels, 195 to 10 and 300 to 115, so the distance between
    // them stays at 105.
    EXPECT_EQ(output ? 195 : 10, page->m_btnZeroStock->geometry().left());
    EXPECT_EQ(output ? 300 : 115, page->m_btnZeroMovement->geometry().left());
    // Row 3 is 梨, the second product below the 合计 row; the title check further down looks for that
    // name.
    ClickCell(page->m_pGrid, 2, 3, true);
    EXPECT_EQ(ledger, Ledger()->isVisible());
    // The balloon must stay empty when the ledger opens, so the text is compared in both
    // directions. The line break at its end is part of the text.
    EXPECT_EQ(ledger ? "" : "您没有查看库存明细账的权限！\r\n",
              Text(page->ShortTip()->ShownText()));
    if (ledger) {
        EXPECT_NE(std::string::npos, Title(Ledger()->m_btnTitle).find("梨"));
        EXPECT_EQ(output, !Ledger()->m_btnPrint->isHidden());
        EXPECT_EQ(output, !Ledger()->m_btnExport->isHidden());
    }
}

TEST_F(StockRptTest, AllRightsOpenTheLedgerAndPrint) {
    CheckRights({u"0500", u"0501", u"0502", u"0100"}, true, true);
}

TEST_F(StockRptTest, WithoutRight0501TheLedgerStaysClosed) {
    CheckRights({u"0500", u"0502", u"0100"}, false, true);
}

TEST_F(StockRptTest, WithoutRight0502NoExportPrintOrPreview) {
    CheckRights({u"0500", u"0501", u"0100"}, true, false);
}

// The report's from-date keeps to 1999-12-31 and later; the ledger's has no year bound;
// on both the changed bound goes back to the other, the period reads "自定义", nothing reruns.
TEST_F(StockRptTest, DatePickersOfBothPagesFollowTheirRules) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    // Column 13 is the button cell of 苹果. The ledger stays open through all cases, which lets one
    // loop work on the pickers of both pages.
    ClickCell(page->m_pGrid, 13, 2);
    CStockLedgerDlg* ledger = Ledger();
    ASSERT_TRUE(ledger->isVisible());
    struct Case {
        const char* name;
        bool onLedger;
        bool changeFrom;
        QDate picked;
        QDate expectedFrom, expectedTo;
    };
    const QDate m1(2024, 3, 1);
    const QDate m31(2024, 3, 31);
    // Each case changes one bound of 1 to 31 March. A from-date of 1 May lies after the to-date
    // and becomes 31 March; a to-date of 1 February lies before the from-date and becomes 1 March.
    // The 1998 date is the one input on which the two pages differ.
    const std::vector<Case> cases = {
        {"report: from in 1998", false, true, QDate(1998, 6, 1), QDate(1999, 12, 31), m31},
        {"report: from after to", false, true, QDate(2024, 5, 1), m31, m31},
        {"report: to before from", false, false, QDate(2024, 2, 1), m1, m1},
        {"ledger: from in 1998 stays", true, true, QDate(1998, 6, 1), QDate(1998, 6, 1), m31},
        {"ledger: from after to", true, true, QDate(2024, 5, 1), m31, m31},
        {"ledger: to before from", true, false, QDate(2024, 2, 1), m1, m1},
    };
    // Taken once before any change. A rerun would show against these rows: a period of just 1
    // March, for example, would lose the purchase of 5 March.
    const std::vector<std::string> reportRows = Cells(page->m_pGrid, 1, 4, 11);
    const std::vector<std::string> ledgerRows = Cells(ledger->m_pGrid, 1, 4, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDateEdit* from = c.onLedger ? ledger->m_dtpFrom : page->m_dtpFrom;
        QDateEdit* to = c.onLedger ? ledger->m_dtpTo : page->m_dtpTo;
        CSkinEdit* period = c.onLedger ? ledger->m_editPeriod : page->m_editPeriod;
        // Every case starts again from the full month, so the result of one does not reach the
        // next. The period text is written after the dates, because a change of date sets it to
        // "自定义", and the check below would then prove nothing.
        SetStockPeriod(from, to, m1, m31);
        period->setText(QStringLiteral("本月"));
        (c.changeFrom ? from : to)->setDate(c.picked);
        EXPECT_EQ(c.expectedFrom, from->date());
        EXPECT_EQ(c.expectedTo, to->date());
        EXPECT_EQ("自定义", period->text().toStdString());
        EXPECT_EQ(reportRows, Cells(page->m_pGrid, 1, 4, 11));
        EXPECT_EQ(ledgerRows, Cells(ledger->m_pGrid, 1, 4, 12));
    }
}

TEST_F(StockRptTest, PrintAndPreviewStageTheReportForTheDialog) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    CRecordingDialogRunner runner;
    std::vector<std::string> sums;
    // The closing total is read while the job runs, one value for each job, because both jobs
    // stage into the same table.
    runner.onPrint = [&](CPageContext& context, NotePrintRequest&) {
        sums.push_back(context.m_db
                           .execScalarStr(u"select KeyWordValue from SysPrintData where "
                                          u"KeyWordName='SumLastAmount'")
                           .ToUtf8());
        return 1;
    };
    page->m_btnPrint->click();
    page->m_btnPreview->click();
    ASSERT_EQ(2u, runner.prints.size());
    for (size_t i = 0; i < 2; ++i) {
        const NotePrintRequest& request = runner.prints[i].request;
        // Print and preview ask for the same note and differ in the action alone, 2 for print and
        // 4 for preview.
        EXPECT_EQ(i == 0 ? 2 : 4, request.m_nAction);
        EXPECT_EQ(3, request.m_nEntryCount); // three products; the sums are no entry
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ("CostList.ndf", Text(request.m_strNoteFile));
        EXPECT_EQ("库存统计报告", Text(request.m_strNoteType));
        EXPECT_EQ("库存统计报告打印", Text(request.m_strCaption));
    }
    // The total is staged with eight decimals and not as the grid shows it.
    EXPECT_EQ((std::vector<std::string>{"377.00000000", "377.00000000"}), sums);

    // A filter that matches nothing still prints its empty list; a failed staging says so.
    page->m_editProduct->setText(QStringLiteral("无此货品"));
    // A click on a disabled button does nothing, so the button is enabled first to be sure that
    // the staging is reached. The new keyword has not been run; that no entry is staged shows that
    // printing works with the keyword as it now stands.
    page->m_btnPrint->setEnabled(true);
    page->m_btnPrint->click();
    ASSERT_EQ(3u, runner.prints.size());
    EXPECT_EQ(0, runner.prints[2].request.m_nEntryCount);
    // The trigger makes every insert into the staging table fail. The count of prints must then
    // stay at 3, because the print dialog may not open on data that was not staged.
    m_dialog->m_db.execDML(u"create trigger refuse before insert on SysPrintData begin "
                           u"select raise(abort, 'disk refused'); end;");
    CScriptedMsgBox box;
    page->m_btnPreview->setEnabled(true);
    page->m_btnPreview->click();
    EXPECT_EQ(3u, runner.prints.size());
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("打印数据准备失败！", Text(box.Calls()[0].text));
}

// A failing stock query and a costing that cannot run are told; the page stays usable and
// shows the figures as stored; the next run costs again.
TEST_F(StockRptTest, FailingQueriesAndCostingsAreTold) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    const std::vector<std::string> costed = Cells(page->m_pGrid, 2, 2, 11);

    // One more purchase to cost, and a ledger that refuses every update.
    PostBill(u"进货", u"1", u"2024-03-08", {{u"苹果", 10, 10}}, u"100", u"供货商甲");
    m_dialog->m_db.execDML(u"create trigger refuse before update on Stocks begin "
                           u"select raise(abort, 'disk refused'); end;");
    {
        CScriptedMsgBox box;
        RunMarch(page);
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ("库存成本核算失败！", Text(box.Calls()[0].text));
        // The new purchase shows at what it was written with, the sale at its old cost.
        EXPECT_EQ("1|A01|苹果|个|10.00|50.00|30.00|260.00|25.00|175.00|15.00|135.00",
                  Cells(page->m_pGrid, 2, 2, 11)[0]);
        EXPECT_TRUE(page->m_btnPrint->isEnabled());

        // Chart mode tells the same failure once.
        page->m_btnChartMode->click();
        ASSERT_EQ(2u, box.Calls().size());
        EXPECT_EQ("库存成本核算失败！", Text(box.Calls()[1].text));
        EXPECT_FALSE(page->m_chart->isVisible());
        page->m_btnListMode->click();
    }
    // With the trigger gone, the run below has to try the costing again without being told to. The
    // earlier failure may not count as done.
    m_dialog->m_db.execDML(u"drop trigger refuse");
    {
        CScriptedMsgBox box;
        RunMarch(page);
        EXPECT_TRUE(box.Calls().empty());
        // 30 at 7 and 10 at 10 before the sale: 40 at 7.75, 25 out at 7.75.
        EXPECT_NE(costed, Cells(page->m_pGrid, 2, 2, 11));
        // The average is (210 + 100) / 40 = 7.75, so the sale costs 25 * 7.75 = 193.75 and 15 *
        // 7.75 = 116.25 remains. The purchase itself keeps its 260.
        EXPECT_EQ("1|A01|苹果|个|10.00|50.00|30.00|260.00|25.00|193.75|15.00|116.25",
                  Cells(page->m_pGrid, 2, 2, 11)[0]);
    }

    // The stock query itself fails.
    m_dialog->m_db.execDML(u"alter table Products rename to Away");
    CScriptedMsgBox box;
    RunMarch(page);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("统计失败"));
    EXPECT_EQ((std::vector<std::string>{"合计|||||||||||", "1|||||||||||"}),
              Cells(page->m_pGrid, 1, 2, 11));
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnExport->isEnabled());
    m_dialog->m_db.execDML(u"alter table Away rename to Products");
}

// The quick-pick opens from the drop button; its choice becomes the keyword of the next run.
TEST_F(StockRptTest, AProductPickedBecomesTheKeyword) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    page->m_btnProduct->click();
    ASSERT_NE(nullptr, page->m_pProdSelect);
    EXPECT_EQ(page->m_editProduct, page->m_pProdSelect->m_hOwner.data());
    // The address of this local string travels in the message. That works because SendMessage
    // returns only after the handler is done, as the check right after it relies on; a posted
    // message would find the string gone.
    CString picked = u"梨,梨,个,0~";
    SendMessage(page, WM_PRODUCTS_PICKED, 0, reinterpret_cast<LPARAM>(&picked));
    EXPECT_EQ("梨", page->m_editProduct->text().toStdString());
    RunMarch(page);
    EXPECT_EQ((std::vector<std::string>{"梨"}), Names(page));
    // "全部货品" typed is no filter.
    page->m_editProduct->setText(QStringLiteral("全部货品"));
    RunMarch(page);
    EXPECT_EQ((std::vector<std::string>{"苹果", "梨", "特级红富士苹果礼盒装"}), Names(page));
}

// Down on the last row goes to the 合计 row, Up there to the last row, on both grids; Enter
// on the focused 统计(&S) runs it.
TEST_F(StockRptTest, UpAndDownWrapAndEnterRunsTheFocusedButton) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    // Only the period is set here; the run itself has to come from the Enter key, which m_bHasRows
    // then proves.
    SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
    page->m_btnStat->setFocus();
    QTest::keyClick(page->m_btnStat, Qt::Key_Return);
    EXPECT_TRUE(page->m_bHasRows);
    ClickCell(page->m_pGrid, 13, 2);
    CStockLedgerDlg* ledger = Ledger();
    ASSERT_TRUE(ledger->isVisible());
    struct Case {
        const char* name;
        CSpreadGrid* grid;
        QWidget* page;
    };
    // The ledger goes first because it is already open in front of the report; its return button
    // is pressed before the report's own grid is tried.
    for (const Case& c :
         {Case{"ledger", ledger->m_pGrid, ledger}, Case{"report", page->m_pGrid, page}}) {
        SCOPED_TRACE(c.name);
        if (c.page == page) {
            ledger->m_btnReturn->click();
        }
        ASSERT_TRUE(c.page->isVisible());
        const int last = c.grid->GetMaxRows();
        c.grid->SetActiveCell(0, last);
        c.grid->setFocus();
        // The keys go to whichever widget holds the focus after setFocus, as they would from a
        // real keyboard. Row 1 is the 合计 row, so Down from the last row lands there and Up returns
        // to the last row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(1, c.grid->GetActiveRow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(last, c.grid->GetActiveRow());
    }
}

} // namespace

TEST_F(StockRptTest, TheExportWritesFiguresAsNumbersAndCodesAsText) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->resize(1100, 720);
    m_dialog->m_bProdCode = TRUE;
    NewProduct(u"垫片", u"0012", 150, 2);
    ASSERT_NE(nullptr, OpenStock());
    CStockRptDlg* page = Report();
    page->m_editProduct->setText(QStringLiteral("垫片"));
    RunMarch(page);
    m_savePath = CString(m_folder.file("figures.xlsx").c_str());
    QTest::mouseClick(page->m_btnExport, Qt::LeftButton);
    const auto cells = ReadXlsxCells(m_savePath.ToUtf8());
    // Cells are looked up by row and column counted from 1, so an entry at {0, 0} is no cell of
    // the sheet. The message after the assertion is evaluated only when it fails, and at() then
    // finds the entry.
    ASSERT_EQ(0u, cells.count({0, 0})) << cells.at({0, 0}).value;
    // Row 4: the product under the two header rows and the totals.
    const auto cell = [&cells](int col) {
        // A cell that was not written comes back with the type "none", so the checks fail with a
        // readable value and do not reach past the end of the map.
        const auto found = cells.find({4, col});
        return found == cells.end() ? XlsxCell{"none", "", ""} : found->second;
    };
    EXPECT_EQ("s", cell(1).type);
    EXPECT_EQ("0012", cell(1).value); // the code keeps its leading zeros
    EXPECT_EQ("垫片", cell(2).value);
    EXPECT_EQ("n", cell(4).type) << cell(4).value; // the opening quantity
    EXPECT_EQ("150", cell(4).value);
    EXPECT_EQ("0.00", cell(4).format); // the settings' quantity decimals
    // 150 at 2 gives 300. Both figures must be of type "n", so that a spreadsheet can calculate
    // with them.
    EXPECT_EQ("n", cell(5).type) << cell(5).value;
    EXPECT_EQ("300", cell(5).value);
}

namespace {

// Sends a real mouse click to the middle of the widget and then handles the pending events, so the
// checks that follow see the finished page. Unlike a call of click(), this takes the way of the
// widget's own mouse handling.
void ClickAtCentre(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
}

// The chart's points as "label=value", none while the chart is hidden.
std::vector<std::string> ChartPoints(CStockRptDlg* page) {
    std::vector<std::string> shown;
    // A hidden chart may still hold the points of an earlier case. Giving none makes a chart that
    // failed to appear differ from every expectation here.
    if (!page->m_chart->isVisible()) {
        return shown;
    }
    for (const CMSChart::DataPoint& point : page->m_chart->GetChartData()) {
        CString line;
        line.Format(u"%s=%.2f", point.label, point.value);
        shown.push_back(line.ToUtf8());
    }
    return shown;
}

// Every product of no negative closing value of the chart tests, by closing value.
const std::vector<std::string> kChartRanked = {"[特级红富士苹...]=330.00", "[苹果]=35.00",
                                               "[梨]=12.00",               "[李]=12.00",
                                               "[桃]=0.00",                "[杏]=0.00"};

// The first n of the ranking. n may not exceed the six entries, since the end iterator is not
// checked. At equal values 梨 stands before 李 and 桃 before 杏, so the top five ends with 桃.
std::vector<std::string> TopOfRanked(std::size_t n) {
    return std::vector<std::string>(kChartRanked.begin(), kChartRanked.begin() + n);
}

// One step of the chart tests: what to click, the names the grid must show, and the count and
// points of the chart, first on entering chart mode and then after the pie button. The toggles
// keep their state from case to case, so the cases must run in the order written.
struct ChartCase {
    const char* name;
    QWidget* toggle; // clicked in list mode before the chart
    const char* keyword;
    std::vector<std::string> grid;
    int gridChartRows;
    std::vector<std::string> chart;
    int pieChartRows;
    std::vector<std::string> pie;
};

} // namespace

// Chart mode fills the hidden grid with the row filter and counts its rows of no negative
// closing value; the chart ranks every product of no negative closing value, the never-moved
// one too, without the row filter; the bar and pie buttons count again without the filter.
TEST_F(StockRptTest, ChartModeKeepsTheGridAndChartCountRules) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    // 橙 sells more than it holds; 桃 ends at zero; 杏 never moves; 李 ties with 梨.
    NewProduct(u"橙", u"D01", 1, 4);
    NewProduct(u"桃", u"E01", 0, 0);
    NewProduct(u"杏", u"F01", 0, 0);
    NewProduct(u"李", u"G01", 3, 4);
    PostBill(u"销售", u"1", u"2024-03-12", {{u"橙", 3, 6}}, u"100", u"张三");
    PostBill(u"进货", u"1", u"2024-03-06", {{u"桃", 2, 6}}, u"100", u"供货商甲");
    PostBill(u"销售", u"1", u"2024-03-11", {{u"桃", 2, 9}}, u"100", u"张三");
    const auto click = ClickAtCentre;
    const auto points = [page] { return ChartPoints(page); };
    const auto top = TopOfRanked;
    using Case = ChartCase;
    const std::vector<std::string> all = {"苹果", "梨", "特级红富士苹果礼盒装", "橙", "桃", "李"};
    // With zero movement hidden the grid has four products, and 橙 does not count, which leaves 3.
    // The chart then takes the first 3 of the unfiltered ranking, so 梨 is in it although the grid
    // hides it. The pie button counts without the filter and reaches 5. With a keyword both ways
    // give 2, because the keyword also limits the chart.
    const std::vector<Case> cases = {
        {"no filter", nullptr, "", all, 5, top(5), 5, top(5)},
        {"hide zero stock",
         page->m_btnZeroStock,
         "",
         {"苹果", "梨", "特级红富士苹果礼盒装", "橙", "李"},
         4,
         top(4),
         5,
         top(5)},
        {"hide zero movement",
         page->m_btnZeroMovement,
         "",
         {"苹果", "特级红富士苹果礼盒装", "橙", "桃"},
         3,
         top(3),
         5,
         top(5)},
        {"zero movement off, keyword",
         page->m_btnZeroMovement,
         "苹果",
         {"苹果", "特级红富士苹果礼盒装"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"}},
        {"keyword, hide zero stock",
         page->m_btnZeroStock,
         "果",
         {"苹果", "特级红富士苹果礼盒装"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_editProduct->setText(QString::fromUtf8(c.keyword));
        // Keyword and period are set before the click, because a toggle reruns the page at once
        // with what the fields hold.
        SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        click(c.toggle != nullptr ? c.toggle : page->m_btnStat);
        EXPECT_EQ(c.grid, Names(page));

        click(page->m_btnChartMode);
        EXPECT_EQ("图形模式", page->m_lblMode->text().toStdString());
        EXPECT_FALSE(page->m_pGrid->isVisible());
        EXPECT_EQ(c.grid, Names(page));
        // One row more than the products, for the 合计 row: six products need 7.
        EXPECT_EQ(static_cast<int>(c.grid.size()) + 1, page->m_nRowsNeeded);
        EXPECT_EQ(c.gridChartRows, page->m_nChartRows);
        EXPECT_EQ(c.chart, points());

        click(page->m_radPie);
        EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
        EXPECT_EQ(c.pie, points());
        // The top-N choice counts and ranks as the pie button does.
        for (const char16_t* topN : {u"3", u"5"}) {
            click(page->m_btnTopN);
            ASSERT_NE(nullptr, page->m_pTopNDlg);
            page->m_pTopNDlg->ApplyChoice(topN, CTime(), CTime());
            Flush();
            const std::size_t n = std::min<std::size_t>(_wtoi(topN), c.pie.size());
            EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
            EXPECT_EQ(std::vector<std::string>(c.pie.begin(), c.pie.begin() + n), points());
        }
        click(page->m_radBar);
        EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
        EXPECT_EQ(c.pie, points());

        click(page->m_btnListMode);
        EXPECT_EQ("列表模式", page->m_lblMode->text().toStdString());
        EXPECT_TRUE(page->m_pGrid->isVisible());
        EXPECT_EQ(c.grid, Names(page));
    }
}

// The same rules without negative stock, where the grid and the chart come from one read.
TEST_F(StockRptTest, ChartModeReadsOnceWithoutNegativeStock) {
    ASSERT_TRUE(LogIn());
    CStockRptDlg* page = OpenMarch();
    ASSERT_NE(nullptr, page);
    // 桃 ends at zero; 杏 never moves; 李 ties with 梨.
    NewProduct(u"桃", u"E01", 0, 0);
    NewProduct(u"杏", u"F01", 0, 0);
    NewProduct(u"李", u"G01", 3, 4);
    PostBill(u"进货", u"1", u"2024-03-06", {{u"桃", 2, 6}}, u"100", u"供货商甲");
    PostBill(u"销售", u"1", u"2024-03-11", {{u"桃", 2, 9}}, u"100", u"张三");
    const auto click = ClickAtCentre;
    const auto points = [page] { return ChartPoints(page); };
    const auto top = TopOfRanked;
    using Case = ChartCase;
    // Here no product closes below zero, so in every case the count for the chart on entering
    // equals the number of names in the grid. 杏 has neither stock nor movement and is missing from
    // the grid even without a filter.
    const std::vector<std::string> all = {"苹果", "梨", "特级红富士苹果礼盒装", "桃", "李"};
    const std::vector<Case> cases = {
        {"no filter", nullptr, "", all, 5, top(5), 5, top(5)},
        {"hide zero stock",
         page->m_btnZeroStock,
         "",
         {"苹果", "梨", "特级红富士苹果礼盒装", "李"},
         4,
         top(4),
         5,
         top(5)},
        {"hide zero movement",
         page->m_btnZeroMovement,
         "",
         {"苹果", "特级红富士苹果礼盒装", "桃"},
         3,
         top(3),
         5,
         top(5)},
        {"zero movement off, keyword",
         page->m_btnZeroMovement,
         "苹果",
         {"苹果", "特级红富士苹果礼盒装"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"}},
        {"keyword, hide zero stock",
         page->m_btnZeroStock,
         "果",
         {"苹果", "特级红富士苹果礼盒装"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"},
         2,
         {"[特级红富士苹...]=330.00", "[苹果]=35.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_editProduct->setText(QString::fromUtf8(c.keyword));
        SetStockPeriod(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 3, 1), QDate(2024, 3, 31));
        click(c.toggle != nullptr ? c.toggle : page->m_btnStat);
        EXPECT_EQ(c.grid, Names(page));
        // Checked after the run and before the chart opens, so the state is the one that chart
        // mode starts from. The test with 橙 below zero makes no such check.
        EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from Stocks where IsCale=0"));

        click(page->m_btnChartMode);
        EXPECT_EQ("图形模式", page->m_lblMode->text().toStdString());
        EXPECT_FALSE(page->m_pGrid->isVisible());
        EXPECT_EQ(c.grid, Names(page));
        // The grid is hidden at this point but must still be filled as in list mode, since the
        // return to the list below expects the same names.
        EXPECT_EQ(static_cast<int>(c.grid.size()) + 1, page->m_nRowsNeeded);
        EXPECT_EQ(c.gridChartRows, page->m_nChartRows);
        EXPECT_EQ(c.chart, points());

        click(page->m_radPie);
        EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
        EXPECT_EQ(c.pie, points());
        // The top-N choice counts and ranks as the pie button does.
        for (const char16_t* topN : {u"3", u"5"}) {
            click(page->m_btnTopN);
            ASSERT_NE(nullptr, page->m_pTopNDlg);
            page->m_pTopNDlg->ApplyChoice(topN, CTime(), CTime());
            Flush();
            // The expected number is the smaller of the chosen limit and the ranked products: 3 of
            // five gives 3, 3 of two gives 2.
            const std::size_t n = std::min<std::size_t>(_wtoi(topN), c.pie.size());
            EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
            EXPECT_EQ(std::vector<std::string>(c.pie.begin(), c.pie.begin() + n), points());
        }
        click(page->m_radBar);
        EXPECT_EQ(c.pieChartRows, page->m_nChartRows);
        EXPECT_EQ(c.pie, points());

        click(page->m_btnListMode);
        EXPECT_EQ("列表模式", page->m_lblMode->text().toStdString());
        EXPECT_TRUE(page->m_pGrid->isVisible());
        EXPECT_EQ(c.grid, Names(page));
    }
}
