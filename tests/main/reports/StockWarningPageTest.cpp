// The stock warning report opened through the router: which (highest, lowest, current) rows
// each filter lists with what status, colours and quantity, the filter menu, print staging
// and its failures, sorting, row highlight, rights, the product-code column, a resize that
// writes nothing, and a screenshot with the menu open.

#include "ReportsTestSupport.h"

#include "CppSQLite3.h"
#include "MessageIds.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "StockWarningDlg.h"
#include "UtilUiHooks.h"
#include "WindowMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

namespace {

// One product to store, with its limits and current stock. The position in kCases sets the
// product's identity: the first entry becomes ProductID 1 with code W01, the eighth becomes W08,
// so reordering the array breaks the rows expected below.
struct StockCase {
    const char16_t* name;
    double high;
    double low;
    double stock;
};

// Over, short, negative with limits (no status), negative without limits, equal to either
// limit, no limits, and the upper limit exceeded by a negative-limit row.
const StockCase kCases[] = {
    {u"超出品", 10, 2, 12}, {u"短缺品", 10, 2, 1},    {u"负有限", 10, -5, -2},
    {u"负无限", 0, 0, -3},  {u"等于上限", 10, 2, 10}, {u"等于下限", 10, 2, 2},
    {u"无限额", 0, 0, 5},   {u"等限额", 4, 4, 9},
};

// Each test logs in, fills ProductStock, opens the page and reads the result back from the grid.
// The page lists as it opens, so stock has to be written before Open(); later changes need a
// refresh or a new filter choice to be seen.
class StockWarningTest : public ReportsTest {
protected:
    // Replaces the whole table, so the rows of the account set itself cannot get into the expected
    // lists. It writes through the dialog's own connection and therefore needs a logged-in
    // m_dialog.
    void Stock() {
        CppSQLite3DB& db = m_dialog->m_db;
        db.execDML(u"delete from ProductStock");
        int id = 0;
        for (const StockCase& row : kCases) {
            ++id;
            CString code;
            code.Format(u"W%02d", id);
            db.execDML(u"insert into ProductStock (ProductID, ProductName, ProductCode, "
                       u"WarehouseID, WarehouseName, UnitID, UnitName, CurStock, HighLimit, "
                       u"LowLimit) values (?, ?, ?, 1, '主仓', 6, '个', ?, ?, ?)",
                       id, CString(row.name), code, row.stock, row.high, row.low);
        }
    }

    // Opens the page by its function title and finds its window again by the same title. The
    // result is null when the tab holds no CStockWarningDlg, so callers assert on it before use.
    // Flush() comes before the lookup to let pending work of the opening finish.
    CStockWarningDlg* Open() {
        m_dialog->show();
        m_dialog->resize(1000, 640);
        m_dialog->OpenFunction(1, u"库存预警报告");
        Flush();
        return dynamic_cast<CStockWarningDlg*>(m_dialog->m_tabBar->FindTabWindow(u"库存预警报告"));
    }

    // Columns 1..8 of the listed rows, joined by "|".
    static std::vector<std::string> Rows(CStockWarningDlg* page) {
        std::vector<std::string> rows;
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            // The grid keeps its rows when a list gets shorter, so GetMaxRows() can exceed the
            // number of listed products. An empty name in column 2 marks such a spare row. With 40
            // grid rows and 20 products left by a filter, this returns 20 lines.
            if (page->m_pGrid->GetText(2, row).isEmpty()) {
                continue;
            }
            std::string line;
            for (int col = 1; col <= CStockWarningDlg::kLastCol; ++col) {
                line += (col > 1 ? "|" : "") + page->m_pGrid->GetText(col, row).toStdString();
            }
            rows.push_back(line);
        }
        return rows;
    }

    void CheckRights(const std::vector<const char16_t*>& rights, bool exportShown, bool printShown);

