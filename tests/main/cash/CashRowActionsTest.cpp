// What a journal row does: the refusals by right, the deletion with its question and its
// highlight, the transfer's two halves, the hand-over to the bill and receipt pages; the
// print and the chart of the journal.

#include "CashTestSupport.h"

#include "FunctionPage.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "RecordingDialogRunner.h"
#include "ScopedPageFactory.h"
#include "UtilUiHooks.h"

#include "SkinLabel.h"
#include <filesystem>

namespace {

// A page that records what it was sent; on WM_RECPAY_LOAD it asks the journal for the row
// as the receipt page does.
class RecordingPage : public CFunctionPage {
public:
    // Only a reference to the context is kept, so the context has to outlive the page.
    RecordingPage(CPageContext& context, const CString& name, QWidget* parent)
        : CFunctionPage(name, parent), m_context(context) {}

    // Keeps the two hand-over messages for the test and leaves the rest to the base class, so the
    // page otherwise behaves like any other tab.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_RECPAY_LOAD && message != WM_BILL_SWITCHVIEW) {
            return CFunctionPage::OnMessage(message, wParam, lParam);
        }
        // Recorded before the journal is asked, so the message counts even when the journal tab is
        // not found.
        messages.push_back({message, wParam, lParam});
        if (message == WM_RECPAY_LOAD) {
            // As the receipt page finds it: through the interface, not the class.
            auto* journal = dynamic_cast<CRecPayQuerySource*>(m_context.FindTabWindow(u"资金流水"));
            if (journal != nullptr) {
                // The journal fills the members through its parameters. If it is not found they
                // keep their defaults, id 0 and empty texts, and the comparisons in the test fail
                // visibly.
                journal->GetQueryState(id, billCode, partner, amount, account);
            }
        }
        return 0;
    }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
    int id = 0;
    CString billCode, partner, amount, account;

private:
    CPageContext& m_context;
};

class CashRowActionsTest : public CashJournalTest {
protected:
    // Factories for the bill and receipt pages that record instead.
    void RecordPages() {
        for (const char16_t* name : {u"销售单", u"进货单", u"收款单", u"付款单"}) {
            // Each factory is stored in the fixture because a local object would be destroyed at
            // the end of its loop pass.
            m_factories.push_back(std::make_unique<ScopedPageFactory>(
                name, [this](CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
                    auto* page = new RecordingPage(context, entry.name, parent);
                    // Notes a page only when the main window really builds it, so an empty map
                    // proves that none of these pages was opened.
                    m_pages[CString(entry.name)] = page;
                    return page;
                }));
        }
    }

    // One row of each kind on the day: sale, purchase, receipt, payment, entry, transfer.
    void PostOneOfEach(const QDate& day) {
        CppSQLite3DB& db = Db();
        AddAccount(db, u"工行", u"0");
        BillInput sale;
        sale.code = u"XSDROW01";
        sale.date = DateText(day);
        sale.partner = u"张三";
        sale.account = u"现金";
        sale.paid = u"10";
        sale.lines = {{u"", u"钢笔", u"个", 10, 1, u"个"}};
        m_nSaleID = Sale(db, sale);
        // Copying the sale keeps its date and account; the code, partner, paid amount and lines
        // are replaced below.
        BillInput purchase = sale;
        purchase.code = u"JHDROW01";
        purchase.partner = u"李四";
        purchase.paid = u"4";
        purchase.lines = {{u"", u"钢笔", u"个", 4, 1, u"个"}};
        Purchase(db, purchase);
        CString error;
        // The receipt and the payment are written inside one transaction opened here. A return
        // value of 0 or more counts as success for these two calls.
        db.execDML(u"begin transaction;");
        EXPECT_GE(CAccountBLL().InsertAccountByRec(db, u"现金", 1, u"张三", DateText(day),
                                                   u"SKDROW01", u"收款", 1234.5, error),
                  0)
            << error.ToUtf8();
        EXPECT_GE(CAccountBLL().InsertAccountByPay(db, u"现金", 1, u"李四", DateText(day),
                                                   u"FKDROW01", u"付款", 3, error),
                  0)
            << error.ToUtf8();
        db.execDML(u"commit transaction;");
        PostEntry(u"支出", DateText(day), u"房租", 2, u"现金", u"SZDROW01");
        db.execDML(u"begin transaction;");
        const CString date = DateText(day);
        // The two halves share number ZKDROW01 and type 7 and differ in account and direction.
        // Here only a value above 0 counts as success.
        EXPECT_GT(CAccountBLL().InsertAccount(db, u"工行", 0, u"收入", date, u"ZKDROW01", u"", u"",
                                              u"资金转账转入", 1, error, 7),
                  0);
        EXPECT_GT(CAccountBLL().InsertAccount(db, u"现金", 1, u"支出", date, u"ZKDROW01", u"", u"",
                                              u"资金转账转出", 1, error, 7),
                  0);
        db.execDML(u"commit transaction;");
    }

