// The debt pages' tables of cases: rights, the date pickers of the three pages, stepping
// through the report's partners, the chart's top-N and labels, the statement's mode text,
// and the statement's print that asks for a partner first.

#include "DebtTestSupport.h"

#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "RecordingDialogRunner.h"
#include "ReportPartnerFilter.h"
#include "ScriptedMsgBox.h"
#include "SkinLabel.h"

#include <algorithm>

namespace {

// Adds one helper to DebtTest: a real mouse click on a button that sits inside a grid cell. The
// cases below share nothing else here, and each logs in and posts its own bills.
class DebtPagesTest : public DebtTest {
protected:
    // Sends the click to the child widget under the cell's centre, so the button's own signal path
    // is exercised. The assert inside returns from this helper only; the calling test goes on to
    // its next check.
    void ClickButtonCell(CSpreadGrid* grid, int col, int row) {
        grid->ShowCell(col, row);
        QApplication::processEvents();
        // Read after the scroll and the event pass, because scrolling moves the cell and a
        // rectangle taken earlier would point at another place.
        const QRect cell = grid->GetCellRect(col, row);
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        // mapFrom needs the grid to be an ancestor of the target, which holds because childAt
        // found the target inside the grid.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }
};

TEST_F(DebtPagesTest, RightsShowButtonsAndGuardTheLedger) {
    ASSERT_TRUE(LogIn());
    PostCustomerFixture(true);
    PostCustomerFixture(false);
    // One login and one page per row. The print flag stands for print and preview together. The
    // balloon matters for the report pages only; there nullptr means that the ledger must open.
    struct Case {
        const char* name;
        std::vector<const char16_t*> rights;
        const char16_t* page;
        bool print;
        bool exportShown;
        const char* balloon; // when the ledger is refused
    };
    // On the reports the print and export rights are granted together, and the refusal text
    // differs between the two sides. On the statements each right is granted alone, so 1901 must
    // show print without export and 1902 export without print.
    const std::vector<Case> cases = {
        {"0600 only", {u"0600"}, u"应收欠款报告", false, false, "您没有查看应收明细账的权限！\r\n"},
        {"0601 0604", {u"0600", u"0601", u"0604"}, u"应收欠款报告", true, true, nullptr},
        {"0700 only", {u"0700"}, u"应付欠款报告", false, false, "您没有查看明细账的权限！\r\n"},
        {"0701 0704", {u"0700", u"0701", u"0704"}, u"应付欠款报告", true, true, nullptr},
        {"1900 only", {u"1900"}, u"应收对账单", false, false, nullptr},
        {"1901", {u"1900", u"1901"}, u"应收对账单", true, false, nullptr},
        {"1902", {u"1900", u"1902"}, u"应收对账单", false, true, nullptr},
        {"2000 only", {u"2000"}, u"应付对账单", false, false, nullptr},
        {"2001", {u"2000", u"2001"}, u"应付对账单", true, false, nullptr},
        {"2002", {u"2000", u"2002"}, u"应付对账单", false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clerk's permission document is made from the rights at the next login.
        m_dialog->m_db.execDML(u"delete from UserResourceNew where UserName='2'");
        // The delete above goes through this dialog's m_db, so it has to run before the dialog is
        // destroyed. Page pointers from the previous round are dead from here on.
        m_dialog.reset();
        ASSERT_TRUE(LogInClerkWith(c.rights));
        m_dialog->resize(1000, 680);
        m_dialog->show();
        const CString name = c.page;
        // Find returns -1 when the text is absent, so this picks the statement pages. They have no
        // ledger to open and leave the round early.
        if (name.Find(u"对账单") >= 0) {
            CStatementDlg* statement = OpenStatement(name);
            ASSERT_NE(nullptr, statement);
            EXPECT_EQ(c.print, statement->m_btnPrint->isVisible());
            EXPECT_EQ(c.print, statement->m_btnPreview->isVisible());
            EXPECT_EQ(c.exportShown, statement->m_btnExport->isVisible());
            continue;
        }
        CRecPayRptDlg* page = OpenReport(name);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.print, page->m_btnPrint->isVisible());
        EXPECT_EQ(c.print, page->m_btnPreview->isVisible());
        EXPECT_EQ(c.exportShown, page->m_btnExport->isVisible());
        RunMarch(page);
        // Created after the report has run, so that the tip read below comes from the click on the
        // ledger button.
        CTipRecorder tips;
        // Row 1 holds the total, so row 2 is the first partner; column 8 holds the button that
        // opens the ledger.
        ClickButtonCell(page->m_pGrid, 8, 2);
        CRecPayItemDlg* ledger = Ledger();
        // The ledger page must exist even when access is refused; what the right changes is
        // whether it becomes visible.
        ASSERT_NE(nullptr, ledger);
        if (c.balloon != nullptr) {
            ASSERT_FALSE(tips.Tips().empty());
            EXPECT_EQ(c.balloon, Text(tips.Tips().back().text));
            EXPECT_FALSE(ledger->isVisible());
            EXPECT_TRUE(page->isVisible());
        } else {
            EXPECT_TRUE(ledger->isVisible());
            EXPECT_EQ(c.print, ledger->m_btnPrint->isVisible());
            EXPECT_EQ(c.exportShown, ledger->m_btnExport->isVisible());
        }
    }
}

// A double-click on the total row or an empty row asks for a partner.
TEST_F(DebtPagesTest, RowsWithoutAPartnerAskForOne) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture(false);
    CRecPayRptDlg* page = OpenReport(u"应付欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    // Row 1 is the total and row 6 lies below the partners, so neither stands for a partner.
    for (int row : {1, 6}) {
        SCOPED_TRACE(row);
        CTipRecorder tips;
        // The handler takes no position, so the active cell has to be set before it is called.
        page->m_pGrid->SetActiveCell(2, row);
        page->OnGridDblClick();
        ASSERT_EQ(1u, tips.Tips().size());
        EXPECT_EQ("请选择一个供应商！\r\n", Text(tips.Tips()[0].text));
        EXPECT_FALSE(Ledger()->isVisible());
    }
}

// The same date rule on the three pages: the changed bound gives way, a year before 2000
// becomes 1999-12-31, the period reads "自定义", and nothing reruns.
TEST_F(DebtPagesTest, DatePickersOfTheThreePages) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CRecPayRptDlg* report = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, report);
    RunMarch(report);
    OpenLedgerOf(report, 2);
    CRecPayItemDlg* ledger = Ledger();
    CStatementDlg* statement = OpenStatement(u"应收对账单");
    ASSERT_NE(nullptr, statement);
    RunStatement(statement, QStringLiteral("张三"));

