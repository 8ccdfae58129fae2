// The customer price list: filters, order, rights, delete with its highlight, a failing
// query, the export read back and the import through the dialog runner.

#include "CustPriceTestSupport.h"

#include "ExcelSheet.h"
#include "UtilUiHooks.h"

namespace {

// Drives the price list of the customer price page from the filter bar to the grid, then compares
// the grid, the message boxes and the CompPrice table. The tests open the page before they add
// prices, because Db() reaches the database through the main window that Open logs in. AddPrices
// writes straight to that database, so the grid shows the prices only after a click on the find
// button. From there the tests delete, export or import and read the grid again through Listed.
class CustPriceListTest : public CustPriceTest {
protected:
    // Two products, three partners, four prices with known dates.
    void AddPrices() {
        Customer(u"张三商行");
        Customer(u"李四超市");
        Product(u"螺丝钉", 2, 1.5);
        Product(u"扳手", 30, 25);
        // The prices must exist before SetDate runs: it is an update, and with no matching row it
        // would change nothing and report nothing.
        StorePrice(u"张三商行", u"螺丝钉", u"个", u"1.2");
        StorePrice(u"李四超市", u"螺丝钉", u"个", u"1.3");
        StorePrice(u"张三商行", u"扳手", u"个", u"22");
        StorePrice(u"李四超市", u"扳手", u"个", u"23");
        // The dates run against the order of insertion for the screws, where the second price is
        // the newer one. The newest date of the four belongs to a spanner, so a list sorted by
        // date alone would start with 张三商行|扳手 and fail the expected order.
        SetDate(u"张三商行", u"螺丝钉", u"2026-01-01 08:00:00");
        SetDate(u"李四超市", u"螺丝钉", u"2026-03-01 08:00:00");
        SetDate(u"张三商行", u"扳手", u"2026-05-01 08:00:00");
        SetDate(u"李四超市", u"扳手", u"2026-02-01 08:00:00");
    }
};

} // namespace

TEST_F(CustPriceListTest, FiltersListByProductNewestFirst) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPrices();
    struct Case {
        const char* name;
        QString partner;
        QString product;
        std::vector<std::string> rows;
    };
    // Grouped by product, newest first inside each group: March before January for the screws, May
    // before February for the spanners. The prices come back with two decimals, so the stored 1.2
    // reads 1.20.
    const std::vector<std::string> all = {"李四超市|螺丝钉|个|1.30", "张三商行|螺丝钉|个|1.20",
                                          "张三商行|扳手|个|22.00", "李四超市|扳手|个|23.00"};
    // A hint text passed as a keyword filters nothing, part of a name is enough to match, and two
    // keywords must both match: 李四 with 螺丝 leaves one of the four rows. The lone quote has to be
    // taken as plain text that matches no name.
    const Case cases[] = {
        {"empty", QString(), QString(), all},
        {"the hints", QStringLiteral("全部往来单位"), QStringLiteral("全部货品"), all},
        {"a partner",
         QStringLiteral("张三"),
         QString(),
         {"张三商行|螺丝钉|个|1.20", "张三商行|扳手|个|22.00"}},
        {"a product",
         QString(),
         QStringLiteral("扳手"),
         {"张三商行|扳手|个|22.00", "李四超市|扳手|个|23.00"}},
        {"both", QStringLiteral("李四"), QStringLiteral("螺丝"), {"李四超市|螺丝钉|个|1.30"}},
        {"a quote is no syntax", QStringLiteral("'"), QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find(page, c.partner, c.product);
        EXPECT_EQ(c.rows, Listed(page));
        // The grid keeps one empty row below the data and at least 16 rows.
        EXPECT_GE(page->m_pListDlg->m_pGrid->GetMaxRows(), 16);
    }
    // The boxes are not scripted anew inside the loop, so this covers the six searches together,
    // including the one with the quote.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CustPriceListTest, LinkColumnsAndButtonsFollowTheRights) {
    {
        // The block ends the life of page and grid together with the owner's window, since both
        // pointers dangle once m_dialog is reset.
        CCustPriceDlg* page = Open();
        ASSERT_NE(nullptr, page);
        AddPrices();
        Click(page->m_btnFind);
        CSpreadGrid* grid = page->m_pListDlg->m_pGrid;
        EXPECT_GT(grid->GetColWidth(CCustPriceListDlg::ColDelete), 0);
        EXPECT_GT(grid->GetColWidth(CCustPriceListDlg::ColEdit), 0);
        EXPECT_EQ(QStringLiteral("删除"), grid->GetText(CCustPriceListDlg::ColDelete, 1));
        EXPECT_EQ(QStringLiteral("修改"), grid->GetText(CCustPriceListDlg::ColEdit, 1));
        // Open logs in only when there is no main window. Without this reset the clerk's part
        // would go on in the owner's session and see the link columns.
        m_dialog.reset();
        Flush();
    }
    CCustPriceDlg* page = OpenAsClerkWith({u"1201"});
    ASSERT_NE(nullptr, page);
    Click(page->m_btnFind);
    CSpreadGrid* grid = page->m_pListDlg->m_pGrid;
    // A column without its right has width 0, and its cell in row 1 stays empty although that row
    // holds a price.
    EXPECT_EQ(0, grid->GetColWidth(CCustPriceListDlg::ColDelete));
    EXPECT_EQ(0, grid->GetColWidth(CCustPriceListDlg::ColEdit));
    EXPECT_TRUE(grid->GetText(CCustPriceListDlg::ColDelete, 1).isEmpty());
    // The name column takes the width the links leave.
    int total = 0;
    // The sum starts at column 0 and includes the hidden columns, which add 0. With a list 880
    // wide the columns must cover at least 850; if the width of the two link columns were simply
    // lost, the sum would fall short.
    for (int col = 0; col <= CCustPriceListDlg::kLastCol; ++col) {
        total += grid->GetColWidth(col);
    }
    EXPECT_GE(total, page->m_pListDlg->width() - 30);
    EXPECT_FALSE(page->m_btnImport->isVisible());
    EXPECT_FALSE(page->m_btnExport->isVisible());
    EXPECT_TRUE(page->m_btnAddByPartner->isVisible());
    // Without the change right a double click opens nothing.
    DoubleClickCell(grid, CCustPriceListDlg::ColProduct, 1);
    EXPECT_TRUE(page->m_pListDlg->isVisible());
    EXPECT_FALSE(page->m_pEditDlg->isVisible());
}