    // The grid row of the bill number; 0 when none.
    static int RowOf(CCashJournalDlg* page, const CString& code) {
        // Starts at row 3 to skip the totals and the opening row. The first match wins, so for a
        // transfer this is the half shown in the journal being queried.
        for (int row = 3; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (Cell(page, CCashJournalDlg::ColCode, row) == code) {
                return row;
            }
        }
        return 0;
    }

    std::vector<std::unique_ptr<ScopedPageFactory>> m_factories;
    // The pointers are plain and own nothing; they may be used only while the main window still
    // holds the pages.
    std::map<CString, RecordingPage*> m_pages;
    int m_nSaleID = 0;
};

TEST_F(CashRowActionsTest, RefusalsByRight) {
    struct Case {
        const char16_t* code;
        const char* open;   // balloon of the open action without the right
        const char* remove; // balloon of the deletion, null: it asks instead
    };
    // Only 0800 and 0802 are granted. Bills, receipts and payments refuse deletion with a balloon
    // of their own, whereas entries and transfers may be deleted with 0802 and therefore ask
    // first.
    const Case cases[] = {
        {u"XSDROW01", "您没有查看销售单的权限！", "您没有删除销售单的权限！"},
        {u"JHDROW01", "您没有查看进货单的权限！", "您没有删除进货单的权限！"},
        {u"SKDROW01", "您没有新增收款单的权限", "您没有删除收款单的权限！"},
        {u"FKDROW01", "您没有新增付款单的权限", "您没删除付款单的权限！"},
        {u"SZDROW01", "您没有收支登记的权限！", nullptr},
        {u"ZKDROW01", "您没有资金转款新增/修改的权限！", nullptr},
    };
    ASSERT_TRUE(LogInWithRights({u"0800", u"0802"}));
    const QDate day = Today().addDays(1);
    PostOneOfEach(day);
    // The recording factories have to be in place before the first double click, or an opened page
    // would not be noticed in m_pages.
    RecordPages();
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.code).ToUtf8());
        const int row = RowOf(page, c.code);
        ASSERT_GT(row, 0);
        CTipRecorder tips;
        page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, row);
        page->OnGridDblClick();
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString::FromUtf8(c.open), tips.Tips().back().text);
        EXPECT_EQ(0, page->m_nEntryMode);
        // Drops the balloon of the open action, so the one checked after DeleteRow must come from
        // the deletion.
        tips.Clear();
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        // The cell is made active again because DeleteRow takes no row and works on the current
        // one.
        page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, row);
        page->DeleteRow();
        if (c.remove != nullptr) {
            ASSERT_FALSE(tips.Tips().empty());
            EXPECT_EQ(CString::FromUtf8(c.remove), tips.Tips().back().text);
            // The refusal must come before the question: a user without the right is not asked at
            // all.
            EXPECT_TRUE(boxes.Calls().empty());
        } else {
            // With the right the user is asked; the cancelled question deletes nothing.
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(CString(u"收支"), boxes.Calls()[0].caption);
            EXPECT_EQ(CString(u"您确认删除当前选中的收支记录吗?"), boxes.Calls()[0].text);
        }
        EXPECT_EQ(c.code, Cell(page, CCashJournalDlg::ColCode, row)) << "the row stays";
    }
    EXPECT_TRUE(m_pages.empty()) << "no page opened";
    EXPECT_EQ(1, Scalar(u"select count(*) from SaleBills where BillCode='XSDROW01'"));

    // The totals row and the opening row are no documents.
    for (const int row : {1, 2}) {
        CTipRecorder tips;
        page->m_pGrid->SetActiveCell(CCashJournalDlg::ColDesp, row);
        page->OnGridDblClick();
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString(u"请选择一条单据！\r\n"), tips.Tips().back().text);
    }
}

