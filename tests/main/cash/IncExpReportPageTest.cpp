// The page "收支统计报告" over a month posted through the services: the summary against
// the journal, the detail with and without groups, the exact drill-down, the view buttons,
// the chart, the rights, the grid's rows, the date rules, printing and a failed query.

#include "IncExpTestSupport.h"

#include "GrapRadioBox.h"
#include "MSChart.h"
#include "ProjectSelectDlg.h"
#include "RecordingDialogRunner.h"
#include "SkinLabel.h"

namespace {

// Drives the report page inside a logged-in main window through clicks, keys and picker messages,
// then reads back grid cells, widget state and recorded dialogs. A test usually logs in, posts
// entries, opens the report and queries a period; only then are there rows to check. Grid row 1
// holds the totals and the items or entries start at row 2, which the row numbers below rely on.
// The page moves between the summary, level 1, and the detail, level 2, and a type or item left in
// its boxes carries over to the next query. Rights and the grouping switch must be written before
// the report opens.
class IncExpReportPageTest : public IncExpTest {
protected:
    // Amounts are held as text because the cells are compared as strings: "1500.00" matches,
    // "1500" would not.
    struct SummaryLine {
        const char16_t* item;
        const char16_t* in;
        const char16_t* out;
        const char16_t* type;
    };
    // Checks the lines in order from row 2 and then that the row after them is empty, so a surplus
    // row fails as well as a missing one. Four lines fill rows 2 to 5 and row 6 must be empty. The
    // totals in row 1 are left to the caller.
    static void ExpectSummary(CIncExpReportDlg* page, const std::vector<SummaryLine>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(CString(lines[i].item).ToUtf8());
            const int row = static_cast<int>(i) + 2;
            EXPECT_EQ(CString(lines[i].item), ReportCell(page, CIncExpReportDlg::ColItem, row));
            EXPECT_EQ(CString(lines[i].in), ReportCell(page, CIncExpReportDlg::ColIn, row));
            EXPECT_EQ(CString(lines[i].out), ReportCell(page, CIncExpReportDlg::ColOut, row));
            EXPECT_EQ(CString(lines[i].type), ReportCell(page, CIncExpReportDlg::ColAccType, row));
        }
        EXPECT_TRUE(ReportCell(page, CIncExpReportDlg::ColItem, static_cast<int>(lines.size()) + 2)
                        .IsEmpty());
    }
    // The detail rows from row 2 on as "item|amount" ("小计|sum" for a subtotal, "item|"
    // for a group header), up to the first empty row.
    static std::vector<CString> DetailRows(CIncExpReportDlg* page) {
        std::vector<CString> rows;
        for (int row = 2; row <= page->m_pGrid->GetMaxRows(); ++row) {
            const CString first = ReportCell(page, CIncExpReportDlg::ColDate, row);
            const CString item = ReportCell(page, CIncExpReportDlg::ColProject, row);
            const CString amount = ReportCell(page, CIncExpReportDlg::ColAmount, row);
            // A group header has no amount but has text in its first column, so both cells must be
            // empty before the list counts as ended.
            if (first.IsEmpty() && amount.IsEmpty()) {
                break;
            }
            // Headers and subtotals leave the item column empty and carry their text in the first
            // column, which then takes the item's place.
            rows.push_back((item.IsEmpty() ? first : item) + u"|" + amount);
        }
        return rows;
    }
};

