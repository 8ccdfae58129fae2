// The bill history list: the period it opens on, the search text, the grid growing with the
// bills, opening and deleting bills, the date bounds, the rights, printing and the export.

#include "BillsTestSupport.h"
#include "DatePeriodDlg.h"
#include "ExcelSheet.h"
#include "ListPickerDlg.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "QueryPlans.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "Util.h"
#include "UtilUiHooks.h"
#include "XlsxReadBack.h"

#include <QDateEdit>
#include <QDir>
#include <QTableView>

#include <memory>

namespace {

// "0", "0.00" ...: the number format of a column of that many decimals.
std::string DecimalsFormat(int decimals) {
    // Without decimals the point has to go too, so 0 gives "0" and 2 gives "0." plus "00". The
    // test for a positive number also keeps a negative one from turning into a huge length in the
    // cast.
    return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
}

// Checks the list page against bills posted through the window's own account set. Most tests log
// in, post their bills and drop the window; OpenList then logs in again, so the page reads the
// bills as stored. Search, ListedRows and Dump serve to compare what is shown and what is stored
// before and after an action.
class BillListTest : public BillsTest {
protected:
    // The date has the form the bills are stored with, so a bill posted on m_today falls into the
    // period a new list opens on.
    void SetUp() override {
        BillsTest::SetUp();
        m_today = CTime::GetCurrentTime().Format(u"%Y-%m-%d");
    }

    // The list of the kind's query page, shown.
    CBillListDlg* OpenList(const CString& name = u"销售单查询", int user = kOwnerIndex) {
        // A failed login gives null, as a missing page does, so callers check the returned list
        // before using it.
        if (!LogIn(user)) {
            return nullptr;
        }
        m_dialog->show();
        CBillPageDlg* page = OpenBillPage(name);
        m_page = page;
        return page != nullptr ? page->List() : nullptr;
    }

    // The grid is filled up with blank rows to the height of the window, so GetMaxRows says
    // nothing about the number of bills. A row counts when it has a bill id above 0.
    static int ListedRows(CBillListDlg* list) {
        int rows = 0;
        for (int row = 1; row <= list->m_pGridBills->GetMaxRows(); ++row) {
            rows += list->RowBillID(row) > 0 ? 1 : 0;
        }
        return rows;
    }

    // Sets the text and queries directly, without keys or focus; typing and its suggestions have a
    // test of their own.
    static void Search(CBillListDlg* list, const CString& text) {
        list->m_editKeyword->setText(QStringOf(text));
        list->OnQuery();
    }

    // Every row of a table as one text, to see that nothing moved.
    CString Dump(const CString& table) {
        // A table name cannot be bound as a parameter, so it is joined into the statement; the
        // callers pass fixed names. Ordering by rowid makes two dumps of an unchanged table equal.
        CppSQLite3Query query =
            m_dialog->m_db.execQuery(u"select * from " + table + u" order by rowid");
        CString dump;
        for (; !query.eof(); query.nextRow()) {
            for (int field = 0; field < query.numFields(); ++field) {
                dump += CString(query.fieldValue(field)) + u"|";
            }
            dump += u"\n";
        }
        return dump;
    }

    CString m_today;
    // Set anew by each OpenList, for tests that also need the page's form; it is not to be used
    // after m_dialog.reset().
    CBillPageDlg* m_page = nullptr;
};

} // namespace

TEST_F(BillListTest, ANewListShowsThisMonthWithItsTotals) {
    // Logged in first, so that the bills go into the window's account set.
    ASSERT_TRUE(LogIn());
    // Two pencils at 5 make 10.00, and the rate of 90 brings them to 9.00; the eraser adds 3.00 to
    // both columns. That gives the totals 13.00 and 12.00 below. The bill of 2012 lies outside the
    // month and must be missing from both rows and totals.
    PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"90", u"张三");
    PostBill(u"销售", u"1", m_today, {{u"橡皮", 1, 3}}, u"100", u"李四");
    PostBill(u"销售", u"1", u"2012-05-03", {{u"尺子", 1, 1}});
    // Drops the window so that OpenList starts from a new login and a page that has not been
    // queried yet.
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(QStringLiteral("本月"), list->m_editPeriod->text());
    EXPECT_EQ(QDate::currentDate(), list->m_dtpTo->date());
    EXPECT_EQ(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1),
              list->m_dtpFrom->date());
    EXPECT_EQ(QStringLiteral("销售单列表"), list->m_btnTitle->text());
    EXPECT_EQ(2, ListedRows(list));
    CSpreadGrid* grid = list->m_pGridBills;
    // Newest first: the later code on top.
    EXPECT_EQ(QStringLiteral("XSDT0002"), grid->GetText(2, 1));
    EXPECT_EQ(QStringLiteral("李四"), grid->GetText(3, 1));
    EXPECT_EQ(QStringLiteral("3.00"), grid->GetText(4, 1));
    EXPECT_EQ(QStringLiteral("9.00"), grid->GetText(5, 2));
    EXPECT_EQ(QStringLiteral("客户名称"), grid->GetText(3, 0));
    EXPECT_EQ(QStringLiteral("收款金额"), grid->GetText(6, 0));
    EXPECT_EQ(QStringLiteral("13.00"), list->m_pGridTotal->GetText(4, 1));
    EXPECT_EQ(QStringLiteral("12.00"), list->m_pGridTotal->GetText(5, 1));
    EXPECT_EQ(QStringLiteral("0.00"), list->m_pGridTotal->GetText(6, 1));
    EXPECT_EQ(QStringLiteral("删除"), grid->GetDisplayText(CBillListDlg::kColDelete, 1));
    EXPECT_EQ(QStringLiteral("修改"), grid->GetDisplayText(CBillListDlg::kColEdit, 2));
    // Filler rows carry no buttons.
    EXPECT_NE(CSpreadCellType::Kind::Button,
              grid->GetCellType(CBillListDlg::kColDelete, 3).GetKind());
    // The two "操作" headers are one.
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // Asked for the span at the edit header, the grid answers with the cell that anchors it. The
    // anchor is the delete column, so both headers belong to one merged cell.
    ASSERT_TRUE(grid->GetCellSpan(CBillListDlg::kColEdit, 0, &anchorCol, &anchorRow, &cols, &rows));
    EXPECT_EQ(CBillListDlg::kColDelete, anchorCol);
}