TEST_F(CashRowActionsTest, DeletionMovesTheHighlightUpExceptOnTheFirstRow) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    for (const char16_t* code : {u"SZDDEL01", u"SZDDEL02", u"SZDDEL03", u"SZDDEL04"}) {
        PostEntry(u"支出", DateText(day), u"房租", 1, u"现金", code);
    }
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    // Rows 3 to 6 now hold SZDDEL01 to SZDDEL04.
    Query(page, day, day);
    CScriptedMsgBox boxes; // every question answered OK
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColDelete, 3);
    // Removing row 3 moves the others up, so SZDDEL02 takes its place. The highlight cannot go to
    // row 2, which is the opening row, and stays on 3.
    page->OnGridButtonClick(CCashJournalDlg::ColDelete, 3);
    EXPECT_EQ(CString(u"SZDDEL02"), Cell(page, CCashJournalDlg::ColCode, 3));
    EXPECT_EQ(3, page->m_nCurRow) << "the first entry row keeps the highlight";
    // Rows 3 to 5 hold numbers 02 to 04 at this point, so row 5 is SZDDEL04. Afterwards rows 3 and
    // 4 remain and the highlight goes from 5 to 4.
    page->OnGridButtonClick(CCashJournalDlg::ColDelete, 5);
    EXPECT_EQ(CString(u"SZDDEL03"), Cell(page, CCashJournalDlg::ColCode, 4));
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 5));
    EXPECT_EQ(4, page->m_nCurRow) << "a later row moves the highlight up";
    EXPECT_EQ(2, Scalar(u"select count(*) from Account where AccountCode like 'SZDDEL%'"));
}

TEST_F(CashRowActionsTest, DeletingOneTransferHalfRemovesBoth) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"0");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    // Read before the transfer, so the account must return to exactly this amount once both halves
    // are gone.
    const double cash = CurAmount(u"现金");
    QTest::mouseClick(page->m_btnTransfer, Qt::LeftButton);
    page->m_editFromAccount->setText(QStringLiteral("现金"));
    page->m_editToAccount->setText(QStringLiteral("工行"));
    page->m_editTransferAmount->setText(QStringLiteral("70"));
    QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
    // Closes the pane after saving, so that mode 3 further down can only come from loading the
    // row.
    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    Query(page, Today(), Today());
    const CString code = Cell(page, CCashJournalDlg::ColCode, 3);
    ASSERT_EQ(CString(u"资金转账转出"), Cell(page, CCashJournalDlg::ColItem, 3));

    // Either half loads the whole transfer into the pane.
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, 3);
    page->OpenRowSource();
    EXPECT_EQ(3, page->m_nEntryMode);
    EXPECT_EQ(QStringLiteral("现金"), page->m_editFromAccount->text());
    EXPECT_EQ(QStringLiteral("工行"), page->m_editToAccount->text());
    EXPECT_EQ(QStringLiteral("70.00"), page->m_editTransferAmount->text());

    // The pane is still editing this transfer when it is deleted, so the deletion also has to
    // clear the pane's edit id.
    CScriptedMsgBox boxes;
    page->OnGridButtonClick(CCashJournalDlg::ColDelete, 3);
    EXPECT_EQ(0, Scalar(u"select count(*) from Account where AccountCode='" + code + u"'"));
    EXPECT_DOUBLE_EQ(cash, CurAmount(u"现金"));
    EXPECT_DOUBLE_EQ(0, CurAmount(u"工行"));
    EXPECT_EQ(0, page->m_nEditAccountID) << "the pane no longer edits the deleted transfer";
    // The other account's journal is queried as well, since a half left behind there would not
    // show in the first one.
    Query(page, Today(), Today(), u"工行");
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 3));
}

TEST_F(CashRowActionsTest, ReceiptAndBillRowsGoToTheirPages) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    PostOneOfEach(day);
    RecordPages();
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);

    const int receipt = RowOf(page, u"SKDROW01");
    ASSERT_GT(receipt, 0);
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, receipt);
    page->OnGridDblClick();
    // Checked with count first, because operator[] on a map would insert a null pointer for a page
    // that was never opened.
    ASSERT_EQ(1u, m_pages.count(u"收款单"));
    RecordingPage* receiptPage = m_pages[u"收款单"];
    ASSERT_EQ(1u, receiptPage->messages.size());
    EXPECT_EQ(WM_RECPAY_LOAD, receiptPage->messages[0].message);
    EXPECT_EQ(2u, receiptPage->messages[0].wParam);
    EXPECT_EQ(1, receiptPage->messages[0].lParam);
    // The stored 1234.5 is handed over as text with two decimals and without a thousands
    // separator.
    EXPECT_EQ(CString(u"1234.50"), receiptPage->amount);
    EXPECT_EQ(CString(u"SKDROW01"), receiptPage->billCode);
    EXPECT_EQ(CString(u"张三"), receiptPage->partner);
    EXPECT_EQ(CString(u"现金"), receiptPage->account);
    // The receipt page must also become the active tab, not merely be loaded in the background.
    EXPECT_EQ(receiptPage, m_dialog->m_tabBar->GetActiveTabWindow());

    // A sale opens in the bill page in account mode 1 only.
    const int sale = RowOf(page, u"XSDROW01");
    ASSERT_GT(sale, 0);
    // The same row is tried in both modes, so the account mode is the only thing that can decide
    // whether the bill page opens.
    m_dialog->m_nAccountMode = 0;
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, sale);
    page->OnGridDblClick();
    EXPECT_EQ(0u, m_pages.count(u"销售单"));
    m_dialog->m_nAccountMode = 1;
    // A different column is active this time; the double click goes by the row, not by the cell
    // holding the number.
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColIn, sale);
    page->OnGridDblClick();
    ASSERT_EQ(1u, m_pages.count(u"销售单"));
    ASSERT_EQ(1u, m_pages[u"销售单"]->messages.size());
    EXPECT_EQ(WM_BILL_SWITCHVIEW, m_pages[u"销售单"]->messages[0].message);
    EXPECT_EQ(0u, m_pages[u"销售单"]->messages[0].wParam);
    // The bill is named by its database id, which is why PostOneOfEach keeps the value returned by
    // Sale.
    EXPECT_EQ(m_nSaleID, m_pages[u"销售单"]->messages[0].lParam);
}