TEST_F(IncExpReportPageTest, TheSummaryAddsUpToTheJournal) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    // Outside the month, and a transfer within it, stay out of the report.
    PostEntry(u"支出", u"2025-04-01", u"房租", 7, u"现金", u"SZD20250401");
    CppSQLite3DB& db = Db();
    // The transfer needs an account of its own to land in, and this one starts with a balance of
    // 0.
    AddAccount(db, u"工行", u"0");
    CString error;
    db.execDML(u"begin transaction;");
    // Dated within March, so the period alone would not keep it out. Were its 60 counted, income
    // would be 210.50 instead of 150.50 and a further item row would appear.
    CAccountBLL().InsertAccount(db, u"工行", 0, u"收入", u"2025-03-08", u"ZKD2025030001", u"", u"",
                                u"资金转账转入", 60, error, 7);
    db.execDML(u"commit transaction;");
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    // Each item is the sum of its postings: 100 + 50.50 interest, 1000 + 500 rent, 80.25 + 19.75
    // utilities. The deposit has a single entry of 300.
    ExpectSummary(page, {{u"利息收入", u"150.50", u"0.00", u"收入"},
                         {u"房租", u"0.00", u"1500.00", u"支出"},
                         {u"房租押金", u"0.00", u"300.00", u"支出"},
                         {u"水电煤气", u"0.00", u"100.00", u"支出"}});
    EXPECT_EQ(CString(u"合计"), ReportCell(page, 0, 1));
    EXPECT_EQ(CString(u"150.50"), ReportCell(page, CIncExpReportDlg::ColIn, 1));
    EXPECT_EQ(CString(u"1900.00"), ReportCell(page, CIncExpReportDlg::ColOut, 1));
    // Income less expense: 150.50 - 1900.00 = -1749.50.
    EXPECT_EQ(CString(u"-1749.50"), ReportCell(page, CIncExpReportDlg::ColBalance, 1));
    EXPECT_TRUE(page->m_btnExport->isEnabled());

    // The journal of the till over the same month shows the same totals.
    m_dialog->OpenFunction(1, u"资金流水");
    Flush();
    auto* journal = dynamic_cast<CCashJournalDlg*>(m_dialog->m_tabBar->FindTabWindow(u"资金流水"));
    ASSERT_NE(nullptr, journal);
    Query(journal, MonthStart(), MonthEnd());
    // Compared as numbers, so only the value in the journal's totals row counts, not how it is
    // formatted.
    EXPECT_DOUBLE_EQ(150.5, _wtof(Cell(journal, CCashJournalDlg::ColIn, 1)));
    EXPECT_DOUBLE_EQ(1900, _wtof(Cell(journal, CCashJournalDlg::ColOut, 1)));

    // A type and an item filter keep the rows that contain them.
    ChooseType(page, u"支出");
    // Setting the text runs nothing by itself, hence the click that follows.
    page->m_editItem->setText(QStringLiteral("房租"));
    QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
    // "房租" is also part of "房租押金", so both rows stay. The type drops the interest and the item
    // text drops the utilities.
    ExpectSummary(page, {{u"房租", u"0.00", u"1500.00", u"支出"},
                         {u"房租押金", u"0.00", u"300.00", u"支出"}});

    // A month without entries keeps only its zero totals, and nothing to print or export.
    QueryReport(page, QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_TRUE(ReportCell(page, CIncExpReportDlg::ColItem, 2).IsEmpty());
    EXPECT_EQ(CString(u"0.00"), ReportCell(page, CIncExpReportDlg::ColOut, 1));
    EXPECT_FALSE(page->m_btnExport->isEnabled());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
}