TEST_F(BillListTest, TheTitleBandsKeyedCornersAreCutOutOfTheWindow) {
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    // Two sizes, because the right corner moves with the width and the mask has to be made again
    // for each.
    for (const QSize& size : {QSize(860, 520), QSize(1200, 700)}) {
        list->resize(size);
        const QRegion shape = list->mask();
        // An empty region is also what Qt returns for a widget without a mask, and it contains no
        // point; the two corner checks below would then pass for nothing.
        ASSERT_FALSE(shape.isEmpty());
        EXPECT_FALSE(shape.contains(QPoint(0, 0)));
        EXPECT_FALSE(shape.contains(QPoint(size.width() - 1, 0)));
        EXPECT_TRUE(shape.contains(QPoint(size.width() / 2, 0)));
        EXPECT_TRUE(shape.contains(QPoint(size.width() / 2, size.height() / 2)));
        EXPECT_TRUE(shape.contains(QPoint(0, size.height() - 1))) << "the bottom stays square";
    }
}

TEST_F(BillListTest, SearchTextsThatMeanEveryPartnerListAll) {
    ASSERT_TRUE(LogIn());
    PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"张三");
    PostBill(u"销售", u"1", m_today, {{u"橡皮", 1, 3}}, u"100", u"李四");
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    struct Case {
        const char16_t* text;
        int rows;
    };
    // The words for all partners and the field's own prompt text count as no filter and give both
    // bills. The other texts are matched against partner, product name and bill code, and one that
    // matches nothing gives no rows.
    for (const Case& c :
         {Case{u"全部客户", 2}, Case{u"全部供应商", 2}, Case{u"全部往来单位", 2}, Case{u"全部", 2},
          Case{u"请输入单据号或客户名或品名规格或备注或说明", 2}, Case{u"张三", 1},
          Case{u"橡皮", 1}, Case{u"XSDT0001", 1}, Case{u"没有的", 0}}) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        Search(list, c.text);
        EXPECT_EQ(c.rows, ListedRows(list));
    }
}

TEST_F(BillListTest, TheGridGrowsWithTheBillsAndShrinksBack) {
    ASSERT_TRUE(LogIn());
    // Three of the 14 bills hold the glue, so one search overfills the window and the next leaves
    // it mostly blank.
    for (int i = 0; i < 14; ++i) {
        PostBill(u"销售", u"1", m_today, {{i < 3 ? u"胶水" : u"铅笔", 1, 1}});
    }
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    list->resize(1000, 440);
    QApplication::processEvents();
    // The whole test rests on this number: 14 bills are one more than the 13 rows in view. If the
    // row height or the layout changes, the height above has to be chosen again.
    ASSERT_EQ(13, list->m_nVisibleRows);
    Search(list, CString());
    EXPECT_EQ(14, list->m_pGridBills->GetMaxRows());
    // The bar buttons are hidden while the bills exceed the rows in view and come back once they
    // fit. The grid then shrinks to the 13 visible rows, not to the 3 found.
    EXPECT_TRUE(list->m_btnBar->isHidden());
    Search(list, u"胶水");
    EXPECT_EQ(3, ListedRows(list));
    EXPECT_EQ(13, list->m_pGridBills->GetMaxRows());
    EXPECT_FALSE(list->m_btnBar->isHidden());
    EXPECT_FALSE(list->m_btnBarUp->isHidden());
}