TEST_F(CustPriceListTest, DeleteAsksRemovesAndMovesTheHighlight) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPrices();
    Click(page->m_btnFind);
    CCustPriceListDlg* list = page->m_pListDlg;
    CSpreadGrid* grid = list->m_pGrid;

    // No price in the active row.
    ScriptBoxes();
    // Four prices fill rows 1 to 4, so row 6 is blank. It has no link to click, which is why
    // DeleteSelected is called directly.
    grid->SetActiveCell(0, 6);
    list->DeleteSelected();
    EXPECT_EQ(std::vector<std::string>{"请选择一条货品!"}, BoxTexts());
    EXPECT_EQ(4, Count(u"select count(*) from CompPrice"));

    // Cancel keeps it.
    ScriptBoxes({MSGBOX_RESULT_CANCEL});
    // Row 4 is the spanner price of 李四超市, the older of the two spanner prices.
    ClickCell(grid, CCustPriceListDlg::ColDelete, 4);
    EXPECT_EQ(std::vector<std::string>{"您确认删除当前选中的客户价格资料吗？"}, BoxTexts());
    EXPECT_EQ(4u, Listed(page).size());

    // The last data row goes: the highlight moves up to the new last one.
    ScriptBoxes();
    ClickCell(grid, CCustPriceListDlg::ColDelete, 4);
    EXPECT_EQ(3u, Listed(page).size());
    EXPECT_EQ(-1, StoredPrice(u"李四超市", u"扳手", u"个"));
    // Row 4 no longer holds a price, so the active row and the page's own m_nHighlightRow must
    // both step to 3. If one of them stayed at 4, it would point at a blank row.
    EXPECT_EQ(3, grid->GetActiveRow());
    EXPECT_EQ(3, list->m_nHighlightRow);

    // A row above: the same row number, now the next price.
    ClickCell(grid, CCustPriceListDlg::ColDelete, 1);
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ((std::vector<std::string>{"张三商行|螺丝钉|个|1.20", "张三商行|扳手|个|22.00"}),
              Listed(page));
}