// Runs the same month with grouping off and on. Each round needs its own login and page, because
// the open report does not pick up a changed switch.
TEST_F(IncExpReportPageTest, DetailGroupsMatchTheSummaryRows) {
    struct Case {
        const char* name;
        bool grouping;
        // What DetailRows must return, beginning with grid row 2. The grouped case has 11 strings,
        // so its last subtotal stands in row 12.
        std::vector<const char16_t*> rows;
    };
    const Case cases[] = {
        {"by date, no groups",
         false,
         {u"房租|1000.00", u"房租押金|300.00", u"水电煤气|80.25", u"房租|500.00",
          u"水电煤气|19.75"}},
        {"one group per item with its subtotal",
         true,
         {u"房租|", u"房租|1000.00", u"房租|500.00", u"小计|1500.00", u"房租押金|",
          u"房租押金|300.00", u"小计|300.00", u"水电煤气|", u"水电煤气|80.25", u"水电煤气|19.75",
          u"小计|100.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before OpenReport, which is when the switch is read.
        SetGrouping(c.grouping);
        ASSERT_TRUE(LogIn());
        PostMonth();
        CIncExpReportDlg* page = OpenReport();
        ASSERT_NE(nullptr, page);
        QueryReport(page, MonthStart(), MonthEnd());
        const int row = SummaryRow(page, u"水电煤气");
        ASSERT_GT(row, 0);
        DrillDown(page, row);
        ASSERT_EQ(2, page->m_nLevel);
        // Every expense item of the month: the picker's "全部项目" empties the item box.
        page->m_editItem->setText(QString());
        // The drill-down also left the type at "支出", so this query lists the five expenses and
        // neither of the two incomes.
        QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
        std::vector<CString> expected(c.rows.begin(), c.rows.end());
        EXPECT_EQ(expected, DetailRows(page));
        // The same total in both cases: 1000 + 300 + 80.25 + 500 + 19.75 = 1900. Subtotal rows
        // must not be added in again.
        EXPECT_EQ(CString(u"1900.00"), ReportCell(page, CIncExpReportDlg::ColAmount, 1));
        if (c.grouping) {
            COLORREF back = 0;
            COLORREF text = 0;
            // Row 12 is the last subtotal and row 2 the first group header. COLORREF keeps blue in
            // its high byte, so the subtotal is dark blue on light grey and the header pure blue.
            page->m_pGrid->GetColor(CIncExpReportDlg::ColAmount, 12, &back, &text);
            EXPECT_EQ(0xF0F0F0u, back);
            EXPECT_EQ(0xA50000u, text);
            page->m_pGrid->GetColor(CIncExpReportDlg::ColAmount, 2, &back, &text);
            EXPECT_EQ(0xFF0000u, text);
            // The last written row is the closing subtotal, not the last entry in row 11.
            EXPECT_EQ(12, page->m_nLastWritten);
        }
        // The window goes before the file it works on. Without the removal the second round would
        // post the month on top of the first and double the amounts.
        m_dialog.reset();
        std::filesystem::remove(m_folder.file("data.lmr"));
    }
}

// The summary's item filter matches any name containing the text, but a drill-down must match the
// name exactly. Otherwise "房租押金" would slip in and the total would be 1800.00 instead of 1500.00.
TEST_F(IncExpReportPageTest, ADrillDownListsOnlyTheItemsOwnEntries) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    // Must be in place before PrintReport is called, so that the print request is recorded here.
    CRecordingDialogRunner runner;
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    const int row = SummaryRow(page, u"房租");
    ASSERT_GT(row, 0);
    // A double click on the item's name is the second way into the detail; the other tests use the
    // row's detail cell.
    DoubleClickCell(page->m_pGrid, CIncExpReportDlg::ColItem, row);
    ASSERT_EQ(2, page->m_nLevel);
    EXPECT_EQ(CString(u"收支统计报告明细"), CStringOf(page->m_btnTitle->text()));
    EXPECT_EQ(CString(u"房租"), page->m_editItem->GetWindowText());
    EXPECT_EQ(CString(u"支出"), page->m_editType->GetWindowText());
    EXPECT_TRUE(page->m_btnBack->isVisible());
    // Pins the layout at level 2, where the back button is visible too: the export button starts
    // 80 pixels from the left edge of its parent.
    EXPECT_EQ(80, page->m_btnExport->geometry().left());
    EXPECT_EQ((std::vector<CString>{u"房租|1000.00", u"房租|500.00"}), DetailRows(page));
    EXPECT_EQ(CString(u"1500.00"), ReportCell(page, CIncExpReportDlg::ColAmount, 1));

    // Its print stages the same entries.
    page->PrintReport(2);
    ASSERT_EQ(1u, runner.prints.size());
    // The two rent entries of 1000 and 500; neither the totals row nor the deposit is counted.
    EXPECT_EQ(2, runner.prints[0].request.m_nEntryCount);

    // Back: the summary of everything, the cursor on the row drilled down from.
    QTest::mouseClick(page->m_btnBack, Qt::LeftButton);
    EXPECT_EQ(1, page->m_nLevel);
    EXPECT_EQ(CString(u"全部"), page->m_editType->GetWindowText());
    EXPECT_EQ(CString(u"全部项目"), page->m_editItem->GetWindowText());
    EXPECT_EQ(row, page->m_nHighlighted);
    EXPECT_FALSE(page->m_btnBack->isVisible());

    // The totals row and an empty row are no item.
    for (const int invalid : {1, SummaryRow(page, u"水电煤气") + 1}) {
        SCOPED_TRACE(invalid);
        // A new recorder for each pass, so the last tip checked below belongs to this row and not
        // to the one before.
        CTipRecorder tips;
        // ShowDetail takes no row and works from the active cell, so the cell has to be set first.
        // "水电煤气" is the last item, in row 5, which makes the row after it empty.
        page->m_pGrid->SetActiveCell(CIncExpReportDlg::ColItem, invalid);
        page->ShowDetail();
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString(u"请选择一条有效数据！"), tips.Tips().back().text);
        EXPECT_EQ(1, page->m_nLevel);
    }
}