    // Text colour of a cell. GetColor fills background and text together, so this and Back() each
    // drop one half. Column 0 is valid too and is used below to check that the whole row is
    // coloured.
    static COLORREF Fore(CStockWarningDlg* page, int col, int row) {
        COLORREF back = 0;
        COLORREF fore = 0;
        page->m_pGrid->GetColor(col, row, &back, &fore);
        return fore;
    }
    static COLORREF Back(CStockWarningDlg* page, int col, int row) {
        COLORREF back = 0;
        COLORREF fore = 0;
        page->m_pGrid->GetColor(col, row, &back, &fore);
        return back;
    }

    // Opens the filter menu as the user does and picks the entry at index.
    static void PickFilter(CStockWarningDlg* page, int index,
                           const std::function<void(QMenu*)>& look = nullptr) {
        // The lambda given to s_menuShown captures nothing, so the entry and the callback reach it
        // through statics. Both are assigned anew on every call, because a static initialiser runs
        // only once and would leave the values of the first pick.
        static std::function<void(QMenu*)> s_look;
        static int s_index = 0;
        s_look = look;
        s_index = index;
        CStockWarningDlg::s_menuShown = [](QMenu* menu) {
            // The key press waits for the event loop, so that it meets a menu that is already
            // shown. With the menu as context object, Qt drops the call if the menu is destroyed
            // first.
            QTimer::singleShot(0, menu, [menu] {
                if (s_look) {
                    // Runs while the menu is still open, since the Return key below closes it. The
                    // screenshot test depends on this order.
                    s_look(menu);
                }
                // The index is the position in the menu's action list: 0 is 全部, 1 is 超出, 2 is 短缺.
                // Return then triggers the active action, as a keyboard user would.
                menu->setActiveAction(menu->actions()[s_index]);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        };
        page->m_btnStatus->click();
        // The hook belongs to the class, not to this page, so leaving it set would make the next
        // menu pick an entry by itself.
        CStockWarningDlg::s_menuShown = nullptr;
        Flush();
    }
};

TEST_F(StockWarningTest, EachFilterListsItsRowsWithStatusColoursAndQuantity) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("库存预警报告", Title(page->m_btnTitle));
    EXPECT_EQ("全部", page->m_editStatus->text().toStdString());

    // The last field is the distance to the limit that was passed: 12 - 10 = 2 for W01, 2 - 1 = 1
    // for W02 and 0 - (-3) = 3 for W04. W03 holds -2, which is above its lower limit of -5, so it
    // has neither status nor quantity and is listed only for its negative stock. W05 to W08 must
    // appear under no filter.
    const std::string over = "W01|超出品|个|10.00|2.00|12.00|超|2.00";
    const std::string shortRow = "W02|短缺品|个|10.00|2.00|1.00|短|1.00";
    const std::string negative = "W03|负有限|个|10.00|-5.00|-2.00||0.00";
    const std::string unlimited = "W04|负无限|个|0.00|0.00|-3.00|短|3.00";
    struct FilterCase {
        int index;
        const char* text;
        std::vector<std::string> rows;
    };
    // 全部 comes last because the colour checks after the loop need all four rows on screen. It also
    // makes the first pick a real change, as the page opens with 全部. The index serves both as menu
    // position and as the expected m_nStatusFilter.
    const FilterCase filters[] = {
        {1, "超出", {over}},
        {2, "短缺", {shortRow, negative, unlimited}},
        {0, "全部", {over, shortRow, negative, unlimited}},
    };
    // The page lists at once with 全部.
    EXPECT_EQ(filters[2].rows, Rows(page));
    for (const FilterCase& filter : filters) {
        SCOPED_TRACE(filter.text);
        PickFilter(page, filter.index);
        EXPECT_EQ(filter.text, page->m_editStatus->text().toStdString());
        EXPECT_EQ(filter.index, page->m_nStatusFilter);
        EXPECT_EQ(filter.rows, Rows(page));
    }
    // 全部: the colours by status; the row without status keeps the grid's colours.
    EXPECT_EQ(page->m_clrOver, Fore(page, 0, 1));
    EXPECT_EQ(page->m_clrOver, Fore(page, 8, 1));
    EXPECT_EQ(page->m_clrShort, Fore(page, 2, 2));
    EXPECT_EQ(page->m_clrShort, Fore(page, 5, 4));
    // Row 3 is W03, the row without a status, so it may have neither of the two status colours.
    EXPECT_NE(page->m_clrShort, Fore(page, 2, 3));
    EXPECT_NE(page->m_clrOver, Fore(page, 2, 3));
    EXPECT_TRUE(page->m_btnExport->isEnabled());

    // Stock changed elsewhere shows after 刷新(&R) only.
    m_dialog->m_db.execDML(u"update ProductStock set CurStock=5 where ProductName='超出品'");
    // A stock of 5 lies between the limits 2 and 10, so W01 no longer belongs in the list. The old
    // four rows stay until the refresh reads the table again and leaves three.
    EXPECT_EQ(4u, Rows(page).size());
    page->m_btnRefresh->click();
    EXPECT_EQ(3u, Rows(page).size());
}

TEST_F(StockWarningTest, EmptyListDisablesExportButPrintsTheShopHeader) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    m_dialog->m_db.execDML(u"delete from ProductStock");
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Rows(page).empty());
    EXPECT_FALSE(page->m_btnExport->isEnabled());
    EXPECT_TRUE(page->m_btnPrint->isEnabled());
    CRecordingDialogRunner runner;
    page->m_btnPreview->click();
    ASSERT_EQ(1u, runner.prints.size());
    // No product rows plus the one shop header entry make 1. Preview is told from print by
    // m_nAction: 4 here, 2 for the print button.
    EXPECT_EQ(1, runner.prints[0].request.m_nEntryCount);
    EXPECT_EQ(4, runner.prints[0].request.m_nAction);
}