    // Borrowed pointers to the widgets of one page, so that a single loop can run the same date
    // cases on all three. The pages keep ownership.
    struct PageCase {
        const char* name;
        QDateEdit* from;
        QDateEdit* to;
        CSkinEdit* period;
        CSpreadGrid* grid;
    };
    const std::vector<PageCase> pages = {
        {"report", report->m_dtpFrom, report->m_dtpTo, report->m_editPeriod, report->m_pGrid},
        {"ledger", ledger->m_dtpFrom, ledger->m_dtpTo, ledger->m_editPeriod, ledger->m_pGrid},
        {"statement", statement->m_dtpFrom, statement->m_dtpTo, statement->m_editPeriod,
         statement->m_pGrid},
    };
    // The picked date goes into one bound, chosen by changeFrom; from and to are what both pickers
    // must show afterwards.
    struct Case {
        const char* name;
        bool changeFrom;
        QDate picked;
        QDate from, to;
    };
    const QDate march1(2024, 3, 1);
    const QDate march31(2024, 3, 31);
    // Each case starts from March 1 to 31. Picking May 1 as the start passes the end, so the start
    // falls back to March 31. A start in 1998 becomes 1999-12-31 and stays, being before the end;
    // an end in 1998 is still before March 1 even after that change, so it becomes March 1.
    const std::vector<Case> cases = {
        {"from after to", true, QDate(2024, 5, 1), march31, march31},
        {"to before from", false, QDate(2024, 2, 1), march1, march1},
        {"from in 1998", true, QDate(1998, 6, 1), QDate(1999, 12, 31), march31},
        {"to in 1998", false, QDate(1998, 6, 1), march1, march1},
        {"inside", true, QDate(2024, 3, 10), QDate(2024, 3, 10), march31},
    };
    for (const PageCase& page : pages) {
        SCOPED_TRACE(page.name);
        // Taken once before any date is changed, and compared after every case to show that the
        // rows were left as they were.
        const std::string before = Cells(page.grid, 2, 1, 6);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Restores both bounds and then the period text, so no case depends on the one before
            // it and "自定义" can only come from the date change that follows.
            SetDates(page.from, page.to, march1, march31);
            page.period->setText(QStringLiteral("本月"));
            (c.changeFrom ? page.from : page.to)->setDate(c.picked);
            EXPECT_EQ(c.from, page.from->date());
            EXPECT_EQ(c.to, page.to->date());
            EXPECT_EQ("自定义", page.period->text().toStdString());
            EXPECT_EQ(before, Cells(page.grid, 2, 1, 6));
        }
    }
}