TEST_F(CashRowActionsTest, ChartLabelsFormatAndView) {
    EXPECT_EQ(CString(u"[六个字的项目]"), CCashJournalDlg::ChartLabel(u"六个字的项目"));
    // Eight characters are cut to the first six, followed by three dots inside the brackets; a
    // name of exactly six stays whole.
    EXPECT_EQ(CString(u"[八个字的项目...]"), CCashJournalDlg::ChartLabel(u"八个字的项目名称"));
    // With no decimals the format still ends in its point.
    EXPECT_EQ(CString(u"0."), CCashJournalDlg::ChartValueFormat(0));
    EXPECT_EQ(CString(u"0.00"), CCashJournalDlg::ChartValueFormat(2));

    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    PostEntry(u"支出", DateText(day), u"八个字的项目名称", 8, u"现金", u"SZDCHART1");
    PostEntry(u"支出", DateText(day), u"房租", 20, u"现金", u"SZDCHART2");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);
    QTest::mouseClick(page->m_btnChartMode, Qt::LeftButton);
    EXPECT_TRUE(page->m_bChartView);
    EXPECT_TRUE(page->m_chart->isVisible());
    EXPECT_FALSE(page->m_pGrid->isVisible());
    EXPECT_FALSE(page->m_btnPrint->isEnabled());
    EXPECT_EQ(QStringLiteral("图形模式"), page->m_lblViewMode->text());
    const std::vector<CMSChart::DataPoint>& rows = page->m_chart->GetChartData();
    ASSERT_EQ(2u, rows.size());
    std::vector<CString> labels = {rows[0].label, rows[1].label};
    // The labels are searched for and not compared by position, so the order of the bars is left
    // open.
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), CString(u"[房租]")));
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), CString(u"[八个字的项目...]")));
    EXPECT_EQ(CMSChart::ChartTypeBar, page->m_chart->GetChartType());
    QTest::mouseClick(page->m_radPie, Qt::LeftButton);
    EXPECT_EQ(CMSChart::ChartTypePie, page->m_chart->GetChartType());

    // A period without expenses hides the chart.
    Query(page, day.addDays(5), day.addDays(5));
    EXPECT_FALSE(page->m_chart->isVisible());
    QTest::mouseClick(page->m_btnListMode, Qt::LeftButton);
    EXPECT_TRUE(page->m_pGrid->isVisible());
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
}

TEST_F(CashRowActionsTest, PrintStagesTheJournalOfTheLastQuery) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"100");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    const QDate day = Today().addDays(2);
    Query(page, day, day, u"工行");
    // The filter changed without a new query: the print is of the last query's account.
    page->m_editAccountFilter->setText(QStringLiteral("现金"));
    CRecordingDialogRunner runner;
    // The staged rows are checked inside the callback, the moment at which the print dialog would
    // read them. Setting the copies to 3 here is what the last check of the test looks for on the
    // page.
    runner.onPrint = [](CPageContext& context, NotePrintRequest& request) {
        EXPECT_EQ(1, context.m_db.execScalar(
                         u"select count(*) from SysPrintData where KeyWordName='Balance' and "
                         u"KeyWordValue like '100%'"));
        request.m_nCopies = 3;
        return 1;
    };
    QTest::mouseClick(page->m_btnPreview, Qt::LeftButton);
    ASSERT_EQ(1u, runner.prints.size());
    const NotePrintRequest& request = runner.prints[0].request;
    EXPECT_EQ(1, request.m_nEntryCount) << "an empty period prints its opening entry";
    EXPECT_EQ(CString(u"资金流水"), request.m_strNoteType);
    EXPECT_EQ(CString(u"AccItemBill.ndf"), request.m_strNoteFile);
    EXPECT_EQ(CString(u"资金流水单打印"), request.m_strCaption);
    EXPECT_EQ(4, request.m_nAction);
    EXPECT_GT(runner.prints[0].stagedRows, 0);
    EXPECT_EQ(3, page->m_nPrintCopies) << "the copies are remembered";
}

