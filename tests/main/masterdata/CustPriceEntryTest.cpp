// The two entry views of the customer price page: the prices they propose, what a save
// writes or refuses, the tips at the fault, picked rows and a shrinking resize.

#include "CustPriceTestSupport.h"

#include "MessageIds.h"
#include "ProdSelectDlg.h"

namespace {

// The helpers write into the view's widgets and call its lookup methods directly, so most tests
// here check the pricing and saving rules without going through the cell editor. Key, click and
// popup behaviour is touched only where a test simulates input itself.
class CustPriceEntryTest : public CustPriceTest {
protected:
    // The product typed into the name cell of the row, then the cell left.
    static void EnterName(CCustPriceEditDlg* view, int row, const CString& name) {
        // The lookup is called by hand after the cell is filled, standing for the moment the user
        // leaves the cell. It fills unit and price using the partner held in the edit at that
        // moment, so set the partner first.
        view->m_pGrid->SetText(CCustPriceEditDlg::ColName, row, name);
        view->LookupByName(row);
    }
    // Gives the text shown in the cell, not a number: the expectations compare two-decimal
    // strings, so a stored 7.5 has to read 7.50.
    static CString PriceOf(CCustPriceEditDlg* view, int row) {
        return Cell(view->m_pGrid, CCustPriceEditDlg::ColPrice, row);
    }
    static void SetPartner(QLineEdit* edit, const QString& name) { edit->setText(name); }
};

} // namespace

TEST_F(CustPriceEntryTest, ByPartnerProposesStoredWholesaleOrZeroPrices) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"王五");
    Product(u"水管", 10, 8, true);
    Product(u"龙头", 50, 40, true);
    // The price of the second unit, stored first, is no proposal for the base unit.
    StorePrice(u"王五", u"水管", u"箱", u"99");
    // For the base unit this row has to win over both the 99 stored for the other unit and the
    // wholesale price 8.
    StorePrice(u"王五", u"水管", u"个", u"7.5");
    CCustPriceEditDlg* view = OpenByPartner(page);
    struct Case {
        const char* name;
        QString partner;
        CString product;
        CString unit; // empty: the base unit by name
        CString price;
    };
    // The cases share one view and take rows 1 to 5 in turn. The checks after the loop rely on
    // this order: row 1 holds the first product, and the partner edit is left on the casual
    // customer of the last case.
    const Case cases[] = {
        {"stored base-unit price", QStringLiteral("王五"), u"水管", u"", u"7.50"},
        {"wholesale when none stored", QStringLiteral("王五"), u"龙头", u"", u"40.00"},
        {"secondary unit without a price", QStringLiteral("王五"), u"龙头", u"箱", u"0.00"},
        {"no partner", QString(), u"水管", u"", u"0.00"},
        {"the casual customer", QStringLiteral("零售客户"), u"水管", u"", u"0.00"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPartner(view->m_editPartner, c.partner);
        EnterName(view, row, c.product);
        // The base unit is filled in by the name lookup in every case, even where no partner is
        // given and the price stays 0.00.
        EXPECT_EQ(CString(u"个"), Cell(view->m_pGrid, CCustPriceEditDlg::ColUnit, row));
        if (!c.unit.IsEmpty()) {
            // RepriceByUnit is given a unit but no row, so the active cell has to be on the row
            // meant before the call.
            view->m_pGrid->SetActiveCell(CCustPriceEditDlg::ColUnit, row);
            view->RepriceByUnit(c.unit);
            EXPECT_EQ(c.unit, Cell(view->m_pGrid, CCustPriceEditDlg::ColUnit, row));
        }
        EXPECT_EQ(c.price, PriceOf(view, row));
        ++row;
    }
    // Re-entering the row's own code keeps the price typed there.
    view->m_pGrid->SetText(CCustPriceEditDlg::ColPrice, 1, CString(u"6.6"));
    view->m_pGrid->SetText(CCustPriceEditDlg::ColCode, 1, CString(u"水管"));
    // The partner edit still holds the casual customer, for whom this product was proposed at 0.00
    // in the last case. Getting 6.60 back therefore shows that an unchanged product is not priced
    // again.
    view->LookupByCode(1);
    EXPECT_EQ(CString(u"6.60"), PriceOf(view, 1));
    // Another product's code takes that product's proposal.
    view->m_pGrid->SetText(CCustPriceEditDlg::ColCode, 1, CString(u"龙头"));
    // Needed before the lookup: with the casual customer still in the edit the proposal would be
    // zero, not the wholesale price 40.00.
    SetPartner(view->m_editPartner, QStringLiteral("王五"));
    view->LookupByCode(1);
    EXPECT_EQ(CString(u"龙头"), Cell(view->m_pGrid, CCustPriceEditDlg::ColName, 1));
    EXPECT_EQ(CString(u"40.00"), PriceOf(view, 1));
}