TEST_F(IncExpReportPageTest, TheViewButtonsShowOnlyForOneType) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->m_btnChartMode->isVisible());
    struct Case {
        const char16_t* type;
        bool shown;
    };
    // "全部" comes last so that the buttons have to disappear again after being shown, not merely
    // stay hidden from the start.
    const Case cases[] = {{u"收入", true}, {u"支出", true}, {u"全部", false}};
    QueryReport(page, MonthStart(), MonthEnd());
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        ChooseType(page, c.type);
        EXPECT_EQ(c.shown, page->m_btnChartMode->isVisible());
        EXPECT_EQ(c.shown, page->m_btnGridMode->isVisible());
        // ChooseType is not followed by a click on the query button, so a matching type in row 2
        // also proves that the choice itself reran the report.
        const CString first = ReportCell(page, CIncExpReportDlg::ColAccType, 2);
        EXPECT_TRUE(CString(c.type) == u"全部" || first == c.type) << first.ToUtf8();
    }
    // In the detail level they stay hidden whatever the type.
    DrillDown(page, SummaryRow(page, u"房租"));
    ChooseType(page, u"收入");
    EXPECT_FALSE(page->m_btnChartMode->isVisible());
}

TEST_F(IncExpReportPageTest, TheChartShowsTheLargestItemsOfOneType) {
    ASSERT_TRUE(LogIn());
    // Distinct amounts in falling order give the chart one possible ranking. The last name has
    // eight characters, long enough to be shortened in its label.
    const struct {
        const char16_t* item;
        double amount;
    } items[] = {
        {u"房租", 700},     {u"水电煤气", 600}, {u"员工工资", 500},         {u"运费", 400},
        {u"办公用品", 300}, {u"税收支出", 200}, {u"办公用品及耗材费", 100},
    };
    for (const auto& item : items) {
        PostEntry(u"支出", u"2025-03-05", item.item, item.amount, u"现金");
    }
    // Larger than any of the expenses, so it would come first in the chart if the type were
    // ignored.
    PostEntry(u"收入", u"2025-03-05", u"利息收入", 900, u"现金");
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    ChooseType(page, u"支出");
    page->m_editTopCount->setText(QStringLiteral("20"));
    // The text alone does not tell the page of a choice. This message does, with the box's control
    // ID in lParam, as ChooseType does for the type.
    SendMessage(page, WM_PICKER_CHOSEN, 0, GetDlgCtrlID(page->m_editTopCount));
    EXPECT_EQ(20, page->m_nTopCount);
    QTest::mouseClick(page->m_btnChartMode, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(page->m_bChartView);
    EXPECT_TRUE(page->m_chart->isVisible());
    EXPECT_FALSE(page->m_pGrid->isVisible());
    EXPECT_TRUE(page->m_radBar->isVisible());
    EXPECT_TRUE(page->m_editTopCount->isVisible());
    // The button of the view already shown is disabled, so only the other view can be chosen.
    EXPECT_FALSE(page->m_btnChartMode->isEnabled());
    EXPECT_TRUE(page->m_btnGridMode->isEnabled());
    const std::vector<CMSChart::DataPoint>& points = page->m_chart->GetChartData();
    // The limit of 20 is above the seven expense items, so none is cut off.
    ASSERT_EQ(7u, points.size());
    EXPECT_EQ(7, page->m_chart->ShownPointCount());
    EXPECT_EQ(CString(u"[房租]"), points[0].label);
    EXPECT_DOUBLE_EQ(700, points[0].value);
    // Six characters of the name are kept and three dots stand for the rest: "办公用品及耗材费" loses its
    // last two.
    EXPECT_EQ(CString(u"[办公用品及耗...]"), points[6].label);
    EXPECT_EQ(CString(u"支出项目统计图"), page->m_chart->GetTitleText());
    EXPECT_EQ(CString(u"项目"), page->m_chart->GetCategoryAxisTitle());
    EXPECT_EQ(CMSChart::ChartTypeBar, page->m_chart->GetChartType());

    // The pie, and a top 5 of the same.
    QTest::mouseClick(page->m_radPie, Qt::LeftButton);
    EXPECT_EQ(CMSChart::ChartTypePie, page->m_chart->GetChartType());
    page->m_editTopCount->setText(QStringLiteral("5"));
    SendMessage(page, WM_PICKER_CHOSEN, 0, GetDlgCtrlID(page->m_editTopCount));
    // Five of the seven remain, so the message also updates a chart that is already on screen.
    EXPECT_EQ(5u, page->m_chart->GetChartData().size());

    // The other type has its own title; back to the grid.
    ChooseType(page, u"收入");
    // One item is fewer than the limit of 5, and the chart must not be padded.
    ASSERT_EQ(1u, page->m_chart->GetChartData().size());
    EXPECT_EQ(CString(u"收入项目统计图"), page->m_chart->GetTitleText());
    QTest::mouseClick(page->m_btnGridMode, Qt::LeftButton);
    EXPECT_FALSE(page->m_bChartView);
    EXPECT_FALSE(page->m_chart->isVisible());
    EXPECT_TRUE(page->m_pGrid->isVisible());
}

TEST_F(IncExpReportPageTest, ThePopUpsFillTheirBoxes) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    ChooseType(page, u"支出");

    // The item picker lists the type's items under "全部项目".
    QTest::mouseClick(page->m_btnItem, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(nullptr, page->m_pItemPicker);
    EXPECT_TRUE(page->m_pItemPicker->isVisible());
    // More than the "全部项目" row must be there, or the loop below would check nothing.
    ASSERT_GT(page->m_pItemPicker->GetRowCount(), 1);
    EXPECT_EQ(CString(u"全部项目"), page->m_pItemPicker->RowName(0));
    for (int row = 1; row < page->m_pItemPicker->GetRowCount(); ++row) {
        EXPECT_EQ(1, Db().execScalar(u"select count(*) from Project where ProjectName=? and "
                                     u"AccountType='支出'",
                                     page->m_pItemPicker->RowName(row)))
            << page->m_pItemPicker->RowName(row).ToUtf8();
    }
    // A pick fills the box; the query waits for "统计(&S)".
    page->m_pItemPicker->ReturnSelection(u"房租押金");
    EXPECT_EQ(CString(u"房租押金"), page->m_editItem->GetWindowText());
    EXPECT_FALSE(page->m_pItemPicker->isVisible());
    EXPECT_GT(SummaryRow(page, u"水电煤气"), 0) << "not run yet";
    // The Return key must work on the button just as a click does in the other queries.
    QTest::keyClick(page->m_btnQuery, Qt::Key_Return);
    EXPECT_EQ(0, SummaryRow(page, u"水电煤气"));
    EXPECT_GT(SummaryRow(page, u"房租押金"), 0);
    // "全部项目" empties the box, which means every item.
    QTest::mouseClick(page->m_btnItem, Qt::LeftButton);
    page->m_pItemPicker->ReturnSelection(u"全部项目");
    EXPECT_TRUE(page->m_editItem->GetWindowText().IsEmpty());
    QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
    EXPECT_GT(SummaryRow(page, u"水电煤气"), 0);

    // The type drop-down offers all three types at level 1 in the grid view.
    QTest::mouseClick(page->m_btnType, Qt::LeftButton);
    ASSERT_NE(nullptr, page->m_pListPicker);
    // In this view the drop-down has to include "全部", which the list of the two single types would
    // lack.
    EXPECT_EQ(CDatePeriodDlg::TypeIncomeExpenseAll, page->m_pListPicker->GetChoiceType());
    page->m_pListPicker->hide();
    // The period pop-up sets both pickers and its name, and the query waits.
    QTest::mouseClick(page->m_btnPeriod, Qt::LeftButton);
    ASSERT_NE(nullptr, page->m_pPeriodPicker);
    EXPECT_TRUE(page->m_pPeriodPicker->isVisible());
    page->m_pPeriodPicker->ApplyChoice(u"本月", CTime(2026, 12, 1, 0, 0, 0),
                                       CTime(2026, 12, 27, 0, 0, 0));
    EXPECT_EQ(CString(u"本月"), page->m_editPeriod->GetWindowText());
    // Nothing is posted in December 2026, so the utilities row still listed below shows that the
    // period was set without a query.
    EXPECT_EQ(QDate(2026, 12, 1), page->m_dtpFrom->date());
    EXPECT_EQ(QDate(2026, 12, 27), page->m_dtpTo->date());
    EXPECT_GT(SummaryRow(page, u"水电煤气"), 0) << "not run yet";

    // Escape closes nothing; the arrows wrap in the grid.
    QTest::keyClick(page->m_btnQuery, Qt::Key_Escape);
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"收支统计报告"));
    // Starting on the last row, Down must go to row 1, and Up from there back to the last row.
    const int last = page->m_pGrid->GetMaxRows();
    page->m_pGrid->SetActiveCell(1, last);
    m_dialog->activateWindow(); // the pop-ups took it
    QApplication::processEvents();
    page->m_pGrid->setFocus();
    // The key goes to the widget that really has the focus, which may be a child of the grid, so
    // there must be one.
    ASSERT_NE(nullptr, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(1, page->m_nHighlighted);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(last, page->m_nHighlighted);
}