// The record count is the listed rows plus the shop header, for every filter.
TEST_F(StockWarningTest, PrintStagesTheListedRowsOfTheFilter) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CRecordingDialogRunner runner;
    std::vector<std::string> statuses;
    // Reads the staged rows at the moment the print is requested, in EntryNo order, which shows
    // that they are in the table before the dialog would open. group_concat skips NULL but keeps
    // empty text, so the row without status shows up as a gap between two commas.
    runner.onPrint = [&](CPageContext& context, NotePrintRequest&) {
        CppSQLite3Query query = context.m_db.execQuery(
            u"select group_concat(KeyWordValue, ',') from (select KeyWordValue from "
            u"SysPrintData where KeyWordName='Status' and BillType='库存预警报告' order by "
            u"EntryNo)");
        statuses.push_back(CString(query.getStringField(0)).ToUtf8());
        return 1;
    };
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        PickFilter(page, index);
        // The runner collects the prints of all three passes, so each click is checked as one more
        // than before.
        const size_t before = runner.prints.size();
        page->m_btnPrint->click();
        ASSERT_EQ(before + 1, runner.prints.size());
        const NotePrintRequest& request = runner.prints.back().request;
        // With the stock above this gives 4 + 1 = 5 for 全部, 1 + 1 = 2 for 超出 and 3 + 1 = 4 for 短缺.
        EXPECT_EQ(static_cast<int>(Rows(page).size()) + 1, request.m_nEntryCount);
        EXPECT_EQ(2, request.m_nAction);
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ("StockWarning.ndf", Text(request.m_strNoteFile));
        EXPECT_EQ("库存预警报告", Text(request.m_strNoteType));
        EXPECT_EQ("库存预警报告打印", Text(request.m_strCaption));
    }
    EXPECT_EQ((std::vector<std::string>{"超,短,,短", "超", "短,,短"}), statuses);
}