// Previous and next stay inside the report's list: both ends, and a list of one.
TEST_F(DebtPagesTest, LedgerStepsThroughTheReportsPartners) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CRecPayRptDlg* page = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    // The steps below rely on this order: grid row 2 is index 0 in the list and row 3 is index 1.
    ASSERT_EQ("张三丰", Cell(page->m_pGrid, 2, 2));
    ASSERT_EQ("张三", Cell(page->m_pGrid, 2, 3));

    // The steps are cumulative: each starts from the partner on which the previous one ended, so
    // their order matters.
    struct Step {
        const char* name;
        bool next; // else previous; the first step opens row 2
        int index;
        const char* partner;
        const char* opening;
        bool prevEnabled, nextEnabled;
    };
    // The index runs 0, 1, 1, 0, 0: a step beyond either end leaves the index, the partner and the
    // opening balance unchanged.
    const std::vector<Step> steps = {
        {"next to the last", true, 1, "张三", "150.00", true, false},
        {"next at the last end", true, 1, "张三", "150.00", true, false},
        {"back to the first", false, 0, "张三丰", "999.00", false, true},
        {"previous at the first end", false, 0, "张三丰", "999.00", false, true},
    };
    OpenLedgerOf(page, 2);
    CRecPayItemDlg* ledger = Ledger();
    ASSERT_NE(nullptr, ledger);
    EXPECT_FALSE(ledger->m_btnPrev->isEnabled());
    EXPECT_TRUE(ledger->m_btnNext->isEnabled());
    EXPECT_EQ("999.00", Cell(ledger->m_pGrid, 6, 2));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The handlers are called directly because click() does nothing on a disabled button, and
        // the steps at the ends must reach the handler's own bounds check.
        if (step.next) {
            ledger->OnNextPartner();
        } else {
            ledger->OnPrevPartner();
        }
        EXPECT_EQ(step.index, ledger->m_nCurIndex);
        EXPECT_EQ(step.partner, Text(ledger->PartnerName()));
        EXPECT_EQ(step.opening, Cell(ledger->m_pGrid, 6, 2));
        EXPECT_EQ(step.prevEnabled, ledger->m_btnPrev->isEnabled());
        EXPECT_EQ(step.nextEnabled, ledger->m_btnNext->isEnabled());
    }

    // A report of one partner: neither button.
    ledger->m_btnReturn->click();
    // The longer name is typed because 张三 is also the beginning of 张三丰, and this part needs a list
    // of exactly one.
    page->m_editPartner->setText(QStringLiteral("张三丰"));
    RunMarch(page);
    ASSERT_EQ(1u, page->m_arrCompanyID.size());
    OpenLedgerOf(page, 2);
    EXPECT_FALSE(ledger->m_btnPrev->isEnabled());
    EXPECT_FALSE(ledger->m_btnNext->isEnabled());
    ledger->OnNextPartner();
    EXPECT_EQ(0, ledger->m_nCurIndex);
}