TEST_F(BillListTest, DeletingABillRunsInOneTransaction) {
    ASSERT_TRUE(LogIn());
    const int first = PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"张三");
    PostBill(u"销售", u"1", m_today, {{u"橡皮", 1, 3}}, u"100", u"张三");
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    CppSQLite3DB& db = m_dialog->m_db;
    ASSERT_EQ(2, ListedRows(list));
    // The order on the screen is not taken for granted: the row is looked up by the bill's id.
    const int row = list->RowBillID(1) == first ? 1 : 2;

    {
        SCOPED_TRACE("cancelled");
        // The box is answered with cancel, so the delete has to stop after exactly one question.
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        list->OnGridButton(CBillListDlg::kColDelete, row);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"删除单据"), boxes.Calls()[0].caption);
        EXPECT_EQ(CString(u"您确认要删除该单据吗?"), boxes.Calls()[0].text);
        EXPECT_EQ(2, ListedRows(list));
    }
    {
        SCOPED_TRACE("the deletion fails half way");
        // Deleting a sale reaches beyond its own table, so products, partners, stocks and bill
        // items are all recorded before the attempt and compared afterwards.
        const CString products = Dump(u"Products");
        const CString customers = Dump(u"Companies");
        const CString stocks = Dump(u"Stocks");
        const CString items = Dump(u"SaleBillItems");
        // In SQLite raise(abort) undoes the failing statement alone and leaves an open transaction
        // open. Changes made by earlier statements therefore go back just if the deleting code
        // rolls back itself.
        db.execDML(u"create trigger KeepSales before delete on SaleBills begin "
                   u"select raise(abort, '不许删除'); end;");
        bool openInBox = false;
        std::vector<MsgBoxRequest> calls;
        // A hook in place of the scripted box, because it has to look at the database at the
        // moment a box appears.
        MsgBoxHook previous = SetMsgBoxHook([&](const MsgBoxRequest& request) {
            calls.push_back(request);
            // The first box is the question, the second the failure message. By the second the
            // transaction must have ended, or the database would stay locked for as long as the
            // user leaves the message open.
            openInBox = openInBox || (calls.size() > 1 && db.isInTransaction());
            return MSGBOX_RESULT_OK;
        });
        list->OnGridButton(CBillListDlg::kColDelete, row);
        // The hook refers to local variables and the trigger would block the next deletion, so
        // both are removed before an ASSERT can leave the test.
        SetMsgBoxHook(std::move(previous));
        db.execDML(u"drop trigger KeepSales;");
        ASSERT_EQ(2u, calls.size());
        EXPECT_EQ(CString(u"Lumaro"), calls[1].caption);
        // Find gives the position of the match, so 0 means that the message begins with this text.
        EXPECT_EQ(0, calls[1].text.Find(u"单据删除失败,原因:\r\n")) << calls[1].text.ToUtf8();
        EXPECT_FALSE(openInBox);
        EXPECT_FALSE(db.isInTransaction());
        EXPECT_EQ(products, Dump(u"Products"));
        EXPECT_EQ(customers, Dump(u"Companies"));
        EXPECT_EQ(items, Dump(u"SaleBillItems"));
        EXPECT_EQ(stocks, Dump(u"Stocks"));
        EXPECT_EQ(2, ListedRows(list));
    }
    {
        SCOPED_TRACE("deleted; the last row's removal moves the active row up");
        // With two bills listed, row 2 is the last one. After its deletion that row is a filler,
        // so both the active and the highlighted row have to move up to 1.
        const int last = 2;
        CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
        list->OnGridButton(CBillListDlg::kColDelete, last);
        EXPECT_EQ(1, ListedRows(list));
        EXPECT_EQ(1, db.execScalar(u"select count(*) from SaleBills where IsSystem=0"));
        EXPECT_EQ(1, list->m_pGridBills->GetActiveRow());
        EXPECT_EQ(1, list->m_nHighlightRow);
    }
}

TEST_F(BillListTest, ABillOpensInTheFormByItsButtonOrADoubleClick) {
    ASSERT_TRUE(LogIn());
    const int id = PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"张三");
    m_dialog.reset();
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "button");
        CBillListDlg* list = OpenList();
        ASSERT_NE(nullptr, list);
        // A first argument of 1 brings the list to the front, since the page may be showing its
        // form.
        SendMessage(m_page, WM_BILL_SWITCHVIEW, 1, -1);
        ASSERT_FALSE(list->isHidden());
        if (doubleClick) {
            list->OnGridDblClick(3, 1);
        } else {
            list->OnGridButton(CBillListDlg::kColEdit, 1);
        }
        EXPECT_TRUE(list->isHidden());
        CString expected;
        // The form keeps its bill id as text and an empty text for a new bill, hence the
        // conversion.
        expected.Format(u"%d", id);
        EXPECT_EQ(expected, m_page->Form()->m_strBillID);
        EXPECT_EQ(QStringLiteral("铅笔"),
                  m_page->Form()->m_pGridLines->GetText(m_page->Form()->m_nColName, 1));
        // A filler row opens nothing.
        SendMessage(m_page, WM_BILL_SWITCHVIEW, 1, -1);
        // One bill is listed, so row 5 is a filler without an id.
        list->OnGridDblClick(3, 5);
        EXPECT_FALSE(list->isHidden());
        // Back returns to a new bill.
        QTest::mouseClick(list->m_btnBack, Qt::LeftButton);
        EXPECT_TRUE(list->isHidden());
        EXPECT_TRUE(m_page->Form()->m_strBillID.IsEmpty());
        // The second way of opening starts with a new window, so nothing the first pass loaded can
        // make it succeed.
        m_dialog.reset();
    }
}