// A warning list that cannot be read is told on screen and in print; nothing is staged and
// no print dialog opens.
TEST_F(StockWarningTest, UnreadableListIsToldAndPrintsNothing) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Renaming the table makes the page's query fail while the connection stays open, and the
    // message can be recognised by the missing table's name.
    m_dialog->m_db.execDML(u"alter table ProductStock rename to Away");
    CRecordingDialogRunner runner;
    {
        // Each step has a message box script of its own scope, so a count of one means one message
        // for that step alone.
        CScriptedMsgBox box;
        page->m_btnRefresh->click();
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("ProductStock"));
        // A failed refresh must also clear the rows listed before, otherwise old figures would
        // pass for current ones.
        EXPECT_TRUE(Rows(page).empty());
        EXPECT_FALSE(page->m_btnExport->isEnabled());
    }
    {
        CScriptedMsgBox box;
        page->m_btnPrint->click();
        EXPECT_TRUE(runner.prints.empty());
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("ProductStock"));
        EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select count(*) from SysPrintData"));
    }
    // The list has to be readable again, so that the next failure can come only from writing the
    // staging rows.
    m_dialog->m_db.execDML(u"alter table Away rename to ProductStock");
    // A staging row that the database refuses reaches the page the same way.
    m_dialog->m_db.execDML(u"create trigger refuse before insert on SysPrintData begin "
                           u"select raise(abort, 'disk refused'); end;");
    CScriptedMsgBox box;
    page->m_btnPreview->click();
    EXPECT_TRUE(runner.prints.empty());
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_NE(std::string::npos, Text(box.Calls()[0].text).find("disk refused"));
}

TEST_F(StockWarningTest, HeaderSortsRowsWithTheirColoursAndClickHighlights) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(CSpreadGrid::SortIndicatorAscending, page->m_pGrid->GetColUserSortIndicator(1));
    // Ascending by the current stock, the colours moving with their rows.
    page->m_pGrid->SortByColumn(6, true);
    std::vector<std::string> names;
    for (const std::string& row : Rows(page)) {
        // Cuts the name out of a line such as "W02|短缺品|个|...". The code and its separator take 4
        // bytes, and the name runs to the next separator: found at byte 13, it gives a length of
        // 9, three bytes for each character in UTF-8. This relies on codes of exactly three
        // characters.
        names.push_back(row.substr(4, row.find('|', 4) - 4));
    }
    // The stocks in this order are -3, -2, 1 and 12. The sort must compare numbers: as text,
    // "-2.00" would come before "-3.00".
    EXPECT_EQ((std::vector<std::string>{"负无限", "负有限", "短缺品", "超出品"}), names);
    EXPECT_EQ(page->m_clrOver, Fore(page, 2, 4));
    EXPECT_EQ(page->m_clrShort, Fore(page, 2, 1));

    // A click highlights a row with status; a row without status takes the highlight away.
    page->m_pGrid->SetActiveCell(2, 4);
    // SetActiveCell only moves the active cell here, so the click handler is called directly. It
    // returns 0 for a row of the list and -1 for one beyond it.
    EXPECT_EQ(0, page->OnGridClick());
    EXPECT_EQ(page->m_clrSelectBk, Back(page, 0, 4));
    EXPECT_EQ(page->m_clrOver, Fore(page, 5, 4));
    // After the sort, row 2 is W03, which has no status. Clicking it clears the highlight of row 4
    // and sets none on row 2, while the text colour of row 4 stays.
    page->m_pGrid->SetActiveCell(2, 2);
    EXPECT_EQ(0, page->OnGridClick());
    EXPECT_EQ(page->m_clrNormalBk, Back(page, 0, 4));
    EXPECT_EQ(page->m_clrNormalBk, Back(page, 0, 2));
    EXPECT_EQ(page->m_clrOver, Fore(page, 5, 4));
    page->m_pGrid->SetActiveCell(2, page->m_nRowCount + 1);
    EXPECT_EQ(-1, page->OnGridClick());
}