// One set of rights with the buttons it must show. A single flag serves print and preview, which
// appear and vanish together.
struct RightsCase {
    const char* name;
    std::vector<const char16_t*> rights;
    bool exportShown;
    bool printShown;
};

// Deriving from the page fixture gives the parameterized test the same helpers without running the
// plain tests a second time.
class IncExpReportRightsTest : public IncExpReportPageTest,
                               public ::testing::WithParamInterface<RightsCase> {};

TEST_P(IncExpReportRightsTest, PrintAndExportFollowTheRights) {
    const RightsCase& c = GetParam();
    // The rights are written to the database before the login.
    ASSERT_TRUE(LogInWithRightList(c.rights));
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.exportShown, page->m_btnExport->isVisible());
    EXPECT_EQ(c.printShown, page->m_btnPrint->isVisible());
    EXPECT_EQ(c.printShown, page->m_btnPreview->isVisible());
    if (c.printShown) {
        // Without export the print button takes its place.
        const int left = c.exportShown ? page->m_btnExport->geometry().right() + 1 : 10;
        // The button may start up to 19 pixels after the expected edge, which leaves room for a
        // gap. In QRect, right() is the last pixel inside, so right() + 1 is the first one beyond
        // the neighbour.
        EXPECT_LE(left, page->m_btnPrint->geometry().left());
        EXPECT_GT(left + 20, page->m_btnPrint->geometry().left());
        // Preview must follow print with no gap at all.
        EXPECT_EQ(page->m_btnPrint->geometry().right() + 1, page->m_btnPreview->geometry().left());
    }
}