TEST_F(BillListTest, WithoutRightsTheButtonsAndColumnsAreGone) {
    // The clerk's rights are prepared before any login. The owner then posts the bill, as the
    // clerk is later only to look at it.
    PrepareClerkWithSalesOnly();
    ASSERT_TRUE(LogIn());
    PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"张三");
    m_dialog.reset();
    CBillListDlg* list = OpenList(u"销售单查询", kClerkIndex);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(1, ListedRows(list));
    // The columns are not removed but set to width 0, so the column numbers stay valid for the
    // calls below.
    EXPECT_EQ(0, list->m_pGridBills->GetColWidth(CBillListDlg::kColDelete));
    EXPECT_EQ(0, list->m_pGridBills->GetColWidth(CBillListDlg::kColEdit));
    EXPECT_TRUE(list->m_btnPrint->isHidden());
    EXPECT_TRUE(list->m_btnPreview->isHidden());
    EXPECT_TRUE(list->m_btnExport->isHidden());
    list->OnGridDblClick(3, 1);
    EXPECT_FALSE(list->isHidden());
    CTipRecorder tips;
    CScriptedMsgBox boxes;
    // The handlers are called directly, past the hidden columns: they have to check the right
    // themselves. The refusal is a tip and comes before the question, so no message box may
    // appear.
    list->OnGridButton(CBillListDlg::kColDelete, 1);
    list->OnGridButton(CBillListDlg::kColEdit, 1);
    ASSERT_EQ(2u, tips.Tips().size());
    EXPECT_EQ(CString(u"您没有删除单据的权限!\r\n"), tips.Tips()[0].text);
    EXPECT_EQ(CString(u"您没有修改单据的权限!\r\n"), tips.Tips()[1].text);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(1, ListedRows(list));
}