// Rights at every layout; a resize writes nothing. (A clerk's rights are read once per
// account set, so each set of rights has its own test.)
void StockWarningTest::CheckRights(const std::vector<const char16_t*>& rights, bool exportShown,
                                   bool printShown) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    // The owner's dialog has to go before the clerk logs in with a new one. The stock was stored
    // in the account set and is still there for the clerk.
    m_dialog.reset();
    ASSERT_TRUE(LogInClerkWith(rights));
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // SQLite counts every row inserted, updated or deleted on this connection since it was opened.
    // Taking the count after Open() leaves out what login and opening wrote, so any difference at
    // the end comes from the resizes.
    const int changes = sqlite3_total_changes(m_dialog->m_db.handle());
    for (const QSize& size : {QSize(900, 500), QSize(1200, 800)}) {
        m_dialog->resize(size);
        Flush();
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents, so the check does not depend on the window being visible on screen.
        EXPECT_EQ(exportShown, !page->m_btnExport->isHidden());
        EXPECT_EQ(printShown, !page->m_btnPrint->isHidden());
        EXPECT_EQ(printShown, !page->m_btnPreview->isHidden());
    }
    // Print follows the export button, or takes its place.
    EXPECT_EQ(exportShown ? 93 : 15, page->m_btnPrint->x());
    // The export button keeps its place even when hidden; only the print button moves.
    EXPECT_EQ(5, page->m_btnExport->x());
    EXPECT_EQ(changes, sqlite3_total_changes(m_dialog->m_db.handle()));
}

// The three tests share 2100 and differ in the other two: 2101 brings print and preview together,
// 2102 brings export.
TEST_F(StockWarningTest, AllRightsShowExportPrintAndPreview) {
    CheckRights({u"2100", u"2101", u"2102"}, true, true);
}

TEST_F(StockWarningTest, WithoutRight2102NoExport) {
    CheckRights({u"2100", u"2101"}, false, true);
}

TEST_F(StockWarningTest, WithoutRight2101NoPrintOrPreview) {
    CheckRights({u"2100", u"2102"}, true, false);
}

// The product-code switch is read at every layout.
TEST_F(StockWarningTest, CodeColumnFollowsTheSwitch) {
    ASSERT_TRUE(LogIn());
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // The code column always exists; a width of 0 hides it. Column numbers therefore stay the same
    // with the switch on or off, and Rows() can read the code in either case.
    EXPECT_EQ(0, page->m_pGrid->GetColWidth(1));
    EXPECT_EQ(0, page->m_bShowProdCode);
    // Changes only the dialog's member. The page keeps its own copy in m_bShowProdCode, which the
    // refresh brings up to date.
    m_dialog->m_bProdCode = TRUE;
    page->m_btnRefresh->click();
    EXPECT_GT(page->m_pGrid->GetColWidth(1), 0);
    EXPECT_EQ(1, page->m_bShowProdCode);
}

TEST_F(StockWarningTest, MoreRowsGrowTheGridAndStayWhenTheListShrinks) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CppSQLite3DB& db = m_dialog->m_db;
    db.execDML(u"delete from ProductStock");
    // Even ids get a stock of 20, above the limit of 10, and odd ids get 1, below the limit of 2.
    // All 40 are listed under 全部, and 20 of them under 超出.
    for (int id = 1; id <= 40; ++id) {
        CString name;
        name.Format(u"品%02d", id);
        db.execDML(u"insert into ProductStock (ProductID, ProductName, ProductCode, "
                   u"WarehouseID, WarehouseName, UnitID, UnitName, CurStock, HighLimit, "
                   u"LowLimit) values (?, ?, ?, 1, '主仓', 6, '个', ?, 10, 2)",
                   id, name, name, id % 2 == 0 ? 20.0 : 1.0);
    }
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(40u, Rows(page).size());
    EXPECT_EQ(40, page->m_nRowCount);
    PickFilter(page, 1);
    EXPECT_EQ(20u, Rows(page).size());
    // m_nRowCount is the number of rows the grid has grown to, not the number listed now: it stays
    // at 40 with 20 products shown.
    EXPECT_EQ(40, page->m_nRowCount);
    EXPECT_GE(page->m_pGrid->GetMaxRows(), 40);
}