// The chart shows at most top-N partners with a positive balance, labels cut after 6
// characters; with none it is hidden; leaving chart mode hides it.
TEST_F(DebtPagesTest, ChartOfTheLargestBalances) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1000, 680);
    m_dialog->show();
    PostCustomerFixture();
    // Eight characters long, so its label must come out as the first six followed by dots.
    PostDebtBill(true, u"2024-03-02", u"好运来百货批发部", 500, 0);
    PostDebtBill(true, u"2024-03-02", u"预付客户", 10, 0);
    // 10 billed less 80 received gives -70.00, which keeps this partner in the list but out of the
    // count of positive balances.
    PostMoney(true, u"2024-03-03", u"预付客户", 80); // paid in advance: negative balance
    CRecPayRptDlg* page = OpenReport(u"应收欠款报告");
    ASSERT_NE(nullptr, page);
    RunMarch(page);
    ASSERT_EQ(3, page->m_nPositiveCount);
    ASSERT_EQ("-70.00",
              Cell(page->m_pGrid, 6, FindRow(page->m_pGrid, 2, QStringLiteral("预付客户"))));

    page->m_btnChartMode->click();
    EXPECT_TRUE(page->m_bChartMode);
    EXPECT_FALSE(page->m_pGrid->isVisible());
    EXPECT_TRUE(page->m_chart->isVisible());
    EXPECT_EQ("图形模式", page->m_lblMode->text().toStdString());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_FALSE(page->m_btnExport->isEnabled());
    // An assert, since the entries are indexed next. They come largest first: 1039 for 张三丰, then
    // 500.
    ASSERT_EQ(3u, page->m_chart->GetChartData().size());
    EXPECT_EQ("[张三丰]", Text(page->m_chart->GetChartData()[0].label));
    EXPECT_DOUBLE_EQ(1039.0, page->m_chart->GetChartData()[0].value);
    EXPECT_EQ("[好运来百货批...]", Text(page->m_chart->GetChartData()[1].label));
    EXPECT_EQ(CMSChart::ChartTypeBar, page->m_chart->GetChartType());

    struct Case {
        const char* name;
        const char16_t* topN;
        size_t items;
    };
    // Both limits exceed the three positive balances, so the chart keeps three items while m_nTopN
    // must follow the choice.
    const std::vector<Case> cases = {{"top 20 of 3", u"20", 3u}, {"top 5 of 3", u"5", 3u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_btnTopN->click();
        ASSERT_NE(nullptr, page->m_pTopNPopup);
        // The choice is handed straight to the popup; only the text matters for top-N, so both
        // times are left at their defaults.
        page->m_pTopNPopup->ApplyChoice(c.topN, CTime(), CTime());
        EXPECT_EQ(_wtoi(CString(c.topN)), page->m_nTopN);
        EXPECT_EQ(c.items, page->m_chart->GetChartData().size());
    }
    page->m_radPie->click();
    EXPECT_EQ(CMSChart::ChartTypePie, page->m_chart->GetChartType());
    page->m_radBar->click();
    // Lets the event loop run so that the bar chart can be painted before the picture is saved.
    QTest::qWait(20);
    SaveShot(m_container, "rec_rpt_chart.png");

    // Back to the list: the chart is hidden and the grid shown.
    page->m_btnListMode->click();
    EXPECT_FALSE(page->m_bChartMode);
    EXPECT_FALSE(page->m_chart->isVisible());
    EXPECT_TRUE(page->m_pGrid->isVisible());
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
    EXPECT_EQ("列表模式", page->m_lblMode->text().toStdString());
    SaveShot(m_container, "rec_rpt_list.png");

    // No positive balance in April: no chart at all.
    page->m_btnChartMode->click();
    // The chart has to be showing first; otherwise the last check could pass without the rerun
    // having hidden anything.
    ASSERT_TRUE(page->m_chart->isVisible());
    SetDates(page->m_dtpFrom, page->m_dtpTo, QDate(2024, 4, 1), QDate(2024, 4, 30));
    // Debt from bills dated before April would carry into April as an opening balance, so changing
    // the period is not enough. Moving every bill to 2025 puts it after the period's end.
    m_dialog->m_db.execDML(u"update SaleBills set BillDate='2025-01-01'");
    // Changing the dates does not rerun the report, so the button is needed to apply both changes.
    page->m_btnStat->click();
    EXPECT_EQ(0, page->m_nPositiveCount);
    EXPECT_FALSE(page->m_chart->isVisible());
}