TEST_F(BillListTest, DatesStayInRangeAndInOrder) {
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    struct Case {
        const char* name;
        bool from;
        QDate picked;
        QDate fromAfter;
        QDate toAfter;
    };
    const QDate start(2012, 5, 1);
    const QDate end(2012, 5, 31);
    // A from date in 1999 becomes the first day of 2000. At the upper end a day in 2100 is kept,
    // while one in 2150 falls back to the last day of 2099, so the limit and its replacement are
    // not the same date. When the two dates cross, the one just picked wins and the other takes
    // its value.
    const Case cases[] = {
        {"from in 1999", true, QDate(1999, 3, 1), QDate(2000, 1, 1), end},
        {"to after 2100", false, QDate(2150, 3, 1), start, QDate(2099, 12, 31)},
        {"to in 2100 stays", false, QDate(2100, 6, 1), start, QDate(2100, 6, 1)},
        {"from after to takes to along", true, QDate(2012, 7, 1), QDate(2012, 7, 1),
         QDate(2012, 7, 1)},
        {"to before from takes from back", false, QDate(2012, 4, 2), QDate(2012, 4, 2),
         QDate(2012, 4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dates are set again for each case, as the one before may have moved either of them.
        list->m_dtpFrom->setDate(start);
        list->m_dtpTo->setDate(end);
        ASSERT_EQ(start, list->m_dtpFrom->date());
        (c.from ? list->m_dtpFrom : list->m_dtpTo)->setDate(c.picked);
        EXPECT_EQ(c.fromAfter, list->m_dtpFrom->date());
        EXPECT_EQ(c.toAfter, list->m_dtpTo->date());
        // The list holds the end date a second time in m_timeTo; it has to follow when the field
        // is corrected or pulled along, not just when the user picks it.
        EXPECT_EQ(c.toAfter.year(), list->m_timeTo.GetYear());
        EXPECT_EQ(QStringLiteral("自定义"), list->m_editPeriod->text());
    }
    // The period pop-up sets both dates and its name.
    list->OnPeriodButton();
    ASSERT_NE(nullptr, list->m_pPeriodPicker);
    CTime monthStart;
    CTime monthEnd;
    // Takes today from the pop-up itself, so the expected dates and the applied ones rest on the
    // same day.
    CDatePeriodDlg::PeriodDates(1, list->m_pPeriodPicker->Today(), monthStart, monthEnd);
    list->m_pPeriodPicker->ApplyChoice(u"本月", monthStart, monthEnd);
    EXPECT_EQ(QStringLiteral("本月"), list->m_editPeriod->text());
    EXPECT_EQ(QDate(monthStart.GetYear(), monthStart.GetMonth(), monthStart.GetDay()),
              list->m_dtpFrom->date());
}

TEST_F(BillListTest, PrintAndPreviewHandTheStagedListToTheDialog) {
    ASSERT_TRUE(LogIn());
    PostBill(u"进货", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"大华");
    PostBill(u"进货", u"1", m_today, {{u"橡皮", 1, 3}}, u"100", u"大华");
    m_dialog.reset();
    CBillListDlg* list = OpenList(u"进货单查询");
    ASSERT_NE(nullptr, list);
    // Records the print requests instead of opening the dialog, together with the number of rows
    // staged at that moment.
    CRecordingDialogRunner runner;
    QTest::mouseClick(list->m_btnPrint, Qt::LeftButton);
    QTest::mouseClick(list->m_btnPreview, Qt::LeftButton);
    ASSERT_EQ(2u, runner.prints.size());
    for (size_t i = 0; i < runner.prints.size(); ++i) {
        SCOPED_TRACE(i);
        const NotePrintRequest& request = runner.prints[i].request;
        EXPECT_EQ(2, request.m_nEntryCount);
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ(CString(u"PurBillList.ndf"), request.m_strNoteFile);
        EXPECT_EQ(CString(u"进货单列表"), request.m_strNoteType);
        EXPECT_EQ(CString(u"进货单列表打印"), request.m_strCaption);
        // Both buttons send the same request apart from the action: 2 for print, 4 for preview.
        // The direct PrintList(2) calls below are therefore prints.
        EXPECT_EQ(i == 0 ? 2 : 4, request.m_nAction);
        EXPECT_GT(runner.prints[i].stagedRows, 0);
    }
    // Nothing listed: nothing printed, nothing said.
    Search(list, u"没有的");
    {
        CScriptedMsgBox boxes;
        list->PrintList(2);
        EXPECT_EQ(2u, runner.prints.size());
        EXPECT_TRUE(boxes.Calls().empty());
    }
    // A staging that fails says why instead of printing nothing.
    Search(list, CString());
    // With its table renamed the staging cannot write. The name is put back before the first
    // check, so a failed ASSERT does not leave the database without the table.
    m_dialog->m_db.execDML(u"alter table SysPrintData rename to SysPrintDataAway");
    CScriptedMsgBox boxes;
    list->PrintList(2);
    m_dialog->m_db.execDML(u"alter table SysPrintDataAway rename to SysPrintData");
    // Still the two requests of the buttons: a failed staging must not reach the print dialog,
    // which would show an empty or old list.
    EXPECT_EQ(2u, runner.prints.size());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_FALSE(boxes.Calls()[0].text.IsEmpty());
}

TEST_F(BillListTest, TheExportWritesTheLinesWithAndWithoutCodes) {
    ASSERT_TRUE(LogIn());
    PostBill(u"销售", u"1", u"2012-05-03", {{u"铅笔", 2, 5}, {u"橡皮", 1, 3}}, u"90", u"张三");
    PostBill(u"销售", u"1", u"2012-05-04", {{u"笔<芯>", 1, 1}}, u"90", u"李四");
    PostBill(u"进货", u"1", u"2012-05-04", {{u"铅笔", 5, 1}}, u"100", u"大华");
    m_dialog.reset();
    struct Case {
        const char16_t* page;
        BOOL prodCode;
        const char16_t* keyword;
        const char16_t* title;
        int columns;
        const char16_t* partnerHeader;
    };
    // The code column adds one to the 12 columns. The proposed name carries kind, period and
    // search text; for the third case the angle brackets are dropped from it, as Windows does not
    // allow them in a file name, though the search itself uses them.
    const Case cases[] = {
        {u"销售单查询", TRUE, u"", u"销售单明细__从2012-05-01至2012-05-31.xlsx", 13, u"客户名称"},
        {u"销售单查询", FALSE, u"", u"销售单明细__从2012-05-01至2012-05-31.xlsx", 12, u"客户名称"},
        {u"销售单查询", FALSE, u"<芯>", u"销售单明细__芯__从2012-05-01至2012-05-31.xlsx", 12,
         u"客户名称"},
        {u"进货单查询", TRUE, u"", u"进货单明细__从2012-05-01至2012-05-31.xlsx", 13, u"供应商"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.title).ToUtf8());
        CBillListDlg* list = OpenList(c.page);
        ASSERT_NE(nullptr, list);
        // Changed while the list is already open, so the export has to read the setting when the
        // button is pressed.
        m_dialog->m_bProdCode = c.prodCode;
        list->m_dtpFrom->setDate(QDate(2012, 5, 1));
        list->m_dtpTo->setDate(QDate(2012, 5, 31));
        Search(list, c.keyword);
        // Each case writes a file of its own, so a failed export cannot be covered by the file of
        // the case before.
        const std::string path = m_folder.file("export" + std::to_string(++n) + ".xlsx");
        std::vector<SaveFileRequest> requests;
        // Stands in for the save dialog: keeps the request, whose proposed name is checked below,
        // and answers with a path in the test folder.
        SaveFileDialogHook previousSave = SetSaveFileDialogHook([&](const SaveFileRequest& r) {
            requests.push_back(r);
            return CString(path);
        });
        ShellOpenHook previousOpen = SetShellOpenHook([](const CString&) { return FALSE; });
        {
            // The desktop does not open it: the page says where it was written.
            CScriptedMsgBox boxes;
            QTest::mouseClick(list->m_btnExport, Qt::LeftButton);
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_NE(-1, boxes.Calls()[0].text.Find(CString(path)))
                << boxes.Calls()[0].text.ToUtf8();
        }
        SetSaveFileDialogHook(std::move(previousSave));
        SetShellOpenHook(std::move(previousOpen));
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(CString(c.title), requests[0].proposedName);
        CExcelSheet sheet;
        ASSERT_TRUE(sheet.Open(CString(path))) << sheet.GetLastError().ToUtf8();
        EXPECT_EQ(c.columns, sheet.GetColCount());
        EXPECT_EQ(CString(u"单据日期"), sheet.GetCell(1, 1).text);
        EXPECT_EQ(CString(c.partnerHeader), sheet.GetCell(1, 3).text);
        EXPECT_EQ(CString(c.prodCode ? u"货品代码" : u"品名规格"), sheet.GetCell(1, 4).text);
        EXPECT_EQ(CString(u"说明"), sheet.GetCell(1, c.columns).text);
        const bool sale = CString(c.page) == u"销售单查询";
        const bool all = CString(c.keyword).IsEmpty();
        // The header row and one row per line.
        EXPECT_EQ(sale ? (all ? 4 : 2) : 2, sheet.GetRowCount());
        if (sale) {
            // The code stands in column 4 and pushes what follows one to the right, so the amount
            // is in column 9 with codes and 8 without.
            const int amountCol = c.prodCode ? 9 : 8;
            const int rateCol = amountCol + 1;
            EXPECT_EQ(CString(u"金额"), sheet.GetCell(1, amountCol).text);
            EXPECT_EQ(CString(u"折扣率(%)"), sheet.GetCell(1, rateCol).text);
            EXPECT_DOUBLE_EQ(90.0, sheet.GetCell(2, rateCol).number);
            // Another reader sees figures as numbers with the settings' decimals and the
            // bill number as text.
            const auto cells = ReadXlsxCells(path);
            // Cells are keyed by row and column from 1, so {0, 0} is no cell of the sheet. An
            // entry there ends the test with its value as the message.
            ASSERT_EQ(0u, cells.count({0, 0})) << cells.at({0, 0}).value;
            const int countCol = amountCol - 2;
            EXPECT_EQ("s", cells.at({2, 2}).type);
            EXPECT_EQ("n", cells.at({2, countCol}).type) << cells.at({2, countCol}).value;
            // The expected format is built from the window's setting, so the test holds for
            // whatever number of decimals the account set uses.
            EXPECT_EQ(DecimalsFormat(m_dialog->m_nCountDecimal), cells.at({2, countCol}).format);
            EXPECT_EQ("n", cells.at({2, amountCol}).type);
            EXPECT_EQ(DecimalsFormat(m_dialog->m_nMoneyDecimal), cells.at({2, amountCol}).format);
        }
        m_dialog.reset();
    }
}

TEST_F(BillListTest, PictureOfAListOfSales) {
    ASSERT_TRUE(LogIn());
    PostBill(u"销售", u"1", m_today, {{u"得力中性笔 0.5mm 黑色", 12, 2.5}}, u"95", u"华联超市");
    PostBill(u"销售", u"1", m_today, {{u"A4复印纸 70g", 3, 23}}, u"100", u"零售客户");
    PostBill(u"销售", u"2", m_today, {{u"订书机", 1, 18.8}}, u"100", u"华联超市");
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    // Queries once more with the window exposed, and the wait lets the pending painting finish
    // before the picture is taken.
    list->OnQuery();
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    const QImage shot = m_dialog->grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/bill_list.png")));
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            dark += qGray(shot.pixel(x, y)) < 0x30 ? 1 : 0;
        }
    }
    // Every second pixel both ways was sampled, hence the division by 4; a tenth of the samples is
    // the limit for dark ones. A picture of 1000 x 700 may have fewer than 17500.
    EXPECT_LT(dark, shot.width() * shot.height() / 4 / 10);
}