TEST_F(CustPriceListTest, FailingQueryAndDeleteAreShownOrLeaveTheList) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPrices();
    Click(page->m_btnFind);
    ASSERT_EQ(4u, Listed(page).size());

    // A delete that fails leaves the list as it was.
    Db().execDML(u"create trigger NoDelete before delete on CompPrice begin "
                 u"select raise(abort, 'locked'); end");
    ScriptBoxes();
    ClickCell(page->m_pListDlg->m_pGrid, CCustPriceListDlg::ColDelete, 2);
    EXPECT_EQ(4u, Listed(page).size());
    EXPECT_EQ(2, page->m_pListDlg->m_pGrid->GetActiveRow());

    // A query that throws shows its message and lists nothing.
    Db().execDML(u"alter table CompPrice rename to CompPriceAway");
    ScriptBoxes();
    Click(page->m_btnFind);
    EXPECT_TRUE(Listed(page).empty());
    // An ASSERT, because the next lines index the first call and would read past the end of an
    // empty vector.
    ASSERT_EQ(1u, m_boxes->Calls().size());
    EXPECT_EQ(CString(u"客户价格"), m_boxes->Calls()[0].caption);
    EXPECT_NE(std::string::npos, BoxTexts()[0].find("CompPrice"));
}

TEST_F(CustPriceListTest, ExportWritesTheFilteredPricesAndImportRefreshes) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPrices();
    CString answer = CString(m_folder.file("prices.xlsx"));
    std::vector<SaveFileRequest> saves;
    // The hook stands in for the save dialog: it records the request and answers with a path in
    // the test's folder. It holds references to the locals saves and answer, so the previous hook
    // has to be put back before they go out of scope.
    SaveFileDialogHook previousSave = SetSaveFileDialogHook([&](const SaveFileRequest& request) {
        saves.push_back(request);
        return answer;
    });
    // Answers TRUE without opening anything, so the exported workbook does not start a program on
    // the test machine.
    ShellOpenHook previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    // The filter is set before the export, so the workbook must hold the two prices of 张三商行 and
    // not the four stored ones.
    Find(page, QStringLiteral("张三"), QString());
    Click(page->m_btnExport);
    SetSaveFileDialogHook(previousSave);
    SetShellOpenHook(previousOpen);
    ASSERT_EQ(1u, saves.size());
    EXPECT_EQ(CString(u"大客户批发价资料.xlsx"), saves[0].proposedName);
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(answer)) << sheet.GetLastError().ToUtf8();
    // One header row and two prices. Rows and columns of the sheet count from 1, hence headers[col
    // - 1] below.
    ASSERT_EQ(3, sheet.GetRowCount());
    const char* const headers[] = {"往来单位名称", "品名规格", "单位", "大客户批发价"};
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(std::string(headers[col - 1]), sheet.GetCell(1, col).text.ToUtf8());
    }
    EXPECT_EQ(CString(u"螺丝钉"), sheet.GetCell(2, 2).text);
    // The price must be a numeric cell; a text cell reading 1.2 would look the same but could not
    // be summed.
    EXPECT_EQ(CExcelSheet::CellKind::Number, sheet.GetCell(2, 4).kind);
    EXPECT_DOUBLE_EQ(1.2, sheet.GetCell(2, 4).number);
    EXPECT_EQ(CString(u"扳手"), sheet.GetCell(3, 2).text);
    for (int row = 2; row <= 3; ++row) {
        EXPECT_EQ(CString(u"张三商行"), sheet.GetCell(row, 1).text);
    }

    // Import kind 3; OK refreshes the list, anything else leaves it.
    m_runner.onImport = [this](CPageContext&, DataImportRequest& request) {
        StorePrice(u"张三商行", u"扳手", u"箱", u"200");
        request.m_nResult = 0;
        return IDCANCEL;
    };
    Click(page->m_btnImport);
    ASSERT_EQ(1u, m_runner.imports.size());
    EXPECT_EQ(3, m_runner.imports[0].request.m_nImportType);
    EXPECT_EQ(2u, Listed(page).size());
    // This run stores nothing itself. The third row that appears is the one left by the cancelled
    // run, so it can only come from the refresh after OK.
    m_runner.onImport = [](CPageContext&, DataImportRequest& request) {
        request.m_nResult = 1;
        return IDOK;
    };
    Click(page->m_btnImport);
    EXPECT_EQ(3u, Listed(page).size());
}