// 1601 brings print and preview, 1602 brings export. 1600 is in each set because the page has to
// open even when neither button is shown.
INSTANTIATE_TEST_SUITE_P(
    Rights, IncExpReportRightsTest,
    ::testing::Values(RightsCase{"Both", {u"1600", u"1601", u"1602"}, true, true},
                      RightsCase{"PrintOnly", {u"1600", u"1601"}, false, true},
                      RightsCase{"ExportOnly", {u"1600", u"1602"}, true, false},
                      RightsCase{"Neither", {u"1600"}, false, false}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

TEST_F(IncExpReportPageTest, ASmallPageStillShowsSixteenNumberedRows) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(900, 320);
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    page->resize(880, 250);
    QApplication::processEvents();
    // However low the page is, the count of visible rows must not fall under 16.
    EXPECT_GE(page->m_nVisibleRows, 16);
    ASSERT_GE(page->m_pGrid->GetMaxRows(), 16);
    EXPECT_EQ(CString(u"合计"), ReportCell(page, 0, 1));
    for (int row = 2; row <= 16; ++row) {
        // Row 1 is the totals row, so numbering starts at 1 in row 2 and row 16 shows 15. Nothing
        // has been posted, so rows without an item are numbered too.
        EXPECT_EQ(row - 1, _wtoi(ReportCell(page, 0, row))) << row;
    }
}

TEST_F(IncExpReportPageTest, DateRulesClampWithoutRunningTheQuery) {
    struct Case {
        const char* name;
        QDate from; // set first
        QDate to;   // then
        QDate expectedFrom;
        QDate expectedTo;
    };
    // The third case ends in 2099 so that today, which replaces its from date, does not itself lie
    // after the to date.
    const Case cases[] = {
        {"a from date before 2000", QDate(1995, 5, 5), QDate(2025, 3, 31), QDate(1999, 12, 31),
         QDate(2025, 3, 31)},
        {"a to date before the from date", QDate(2025, 3, 10), QDate(2025, 3, 1),
         QDate(2025, 3, 10), QDate(2025, 3, 10)},
        {"a from date before 1970 is today", QDate(1960, 1, 1), QDate(2099, 1, 1),
         QDate::currentDate(), QDate(2099, 1, 1)},
    };
    ASSERT_TRUE(LogIn());
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(CString(u"本月"), page->m_editPeriod->GetWindowText());
    EXPECT_EQ(1, page->m_dtpFrom->date().day());
    // Posted after the page has opened. A query run by a date change would now find entries, for
    // example over the first case's range up to 2025-03-31, and fill row 2.
    PostMonth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the to date far ahead first, since a from date later than the to date is pulled
        // back. Without this, the 2025-03-10 left by the second case would hold back the third
        // case's today.
        page->m_dtpTo->setDate(QDate(2099, 12, 31));
        page->m_dtpFrom->setDate(c.from);
        page->m_dtpTo->setDate(c.to);
        EXPECT_EQ(c.expectedFrom, page->m_dtpFrom->date());
        EXPECT_EQ(c.expectedTo, page->m_dtpTo->date());
        EXPECT_EQ(CString(u"自定义"), page->m_editPeriod->GetWindowText());
        EXPECT_TRUE(ReportCell(page, CIncExpReportDlg::ColItem, 2).IsEmpty()) << "no query";
    }
    // A from date after the to date becomes the to date.
    page->m_dtpFrom->setDate(QDate(2025, 3, 1));
    page->m_dtpTo->setDate(QDate(2025, 3, 15));
    // The 20th lies after the 15th, so the from date drops to the 15th and the to date does not
    // move.
    page->m_dtpFrom->setDate(QDate(2025, 3, 20));
    EXPECT_EQ(QDate(2025, 3, 15), page->m_dtpFrom->date());
    EXPECT_EQ(QDate(2025, 3, 15), page->m_dtpTo->date());
}

