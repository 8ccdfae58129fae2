// Report pages open in their tabs while a bill is posted in the sales form: each report that
// has been run shows the new figures when its tab is shown again, with the query it ran.

#include "BillRptContainerDlg.h"
#include "BillRptTotalDlg.h"
#include "IncExpReportDlg.h"
#include "ProfitRptDlg.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "StatementDlg.h"
#include "StockReportsTestSupport.h"
#include "StockWarningDlg.h"

#include <QDateEdit>

#include <functional>

namespace {

// Every cell of the grid, rows joined by "\n" and cells by "|".
std::string GridText(CSpreadGrid* grid) {
    // Rows start at 1, so row 0 is left out, while column 0 is included. Each cell is followed by
    // "|", the last one too, so a search for "|32.00|" matches a whole cell in any column but 0,
    // whereas "77.00" without bars also matches inside "377.00".
    std::string text;
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        for (int col = 0; col <= grid->GetMaxCols(); ++col) {
            text += grid->GetText(col, row).toStdString() + "|";
        }
        text += "\n";
    }
    return text;
}

class ReportsAfterPostingTest : public StockReportsTest {
protected:
    void SetUp() override {
        StockReportsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        m_dialog->resize(1100, 720);
        // Creates 苹果, so the limits below must be set after it or the update would match no row.
        BuildMarchShop();
        m_dialog->m_db.execDML(
            u"update ProductStock set HighLimit=100, LowLimit=8 where ProductName='苹果'");
    }

    QWidget* Open(const CString& name) {
        // The same call serves for opening a tab and for showing it again. It presses no button in
        // the page, so figures that change after a second call come from the page's own refresh.
        m_dialog->OpenFunction(1, name);
        Flush();
        return m_dialog->m_tabBar->FindTabWindow(name);
    }

    static void March(QDateEdit* from, QDateEdit* to) {
        from->setDate(QDate(2024, 3, 1));
        to->setDate(QDate(2024, 3, 31));
    }

    // 7 苹果 at 11.00 sold to 张三 on 2024-03-20 in the sales form, saved with its button.
    void SellInTheForm() {
        CBillEditDlg* form = OpenForm(u"销售单");
        ASSERT_NE(nullptr, form);
        // Must fall within the period set by March(), or the reports would rightly leave the sale
        // out.
        form->m_dtpBillDate->setDate(QDate(2024, 3, 20));
        form->m_editPartner->setText(QStringLiteral("张三"));
        PutLine(form, 1, u"苹果", 7, 11);
        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        Flush();
        ASSERT_TRUE(form->m_strBillID.IsEmpty()) << "the sale was not stored";
    }
};

// One report with its proof: "before" must be found and "after" must be absent until the sale is
// posted, so "after" has to be a text that the March shop alone does not produce.
struct ReportCase {
    const char* name;
    const char16_t* page;
    // Runs the report over March as the user does; gives its grid.
    std::function<CSpreadGrid*(QWidget* page)> run;
    const char* before; // in the grid before the sale
    const char* after;  // in the grid once the sale is posted
};

} // namespace

TEST_F(ReportsAfterPostingTest, ARunReportShowsTheNewFiguresWhenItsTabIsShownAgain) {
    const ReportCase cases[] = {
        {"stock report: 苹果 issued 25 then 32", u"库存统计报告",
         [](QWidget* tab) {
             auto* page = dynamic_cast<CStockRptDlg*>(
                 dynamic_cast<CStockRptContainerDlg*>(tab)->ReportPage());
             March(page->m_dtpFrom, page->m_dtpTo);
             EXPECT_TRUE(PressButton(page->m_btnStat));
             return page->m_pGrid;
         },
         "|25.00|175.00|", "|32.00|"},
        {"sales statistics: 张三 bought 300 then 377", u"销售统计报告",
         [](QWidget* tab) {
             // The shop's sale is 25 x 12 = 300; the form adds 7 x 11 = 77, which gives 377.
             CBillRptTotalDlg* page = dynamic_cast<CBillRptContainerDlg*>(tab)->Summary();
             March(page->m_dtpFrom, page->m_dtpTo);
             EXPECT_TRUE(PressButton(page->m_btnStat));
             return page->m_pGrid;
         },
         "300.00", "377.00"},
        {"profit report: 苹果 sold for 300 then 377", u"利润统计报告",
         [](QWidget* tab) {
             auto* page = dynamic_cast<CProfitRptDlg*>(tab);
             March(page->m_dtpFrom, page->m_dtpTo);
             EXPECT_TRUE(PressButton(page->m_btnStat));
             return page->m_pGrid;
         },
         "300.00", "377.00"},
        {"statement of 张三: the new bill's 77", u"应收对账单",
         [](QWidget* tab) {
             auto* page = dynamic_cast<CStatementDlg*>(tab);
             page->m_editPartner->setText(QStringLiteral("张三"));
             March(page->m_dtpFrom, page->m_dtpTo);
             EXPECT_TRUE(PressButton(page->m_btnStat));
             return page->m_pGrid;
         },
         "300.00", "77.00"},
        {"stock warnings: 苹果 from -5 to -12", u"库存预警报告",
         [](QWidget* tab) { return dynamic_cast<CStockWarningDlg*>(tab)->m_pGrid; }, "|-5.00|",
         "|-12.00|"},
    };
    // Keeps the grid pointers from the first showing, so the later checks hold only if showing a
    // tab again reuses its page instead of building a new one.
    std::vector<std::pair<const ReportCase*, CSpreadGrid*>> grids;
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* tab = Open(c.page);
        ASSERT_NE(nullptr, tab);
        CSpreadGrid* grid = c.run(tab);
        Flush();
        ASSERT_NE(nullptr, grid);
        EXPECT_NE(std::string::npos, GridText(grid).find(c.before)) << GridText(grid);
        // Without this check, a text already present before the sale would let the wait below pass
        // at once.
        EXPECT_EQ(std::string::npos, GridText(grid).find(c.after)) << GridText(grid);
        grids.push_back({&c, grid});
    }

    // Posted only after all five reports have run, so each of them holds old figures at this
    // point.
    SellInTheForm();

    // c.run is not called again here: neither the period nor the statistics button is touched. The
    // lambda copies grid and c by init capture because structured bindings cannot be captured by
    // name before C++20.
    for (const auto& [c, grid] : grids) {
        SCOPED_TRACE(c->name);
        Open(c->page);
        // Waited for and checked: a time-out fails the case.
        EXPECT_TRUE(QTest::qWaitFor(
            [grid = grid, c = c] { return GridText(grid).find(c->after) != std::string::npos; },
            10000))
            << GridText(grid);
        // New figures must replace the old ones without the grid falling back to its prompt to
        // click for statistics.
        EXPECT_EQ(std::string::npos, GridText(grid).find("请点击统计货品库存"));
    }
}

// The counterpart of the test above: a posted bill must not make a page run a query its user never
// started.
TEST_F(ReportsAfterPostingTest, AStockReportNotRunYetStillAsksForItsRun) {
    QWidget* tab = Open(u"库存统计报告");
    ASSERT_NE(nullptr, tab);
    auto* page =
        dynamic_cast<CStockRptDlg*>(dynamic_cast<CStockRptContainerDlg*>(tab)->ReportPage());
    ASSERT_NE(nullptr, page);
    SellInTheForm();
    Open(u"库存统计报告");
    Flush();
    // The name is also part of 特级红富士苹果礼盒装, so a row of either product would fail this check.
    EXPECT_EQ(std::string::npos, GridText(page->m_pGrid).find("苹果"));
}