TEST_F(CustPriceEntryTest, ByPartnerSavesUnitsRefusesRepeatsAndEmptyPrices) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"王五");
    Product(u"水管", 10, 8, true);
    StorePrice(u"王五", u"水管", u"个", u"7.5");
    // A fixed old date makes any rewrite of the column by the later save visible.
    Db().execDML(u"update CompPrice set LastUpdateDate='2025-01-02 03:04:05'");
    CCustPriceEditDlg* view = OpenByPartner(page);
    SetPartner(view->m_editPartner, QStringLiteral("王五"));
    CSpreadGrid* grid = view->m_pGrid;
    EnterName(view, 1, u"水管");
    // Both rows get the base unit from the lookup, which is what makes them repeats. Moving row 2
    // to the other unit further down ends the clash, so product and unit together identify a line.
    EnterName(view, 2, u"水管");
    // The same unit twice is refused before anything is written.
    view->Save();
    EXPECT_EQ(std::vector<std::string>{"货品资料不能重复!"}, TipTexts());
    // The active row moves to the second of the two equal lines, where the correction is expected.
    EXPECT_EQ(2, grid->GetActiveRow());
    grid->SetActiveCell(CCustPriceEditDlg::ColUnit, 2);
    view->RepriceByUnit(u"箱");
    // An empty price is refused at its cell; a typed 0 is a price.
    grid->SetText(CCustPriceEditDlg::ColPrice, 2, CString());
    view->Save();
    EXPECT_EQ("请输入大客户批发价！", TipTexts().back());
    EXPECT_EQ(2, grid->GetActiveRow());
    EXPECT_EQ(CCustPriceEditDlg::ColPrice, grid->GetActiveCol());
    // Still the one row stored at the start: the fault in row 2 also holds back row 1, although
    // that line is complete.
    EXPECT_EQ(1, Count(u"select count(*) from CompPrice"));
    grid->SetText(CCustPriceEditDlg::ColPrice, 1, CString(u"9"));
    grid->SetText(CCustPriceEditDlg::ColPrice, 2, CString(u"0"));
    view->Save();
    EXPECT_DOUBLE_EQ(9, StoredPrice(u"王五", u"水管", u"个"));
    // StoredPrice gives -1 where no row exists, as other checks in these tests use it, so 0 here
    // proves that a zero price was really written.
    EXPECT_DOUBLE_EQ(0, StoredPrice(u"王五", u"水管", u"箱"));
    // Only the price of the existing row changed; its first-written date stays.
    CppSQLite3Query old =
        Db().execQuery(u"select LastUpdateDate, UnitID from CompPrice where UnitName='个'");
    EXPECT_EQ(CString(u"2025-01-02 03:04:05"), CString(old.getStringField(0)));
    // The second argument of getIntField is the value returned for a null column, so a missing
    // unit id would show up as 0.
    EXPECT_EQ(UnitIdOf(u"个"), old.getIntField(1, 0));
    CppSQLite3Query box = Db().execQuery(u"select UnitID from CompPrice where UnitName='箱'");
    EXPECT_EQ(UnitIdOf(u"箱"), box.getIntField(0, 0));
    // A saved view is empty for the next entry and stays open.
    EXPECT_TRUE(Cell(grid, CCustPriceEditDlg::ColName, 1).IsEmpty());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(CustPriceEntryTest, ByPartnerMissingPartnerOrProductWritesNothing) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"王五");
    Product(u"水管", 10, 8);
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;
    // Nothing has been entered yet, and the single tip shows that the partner is asked for before
    // any line is looked at.
    view->Save();
    EXPECT_EQ(std::vector<std::string>{"请输入往来单位名称！"}, TipTexts());

    SetPartner(view->m_editPartner, QStringLiteral("不存在的人"));
    EnterName(view, 1, u"水管");
    view->Save();
    EXPECT_EQ("[不存在的人]客户不存在！", TipTexts().back());
    const QPoint partnerTip = m_tips.Tips().back().point;
    // The point (10, 5) lies in the edit's own coordinates, so the tip is expected just inside its
    // top left corner, in screen coordinates.
    EXPECT_EQ(view->m_editPartner->mapToGlobal(QPoint(10, 5)), partnerTip);

    SetPartner(view->m_editPartner, QStringLiteral("王五"));
    // Row 2 is left blank on purpose. The save has to pass over it and still report row 3 by its
    // own position.
    grid->SetText(CCustPriceEditDlg::ColName, 3, CString(u"没有的货"));
    grid->SetText(CCustPriceEditDlg::ColPrice, 3, CString(u"1"));
    view->Save();
    EXPECT_EQ("[没有的货]货品不存在！", TipTexts().back());
    // At the failed line, not at the first one.
    EXPECT_EQ(grid->mapToGlobal(grid->GetCellRect(0, 3).topLeft()), m_tips.Tips().back().point);
    EXPECT_EQ(0, Count(u"select count(*) from CompPrice"));
    // A refused save leaves the typed lines in place, so the user can correct the fault and save
    // again.
    EXPECT_EQ(CString(u"水管"), Cell(grid, CCustPriceEditDlg::ColName, 1));
}