TEST_F(IncExpReportPageTest, PrintHandsTheDialogTheJobOfItsLevel) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    CRecordingDialogRunner runner;
    // Plays the user's part in the dialog: it asks for three copies and returns 1 as the dialog's
    // result.
    runner.onPrint = [](CPageContext&, NotePrintRequest& request) {
        request.m_nCopies = 3;
        return 1;
    };
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    // The order matters: the preview is taken at level 1 and the print at level 2, giving one job
    // of each level and each action.
    QTest::mouseClick(page->m_btnPreview, Qt::LeftButton);
    DrillDown(page, SummaryRow(page, u"水电煤气"));
    QTest::mouseClick(page->m_btnPrint, Qt::LeftButton);
    // The request expected for each job. Action 4 comes from the preview button and 2 from the
    // print button. The summary has four item rows, the utilities detail two entries.
    struct Expected {
        const char16_t* file;
        const char16_t* type;
        const char16_t* caption;
        int action;
        int entries;
        int copies;
    };
    const Expected expected[] = {
        {u"AccReportBill.ndf", u"收支统计报告", u"收支统计报告", 4, 4, 1},
        {u"AccReportItemBill.ndf", u"收支统计明细", u"收支统计明细打印", 2, 2, 3},
    };
    ASSERT_EQ(2u, runner.prints.size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const NotePrintRequest& request = runner.prints[i].request;
        EXPECT_EQ(CString(expected[i].file), request.m_strNoteFile);
        EXPECT_EQ(CString(expected[i].type), request.m_strNoteType);
        EXPECT_EQ(CString(expected[i].caption), request.m_strCaption);
        EXPECT_EQ(expected[i].action, request.m_nAction);
        EXPECT_EQ(expected[i].entries, request.m_nEntryCount);
        EXPECT_EQ(expected[i].copies, request.m_nCopies) << "the copies the dialog gave back";
        EXPECT_GT(runner.prints[i].stagedRows, 0);
    }
    // The page keeps the number of copies from the dialog after the job is done.
    EXPECT_EQ(3, page->m_nPrintCopies);

    // Nothing to print opens nothing.
    QTest::mouseClick(page->m_btnBack, Qt::LeftButton);
    QueryReport(page, QDate(2025, 1, 1), QDate(2025, 1, 31));
    page->PrintReport(2);
    page->PrintReport(4);
    // Still the two jobs from above, although PrintReport was called for both actions on the empty
    // month.
    EXPECT_EQ(2u, runner.prints.size());
    // The staging table is empty at the end, so the finished jobs leave no rows behind for a later
    // print.
    EXPECT_EQ(0, Scalar(u"select count(*) from SysPrintData"));
}