TEST_F(BillListTest, TypingASearchTextSuggestsPartnersAndEnterQueries) {
    ASSERT_TRUE(LogIn());
    PostBill(u"销售", u"1", m_today, {{u"铅笔", 2, 5}}, u"100", u"张三");
    PostBill(u"销售", u"1", m_today, {{u"橡皮", 1, 3}}, u"100", u"李四");
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    // The typed keys and the hasFocus check below depend on an active window, so it is activated
    // before the field gets the focus.
    m_dialog->activateWindow();
    QApplication::setActiveWindow(m_dialog.get());
    list->m_editKeyword->setFocus();
    TypeText(list->m_editKeyword, QStringLiteral("张"));
    QApplication::processEvents();
    ASSERT_NE(nullptr, list->m_pPartnerPicker);
    EXPECT_TRUE(list->m_pPartnerPicker->isVisible());
    // Enter takes the highlighted partner into the field; Enter again moves on to the query
    // button, and Enter there queries.
    QTest::keyClick(list->m_editKeyword, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("张三"), list->m_editKeyword->text());
    EXPECT_FALSE(list->m_pPartnerPicker->isVisible());
    // The offscreen pop-up took the activation with it.
    QApplication::setActiveWindow(m_dialog.get());
    list->m_editKeyword->setFocus();
    QTest::keyClick(list->m_editKeyword, Qt::Key_Return);
    EXPECT_TRUE(list->m_btnQuery->hasFocus());
    // Taken just before the key, so the check counts this one query and not those made on opening
    // the page.
    const int queries = list->QueryCount();
    QTest::keyClick(list->m_btnQuery, Qt::Key_Return);
    EXPECT_EQ(queries + 1, list->QueryCount());
    EXPECT_EQ(1, ListedRows(list));
    // Escape never closes the page.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isHidden());
}