TEST_F(CustPriceEntryTest, ResizeKeepsEveryFilledLine) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;
    page->resize(900, 1100);
    Flush();
    // Row 20 must exist before the loop fills it, which is why the page is first made tall.
    ASSERT_GE(grid->GetMaxRows(), 20);
    for (int row = 1; row <= 20; ++row) {
        grid->SetText(CCustPriceEditDlg::ColName, row, CString(u"货") + CString(u"X"));
    }
    // Two steps down and one up: the filled lines must survive shrinking to 300 and also the
    // growth to 900 afterwards.
    for (int height : {600, 300, 900}) {
        SCOPED_TRACE(height);
        page->resize(900, height);
        Flush();
        // 21 is the 20 filled lines plus at least one free line for the next entry.
        EXPECT_GE(grid->GetMaxRows(), 21);
        EXPECT_FALSE(Cell(grid, CCustPriceEditDlg::ColName, 20).IsEmpty());
    }
    // Empty, the grid never goes below 13 rows.
    view->Cancel();
    EXPECT_TRUE(page->m_pListDlg->isVisible());
    // The grid pointer taken before Cancel is read again below, so this relies on the page showing
    // the same view when it is reopened.
    OpenByPartner(page);
    page->resize(900, 200);
    Flush();
    EXPECT_EQ(13, grid->GetMaxRows());
}

TEST_F(CustPriceEntryTest, ListChangeOpensTheRowInTheViewByPartner) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"王五");
    Product(u"水管", 10, 8, true);
    StorePrice(u"王五", u"水管", u"箱", u"90");
    Click(page->m_btnFind);
    // One price is stored, so the search puts it in row 1 of the list.
    ClickCell(page->m_pListDlg->m_pGrid, CCustPriceListDlg::ColEdit, 1);
    CCustPriceEditDlg* view = page->m_pEditDlg;
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(page->m_pListDlg->isVisible());
    // The find button is disabled while the entry view is open and comes back with the list after
    // Cancel.
    EXPECT_FALSE(page->m_btnFind->isEnabled());
    EXPECT_TRUE(page->m_btnAddByPartner->isEnabled());
    EXPECT_EQ(QStringLiteral("王五"), view->m_editPartner->text());
    EXPECT_EQ(CString(u"水管"), Cell(view->m_pGrid, CCustPriceEditDlg::ColName, 1));
    EXPECT_EQ(CString(u"箱"), Cell(view->m_pGrid, CCustPriceEditDlg::ColUnit, 1));
    EXPECT_EQ(CString(u"90.00"), PriceOf(view, 1));
    Click(view->m_btnCancel);
    EXPECT_TRUE(page->m_pListDlg->isVisible());
    EXPECT_TRUE(page->m_btnFind->isEnabled());
}