TEST_F(IncExpReportPageTest, AFailedQueryIsToldNotShownAsAnEmptyReport) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    ASSERT_GT(SummaryRow(page, u"房租"), 0);
    // With the table gone under its name the next query must fail. The report was filled
    // beforehand, so rows left standing would be noticed.
    Db().execDML(u"alter table Account rename to AccountAway");
    // Has to exist before the click, so that the message box raised by the failure is caught here.
    CScriptedMsgBox boxes;
    QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
    // Renamed back before the first assertion, so a failing ASSERT cannot leave the database
    // without its table.
    Db().execDML(u"alter table AccountAway rename to Account");
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"收支统计报告"), boxes.Calls()[0].caption);
    // The box must pass on the database's own error, which names the table, and not just a general
    // text.
    EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"Account")) << boxes.Calls()[0].text.ToUtf8();
    EXPECT_TRUE(ReportCell(page, CIncExpReportDlg::ColItem, 2).IsEmpty());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
}

} // namespace

TEST_F(IncExpReportPageTest, ARunReportShowsAJournalEntryWhenItsTabIsShownAgain) {
    ASSERT_TRUE(LogIn());
    PostMonth();
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    // From March to today, the day the entry pane gives a new entry.
    QueryReport(page, MonthStart(), Today());
    // Kept for the checks at the end. The new income goes to an item already listed, so the row
    // must stay where it is.
    const int row = SummaryRow(page, u"利息收入");
    ASSERT_GT(row, 0);
    EXPECT_EQ(CString(u"150.50"), ReportCell(page, CIncExpReportDlg::ColIn, row));

    // 10.00 more interest entered with the journal's own buttons.
    CCashJournalDlg* journal = OpenJournal();
    ASSERT_NE(nullptr, journal);
    QTest::mouseClick(journal->m_btnIncome, Qt::LeftButton);
    QApplication::processEvents();
    journal->m_editAmount->setText(QStringLiteral("10"));
    journal->m_editItem->setText(QStringLiteral("利息收入"));
    QTest::mouseClick(journal->m_btnSave, Qt::LeftButton);
    QApplication::processEvents();
    // The posted incomes are 100 and 50.5, so one row with 10 can only be the entry just saved.
    ASSERT_EQ(1, Scalar(u"select count(*) from Account where InAmount=10"));

    // Its tab shown again: the report ran again with the period it had.
    ASSERT_EQ(page, OpenReport());
    // Polls for up to ten seconds, since the rerun need not be finished when OpenReport returns.
    // The expected value is 150.50 + 10.00 = 160.50.
    EXPECT_TRUE(QTest::qWaitFor(
        [page, row] {
            return ReportCell(page, CIncExpReportDlg::ColIn, row) == CString(u"160.50");
        },
        10000))
        << ReportCell(page, CIncExpReportDlg::ColIn, row).ToUtf8();
    EXPECT_EQ(CString(u"利息收入"), ReportCell(page, CIncExpReportDlg::ColItem, row));
}