TEST_F(BillListTest, TheRowButtonsAnswerAMouseClick) {
    struct Case {
        const char* name;
        const char16_t* page;
        bool edit; // 修改, else 删除
    };
    const Case cases[] = {
        {"销售单查询, 修改", u"销售单查询", true},
        {"销售单查询, 删除", u"销售单查询", false},
        {"进货单查询, 修改", u"进货单查询", true},
        {"进货单查询, 删除", u"进货单查询", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sale = CString(c.page) == u"销售单查询";
        ASSERT_TRUE(LogIn());
        // The bills of earlier passes remain in the account set: the edit pass leaves its bill
        // behind for the delete pass of the same kind. The id is kept to tell this pass's bill
        // from them.
        const int id = PostBill(sale ? u"销售" : u"进货", u"1", m_today, {{u"铅笔", 2, 5}}, u"100",
                                sale ? u"张三" : u"李四");
        m_dialog.reset();
        CBillListDlg* list = OpenList(c.page);
        ASSERT_NE(nullptr, list);
        m_dialog->resize(1000, 680);
        Flush();
        CSpreadGrid* grid = list->m_pGridBills;
        // Looks the row up by id and stops at the first match; 0 means the bill is not listed and
        // fails the check below.
        int row = 0;
        for (int r = 1; r <= grid->GetMaxRows() && row == 0; ++r) {
            row = list->RowBillID(r) == id ? r : 0;
        }
        ASSERT_GT(row, 0);
        const int col = c.edit ? CBillListDlg::kColEdit : CBillListDlg::kColDelete;
        const QRect cell = grid->GetCellRect(col, row);
        // An empty rectangle would mean that the cell is not on the screen, and the click would go
        // nowhere useful.
        ASSERT_FALSE(cell.isEmpty());
        // A click sent to the grid itself would not pass through the child lying at that point.
        // The child is looked up as a real mouse would find it, and the position is converted to
        // its coordinates.
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(nullptr, target);
        // An answer is ready in both cases, but editing must not ask anything; the count of 0
        // below proves it.
        CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, cell.center()));
        Flush();
        const CString table = sale ? u"SaleBills" : u"PurBills";
        const CString idColumn = sale ? u"SaleID" : u"PurID";
        const int stored = m_dialog->m_db.execScalar(
            u"select count(*) from " + table + u" where " + idColumn + u"=?", id);
        if (c.edit) {
            EXPECT_TRUE(list->isHidden());
            EXPECT_EQ(QString::number(id), QStringOf(m_page->Form()->m_strBillID));
            EXPECT_EQ(QStringLiteral("铅笔"),
                      m_page->Form()->m_pGridLines->GetText(m_page->Form()->m_nColName, 1));
            EXPECT_EQ(0u, boxes.Calls().size());
            EXPECT_EQ(1, stored);
        } else {
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(CString(u"您确认要删除该单据吗?"), boxes.Calls()[0].text);
            EXPECT_EQ(0, stored);
            // The stored row is gone, and the list has to show that without another query from the
            // test.
            for (int r = 1; r <= grid->GetMaxRows(); ++r) {
                EXPECT_NE(id, list->RowBillID(r)) << "still listed in row " << r;
            }
        }
        m_dialog.reset();
    }
}