// Enter runs 刷新(&R), 导 出(&E), 打印(&P) and 预览 when one of them has the focus; on the
// filter drop button it opens no menu. Enter never reaches another handler.
TEST_F(StockWarningTest, EnterRunsRefreshExportPrintAndPreviewOnly) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CRecordingDialogRunner runner;
    int exports = 0;
    // Counts the export requests without opening a file dialog. The hook is shared beyond this
    // test, so the former one is kept and put back at the end.
    SaveFileDialogHook previous = SetSaveFileDialogHook([&](const SaveFileRequest&) {
        ++exports;
        return CString();
    });
    // Static so that the lambda without captures can count in it, and set to 0 separately because
    // the initialiser does not run again when the test is repeated in one process.
    static int s_menus = 0;
    s_menus = 0;
    CStockWarningDlg::s_menuShown = [](QMenu* menu) {
        ++s_menus;
        // Closes a menu that should not have opened, so a failure shows as a wrong count and not
        // as a test that hangs.
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
    };
    // Taken before the new product is inserted, so that a refresh that really ran shows one row
    // more.
    const size_t listed = Rows(page).size();
    struct Case {
        const char* name;
        QAbstractButton* button;
        bool runs;
        std::function<void()> check;
    };
    // The order matters. The prints add up in one runner, so 打印 is checked as entry 0 and 预览 as
    // entry 1.
    const std::vector<Case> cases = {
        {"刷新", page->m_btnRefresh, true, [&] { EXPECT_EQ(listed + 1, Rows(page).size()); }},
        {"导 出", page->m_btnExport, true, [&] { EXPECT_EQ(1, exports); }},
        {"打印", page->m_btnPrint, true,
         [&] {
             ASSERT_EQ(1u, runner.prints.size());
             EXPECT_EQ(2, runner.prints[0].request.m_nAction);
         }},
        {"预览", page->m_btnPreview, true,
         [&] {
             ASSERT_EQ(2u, runner.prints.size());
             EXPECT_EQ(4, runner.prints[1].request.m_nAction);
         }},
        {"filter drop", page->m_btnStatus, false, [&] { EXPECT_EQ(0, s_menus); }},
    };
    // A new warning that only a rerun shows.
    m_dialog->m_db.execDML(
        u"insert into ProductStock (ProductID, ProductName, ProductCode, "
        u"WarehouseID, WarehouseName, UnitID, UnitName, CurStock, HighLimit, "
        u"LowLimit) values (99, '新超出', 'W99', 1, '主仓', 6, '个', 30, 10, 2)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->setFocus();
        // The spy must exist before the key press. It counts clicks of this button alone, which
        // also catches an Enter that runs the button twice.
        QSignalSpy clicks(c.button, &QAbstractButton::clicked);
        QTest::keyClick(c.button, Qt::Key_Return);
        Flush();
        EXPECT_EQ(c.runs ? 1 : 0, clicks.count());
        c.check();
    }
    CStockWarningDlg::s_menuShown = nullptr;
    SetSaveFileDialogHook(std::move(previous));
}

TEST_F(StockWarningTest, ScreenshotWithTheFilterMenuOpen) {
    ASSERT_TRUE(LogIn());
    m_dialog->m_bProdCode = TRUE;
    m_dialog->show();
    Stock();
    CStockWarningDlg* page = Open();
    ASSERT_NE(nullptr, page);
    page->m_pGrid->SetActiveCell(2, 1);
    page->OnGridClick();
    PickFilter(page, 0, [page](QMenu* menu) {
        QImage shot = page->grab().toImage();
        QPainter painter(&shot);
        // The menu is a window of its own and is missing from the page's grab. Its screen position
        // is converted to page coordinates so that it can be painted where the user sees it.
        const QPoint at = page->mapFromGlobal(menu->pos());
        painter.drawImage(at, menu->grab().toImage());
        // Ends painting before the image is saved, since the painter still refers to it until
        // then.
        painter.end();
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/stock_warning_menu.png")));
    });
    SaveShot(page, "stock_warning_list.png");
}

} // namespace

namespace {

// The stock notice's link opens the page through the router, listing at once.
TEST_F(StockWarningTest, TheNoticeMessageOpensThePage) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    Stock();
    // Open() is left out on purpose of this test: the message alone has to create the tab, which
    // is then found by title and must already hold the four rows.
    SendMessage(m_dialog.get(), WM_OPEN_STOCK_WARNING, 0, 0);
    Flush();
    auto* page =
        dynamic_cast<CStockWarningDlg*>(m_dialog->m_tabBar->FindTabWindow(u"库存预警报告"));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(4u, Rows(page).size());
}

} // namespace