TEST_F(CustPriceEntryTest, ByProductPicksPartnersUsesTheRightUnitAndRefusesMissingProducts) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    for (const char16_t* name : {u"甲店", u"乙店", u"丙店"}) {
        Customer(name);
    }
    Product(u"水管", 10, 8, true);
    StorePrice(u"乙店", u"水管", u"个", u"7");
    CProdCustPriceDlg* view = OpenByProduct(page);
    CSpreadGrid* grid = view->m_pGrid;

    // A product typed by hand uses its own base unit, shown in the info label.
    view->m_editProduct->setText(QStringLiteral("水管"));
    // The text was set by code, so the info label is brought up to date explicitly before it is
    // read.
    view->UpdateInfo();
    EXPECT_EQ(CString(u"个"), view->Unit());
    EXPECT_EQ(QStringLiteral("单位：个，零售价：10.00，批发价：8.00"), view->m_btnInfo->text());

    // Three partners picked at once fill three rows with their proposals.
    grid->SetActiveCell(CProdCustPriceDlg::ColPartner, 1);
    // As the list picker sends it: the characters of the text.
    CString picked = u"甲店~乙店,乙店,x~丙店~";
    // This message carries a pointer to the characters, while the product message below carries
    // the address of a CString; mixing them up would make the view misread memory. The entries end
    // with "~", and their comma-separated fields start with the partner name.
    SendMessage(view, WM_PARTNERS_PICKED, 0, reinterpret_cast<LPARAM>(picked.GetString()));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_FALSE(Cell(grid, CProdCustPriceDlg::ColPartner, row).IsEmpty()) << row;
    }
    EXPECT_EQ(CString(u"乙店"), Cell(grid, CProdCustPriceDlg::ColPartner, 2));
    EXPECT_EQ(CString(u"7.00"), Cell(grid, CProdCustPriceDlg::ColPrice, 2));
    EXPECT_EQ(CString(u"8.00"), Cell(grid, CProdCustPriceDlg::ColPrice, 1));
    // The active row ends on the last row filled, not on the one where picking began.
    EXPECT_EQ(3, grid->GetActiveRow());

    // A quick-pick row's unit counts while the edit holds its product.
    CString box = u"水管,水管,箱,0~";
    SendMessage(view, WM_PRODUCTS_PICKED, 0, reinterpret_cast<LPARAM>(&box));
    EXPECT_EQ(CString(u"箱"), view->Unit());
    Type(view->m_editProduct, QStringLiteral("没有的货"));
    // Typing another product drops the picked unit, and an unknown product has no base unit to
    // fall back on, so the unit is empty.
    EXPECT_TRUE(view->Unit().IsEmpty());
    view->Save();
    EXPECT_EQ("[没有的货]货品不存在！", TipTexts().back());
    EXPECT_EQ(1, Count(u"select count(*) from CompPrice"));

    Type(view->m_editProduct, QStringLiteral("水管"));
    // Typing the first product again gives its base unit; the unit picked earlier is not
    // remembered. That is why the pick is sent once more before the save.
    EXPECT_EQ(CString(u"个"), view->Unit());
    SendMessage(view, WM_PRODUCTS_PICKED, 0, reinterpret_cast<LPARAM>(&box));
    grid->SetText(CProdCustPriceDlg::ColPrice, 3, CString());
    view->Save();
    EXPECT_EQ("请输入大客户批发价！", TipTexts().back());
    grid->SetText(CProdCustPriceDlg::ColPrice, 3, CString(u"0"));
    view->Save();
    // The 8 was proposed for the base unit before the pick, so changing the product's unit leaves
    // prices already in the rows untouched.
    EXPECT_DOUBLE_EQ(8, StoredPrice(u"甲店", u"水管", u"箱"));
    EXPECT_DOUBLE_EQ(0, StoredPrice(u"丙店", u"水管", u"箱"));
    EXPECT_DOUBLE_EQ(7, StoredPrice(u"乙店", u"水管", u"个"));
    // One price stored at the start plus three partners saved for the picked unit make 4; the
    // base-unit price of 7 is kept beside them.
    EXPECT_EQ(4, Count(u"select count(*) from CompPrice"));
    EXPECT_TRUE(view->m_editProduct->text().isEmpty());

    // A missing partner names its row; nothing is written.
    view->m_editProduct->setText(QStringLiteral("水管"));
    grid->SetText(CProdCustPriceDlg::ColPartner, 1, CString(u"甲店"));
    grid->SetText(CProdCustPriceDlg::ColPrice, 1, CString(u"3"));
    grid->SetText(CProdCustPriceDlg::ColPartner, 2, CString(u"无名店"));
    grid->SetText(CProdCustPriceDlg::ColPrice, 2, CString(u"3"));
    view->Save();
    EXPECT_EQ("[无名店]客户不存在！", TipTexts().back());
    EXPECT_EQ(-1, StoredPrice(u"甲店", u"水管", u"个"));
}

TEST_F(CustPriceEntryTest, ByPartnerKeysWrapRowsAndTypingShowsTheQuickPick) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Product(u"水管", 10, 8);
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;
    ClickCell(grid, CCustPriceEditDlg::ColName, 1);
    // Up from row 1 wraps to the last row in the same column, and Down from there returns to row
    // 1. The highlighted row has to follow the active one.
    QTest::keyClick(Viewport(grid), Qt::Key_Up);
    EXPECT_EQ(grid->GetMaxRows(), grid->GetActiveRow());
    EXPECT_EQ(CCustPriceEditDlg::ColName, grid->GetActiveCol());
    EXPECT_EQ(grid->GetMaxRows(), view->m_nHighlightRow);
    QTest::keyClick(Viewport(grid), Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    // The name typed into the cell filters the quick-pick under it.
    TypeInCell(grid, CCustPriceEditDlg::ColName, 1, QStringLiteral("水"));
    ASSERT_NE(nullptr, view->m_pProductPicker);
    // The grid owns the quick-pick here because the typing happened in one of its cells.
    EXPECT_EQ(grid, view->m_pProductPicker->m_hOwner.data());
}