TEST_F(CashRowActionsTest, FailedStagingShowsItsTextAndPrintsNothing) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    // With the table renamed, a statement that reads PurBills fails, and the error text carries
    // the table's name, which the box is checked for.
    Db().execDML(u"alter table PurBills rename to PurBillsGone;");
    CRecordingDialogRunner runner;
    CScriptedMsgBox boxes;
    QTest::mouseClick(page->m_btnPrint, Qt::LeftButton);
    EXPECT_TRUE(runner.prints.empty());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"资金流水"), boxes.Calls()[0].caption);
    EXPECT_GE(boxes.Calls()[0].text.Find(u"PurBills"), 0) << boxes.Calls()[0].text.ToUtf8();
    // A failed staging must leave no rows behind that a later print could pick up.
    EXPECT_EQ(0, Scalar(u"select count(*) from SysPrintData"));

    // The list query says so too, instead of an empty journal.
    QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
    // The same recorder is still running, so the box of the list query is the second one, at index
    // 1.
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ(CString(u"资金流水"), boxes.Calls()[1].caption);
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColDesp, 2));
    // Gives the table its name back for whatever uses the database after this point.
    Db().execDML(u"alter table PurBillsGone rename to PurBills;");
}

TEST_F(CashRowActionsTest, FailedDeletionIsRolledBackAndTold) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    PostEntry(u"支出", DateText(day), u"房租", 9, u"现金", u"SZDFAIL01");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);
    // Set up after the posting and the query, so that only the deletion itself runs into the
    // failure.
    FailStatements(Db(), u"delete", u"Account");
    const std::string before = DumpTables(Db());
    CScriptedMsgBox boxes; // the question answered OK, then the failure
    page->OnGridButtonClick(CCashJournalDlg::ColDelete, 3);
    StopFailingStatements(Db());
    EXPECT_EQ("", DumpDiff(before, DumpTables(Db())));
    // Box 0 is the question and box 1 the report of the failure, both from a single click on the
    // delete cell.
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ(CString(u"收支"), boxes.Calls()[1].caption);
    EXPECT_FALSE(boxes.Calls()[1].text.IsEmpty());
    // The row has to stay in the list too, or the page would show a deletion that the database has
    // undone.
    EXPECT_EQ(CString(u"SZDFAIL01"), Cell(page, CCashJournalDlg::ColCode, 3));
}

TEST_F(CashRowActionsTest, ExportWritesTheGridAndShortcutsOpenTheirPages) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    PostEntry(u"支出", DateText(day), u"房租", 9, u"现金", u"SZDEXP01");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);
    const std::string path = m_folder.file("journal.xlsx");
    CString proposed;
    // The hook stands in for the save dialog, which would otherwise wait for a user. It notes the
    // proposed name and answers with a path in the test folder.
    SaveFileDialogHook previous = SetSaveFileDialogHook([&](const SaveFileRequest& request) {
        proposed = request.proposedName;
        return CString::FromUtf8(path.c_str());
    });
    // The desktop opens the written file.
    std::vector<CString> opened;
    // Catches the request to open the file, so that no program is started on the machine running
    // the test.
    ShellOpenHook previousOpen = SetShellOpenHook([&opened](const CString& target) {
        opened.push_back(target);
        return TRUE;
    });
    QTest::mouseClick(page->m_btnExport, Qt::LeftButton);
    // Both hooks refer to local variables of this test, so the previous ones go back before the
    // first ASSERT, which could leave the function early.
    SetSaveFileDialogHook(previous);
    SetShellOpenHook(previousOpen);
    EXPECT_GE(proposed.Find(u"资金流水单"), 0) << proposed.ToUtf8();
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(CString::FromUtf8(path.c_str()), opened[0]);

    QTest::mouseClick(page->m_btnItems, Qt::LeftButton);
    // Pending work is run before looking for the tab, so a page that opens through a posted
    // message is there by then.
    Flush();
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"收支项目"));
    QTest::mouseClick(page->m_btnReport, Qt::LeftButton);
    Flush();
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"收支统计报告"));
}

} // namespace