// Enter on the partner drop button: the receivables picker lists every customer, the
// payables picker only the suppliers matching the typed text.
TEST_F(DebtPagesTest, EnterOnTheDropButton) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture(true);
    PostCustomerFixture(false);
    // 王五 does not contain the text typed on the payables page and must be filtered out there; 赵六
    // does not match on the receivables page and must be listed all the same.
    PostDebtBill(false, u"2024-03-02", u"王五", 20, 0);
    PostDebtBill(true, u"2024-03-02", u"赵六", 20, 0);
    struct Case {
        const char16_t* page;
        const char* typed;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {u"应收欠款报告", "张三", {"张三丰", "张三", "赵六"}},
        {u"应付欠款报告", "李四", {"李四海", "李四"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.page));
        CRecPayRptDlg* page = OpenReport(c.page);
        ASSERT_NE(nullptr, page);
        page->m_editPartner->setText(QString::fromUtf8(c.typed));
        page->m_btnPartner->setFocus();
        QTest::keyClick(page->m_btnPartner, Qt::Key_Return);
        CListPickerDlg* picker = page->m_pPartner->Picker();
        ASSERT_NE(nullptr, picker);
        ASSERT_TRUE(picker->isVisible());
        std::vector<std::string> listed;
        for (int row = 0; row < picker->GetRowCount(); ++row) {
            listed.push_back(Text(picker->RowName(row)));
        }
        // Checks only that the expected names are present; further rows are allowed.
        for (const std::string& name : c.listed) {
            EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), name)) << name;
        }
        // Without this trait the picker shows the full list, so names that do not match the typed
        // text are correct and the check below does not apply.
        if (!page->Traits().dropEnterFilters) {
            continue;
        }
        for (const std::string& name : listed) {
            EXPECT_NE(std::string::npos, name.find(c.typed)) << name;
        }
    }
}

// The mode text alone decides the statement's kind.
TEST_F(DebtPagesTest, StatementModeText) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    struct Case {
        const char16_t* mode;
        int expected;
        const char* title;
        const char* label;
        const char* hint;
        const char* col9;
    };
    // Only the exact text 应付 gives kind 2. The empty text and 应付 with a trailing space both fall
    // to kind 1, with all the customer wording.
    const std::vector<Case> cases = {
        {u"应付", 2, "应付对账单", "供应商：", "请选择供应商", "支付应付款"},
        {u"应收", 1, "应收对账单", "客  户：", "请选择客户", "收回应收款"},
        {u"", 1, "应收对账单", "客  户：", "请选择客户", "收回应收款"},
        {u"应付 ", 1, "应收对账单", "客  户：", "请选择客户", "收回应收款"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.mode));
        CStatementDlg page(*m_dialog, c.mode, m_dialog.get());
        // Called by hand because the page is built directly here; the title, label, hint and
        // headings are read only after it has run.
        page.OnInitDialog();
        EXPECT_EQ(c.expected, page.Mode());
        EXPECT_EQ(c.title, Title(page.m_btnTitle));
        EXPECT_EQ(c.label, page.m_lblPartner->text().toStdString());
        EXPECT_EQ(c.hint, Text(page.m_editPartner->GetHintText()));
        EXPECT_EQ(c.col9, Cell(page.m_pGrid, 9, 0));
    }
}

// Without a partner neither 统计 nor print nor preview runs: the balloon, nothing staged.
// However low the page, the statement keeps one visible row.
TEST_F(DebtPagesTest, StatementAsksForAPartnerFirst) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    PostCustomerFixture();
    CStatementDlg* page = OpenStatement(u"应收对账单");
    ASSERT_NE(nullptr, page);
    CRecordingDialogRunner runner;
    // The hint's own wording, entered as text, must count as no partner, just like an empty field.
    for (const QString& text : {QString(), QStringLiteral("请选择客户")}) {
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                 page->m_btnStat, page->m_btnPrint, page->m_btnPreview}) {
            SCOPED_TRACE(button->text().toStdString() + "/" + text.toStdString());
            // A marker row. Staging print data by clearing or filling the table would change the
            // count from 1, so an unchanged count shows that the table was left alone.
            m_dialog->m_db.execDML(u"insert into SysPrintData (KeyWordName) values ('keep')");
            page->m_editPartner->setText(text);
            CTipRecorder tips;
            button->click();
            ASSERT_EQ(1u, tips.Tips().size());
            EXPECT_EQ("请选择客户！", Text(tips.Tips()[0].text));
            EXPECT_TRUE(runner.prints.empty());
            EXPECT_EQ(1, m_dialog->m_db.execScalar(u"select count(*) from SysPrintData"));
            EXPECT_EQ("", Cell(page->m_pGrid, 1, 1));
            // Removes the marker so that the next button starts again from one row after its own
            // insert.
            m_dialog->m_db.execDML(u"delete from SysPrintData");
        }
    }
    // 60 pixels leaves hardly any room for the grid, which tests the lower limit of the computed
    // row count.
    page->resize(page->width(), 60);
    EXPECT_GE(page->m_nVisibleRows, 1);
    EXPECT_GE(page->m_pGrid->GetMaxRows(), 1);
}

} // namespace