// A long list reads the bills in view and its totals first, the others as the grid scrolls to
// them: every row the user scrolls to shows the bill the whole list has there, and the
// totals row sums every bill.
TEST_F(BillListTest, ALongListReadsTheRowsInViewAndTheRestAsItScrolls) {
    ASSERT_TRUE(LogIn());
    // Chosen against the page of 100 rows: three full pages and a last one of 30, so a short page
    // and pages between the first and the last are all covered.
    constexpr int kBills = 330;
    // In one transaction, as an import would: a commit a bill is slow on a test machine.
    m_dialog->m_db.execDML(u"begin transaction;");
    for (int i = 0; i < kBills; ++i) {
        PostBill(u"销售", u"1", m_today,
                 {{i % 7 == 0 ? u"胶水" : u"铅笔", static_cast<double>(1 + i % 3), 1.25}}, u"100",
                 i % 2 == 0 ? u"张三" : u"李四");
    }
    m_dialog->m_db.execDML(u"commit transaction;");
    m_dialog.reset();
    CBillListDlg* list = OpenList();
    ASSERT_NE(nullptr, list);
    m_dialog->resize(1000, 680);
    Flush();
    CString error;
    const CString from = CTime::GetCurrentTime().Format(u"%Y-%m-01");
    std::vector<CString> codes;
    double sum = 0;
    // Reads the whole period in one query as the reference for order and sum. The grid, which
    // reads in pieces, must show codes[row - 1] in each row.
    for (CppSQLite3Query query =
             CSaleBLL().QuryBillList(m_dialog->m_db, from, m_today, CString(), error);
         !query.eof(); query.nextRow()) {
        codes.push_back(query.getStringField(u"BillCode"));
        sum += _wtof(query.getStringField(u"BillAmount"));
    }
    ASSERT_EQ(static_cast<std::size_t>(kBills), codes.size()) << error;
    CSpreadGrid* grid = list->m_pGridBills;
    EXPECT_EQ(kBills, grid->GetMaxRows());
    EXPECT_EQ(kBills, list->ListedBills());
    // All 330 rows exist from the start, but just the first 100 have been read. The total is
    // already that of all bills, so it cannot come from the rows read so far.
    EXPECT_EQ(100, list->ReadRows());
    EXPECT_EQ(QStringOf(CUtil::FormatDecimal(sum, 2)), list->m_pGridTotal->GetText(4, 1));
    EXPECT_EQ(QStringLiteral("删除"), grid->GetDisplayText(CBillListDlg::kColDelete, 1));
    // Checks the rows on the screen alone, stopping at the last bill, since the view may reach
    // past it.
    auto expectRowsInView = [&]() {
        const int top = grid->GetTopRow();
        for (int row = top; row < top + list->m_nVisibleRows && row <= kBills; ++row) {
            EXPECT_EQ(QStringOf(codes[row - 1]), grid->GetText(2, row)) << "row " << row;
        }
    };
    expectRowsInView();
    QTableView* view = grid->findChild<QTableView*>();
    ASSERT_NE(nullptr, view);
    view->setFocus();
    // Started after the first page was read, so it records just the statements caused by
    // scrolling.
    auto recorder = std::make_unique<StatementRecorder>(m_dialog->m_db);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    Flush();
    ASSERT_GT(grid->GetTopRow(), 300);
    expectRowsInView();
    // The jump to the end reads rows 301 to 330 and skips the pages between: 100 + 30 = 130.
    EXPECT_EQ(130, list->ReadRows());
    // Paging back up through the middle pages: the one above the last page is read up from
    // its first bill, the one under the first page down from its last.
    for (int press = 0; press < 20 && grid->GetTopRow() > 120; ++press) {
        QTest::keyClick(view, Qt::Key_PageUp);
        Flush();
        expectRowsInView();
    }
    ASSERT_LE(grid->GetTopRow(), 120);
    // On the way up rows 201 to 300 and 101 to 200 were added, which completes the 330.
    EXPECT_EQ(kBills, list->ReadRows());
    // The last page read from the end, each other from the bill next to it: none counted over.
    int pageReads = 0;
    for (const std::string& sql : recorder->statements()) {
        // The sort clause marks the statements that read a page. Each must start at offset 0,
        // because a larger offset makes the database step over all rows before it, which grows
        // slower with the list.
        if (sql.find("order by B.BillDate") != std::string::npos) {
            ++pageReads;
            EXPECT_NE(std::string::npos, sql.find(" offset 0")) << sql;
        }
    }
    recorder.reset();
    // Three reads for the rows after the first 100: the last 30, then the two full pages above
    // them. More would mean that a page was read twice.
    EXPECT_EQ(3, pageReads);
    // Nothing read twice, every row the whole list's.
    for (int row = 1; row <= kBills; ++row) {
        EXPECT_EQ(QStringOf(codes[row - 1]), grid->GetText(2, row)) << "row " << row;
    }
    // Going through the text of every row must not have caused another read.
    EXPECT_EQ(kBills, list->ReadRows());
    EXPECT_EQ(kBills, ListedRows(list));
    EXPECT_EQ(QStringLiteral("修改"), grid->GetDisplayText(CBillListDlg::kColEdit, kBills));
    // A shorter list leaves no text or button of the long one in its filler rows.
    Search(list, u"XSDT0001");
    ASSERT_EQ(1, ListedRows(list));
    // Makes sure that there are filler rows to look at; with a single row the loop below would
    // check nothing.
    ASSERT_GT(grid->GetMaxRows(), 1);
    for (int row = 2; row <= grid->GetMaxRows(); ++row) {
        EXPECT_TRUE(grid->GetText(2, row).isEmpty()) << "row " << row;
        EXPECT_NE(CSpreadCellType::Kind::Button,
                  grid->GetCellType(CBillListDlg::kColDelete, row).GetKind())
            << "row " << row;
    }
}
