// The product page as the router opens it on a real account set: the category tree and
// the list (search order, zero stock and the stored choice), the category refusals, the
// checks and duplicate rules of the panel's save with a failure injected at each write,
// deleting, printing and importing through the recorded dialogs, and a screenshot.

#include "CustomerTestSupport.h"

#include "AccountSetDB.h"
#include "ExcelSheet.h"
#include "Util.h"
#include "UtilUiHooks.h"

#include "BaseBLL.h"
#include "ProdTypeEditDlg.h"
#include "ProductDlg.h"
#include "ProductsBLL.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "SkinLabel.h"

#include <QTimer>
#include <QTreeWidget>

namespace {

// Seeds products and categories through the business classes, opens the page through the main
// window and reads grid, tree and database directly. Most tests log in first, because seeding
// needs the open account set, and open the page afterwards so that it loads the seeded rows.
class ProductPageTest : public CustomerTest {
protected:
    // Gives null when the login or the tab lookup fails, so callers check it before use. The page
    // is found through the main window's tab bar; a pointer kept from before CloseMainWindow must
    // be fetched again.
    CProductDlg* OpenProducts() {
        if (m_dialog == nullptr) {
            // EXPECT with a separate null check, because GoogleTest's ASSERT macros cannot be used
            // in a function that returns a value.
            EXPECT_TRUE(LogIn());
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"货品库存");
        Flush();
        auto* page = dynamic_cast<CProductDlg*>(m_dialog->m_tabBar->FindTabWindow(u"货品库存"));
        if (page != nullptr) {
            // A fixed page size makes layout and screenshots independent of the main window's own
            // layout.
            page->resize(980, 620);
            Flush();
        }
        return page;
    }

    // An insert that succeeds returns 0, not the new ID, so the ID is looked up by name
    // afterwards.
    int AddType(const CString& name, const CString& parent = u"") {
        CString error;
        CBaseBLL base;
        // Top-level categories hang under the seeded root "全部类别".
        const int parentID =
            base.GetADBaseDataID(Db(), parent.IsEmpty() ? CString(u"全部类别") : parent, 1, error);
        EXPECT_EQ(0, base.InsertADBaseData(Db(), name, 1, parentID, error)) << error.ToUtf8();
        return base.GetADBaseDataID(Db(), name, 1, error);
    }
    // Stores a product with unit 个 and a stock row in 默认仓库 with both limits 0, and returns its ID.
    // The fixed prices are 1 for purchase, 3 for retail and 2 for wholesale, which the export test
    // relies on. An empty type leaves the product without a category.
    int AddProduct(const CString& name, const CString& type, const CString& stock,
                   const CString& code = u"") {
        bool exists = false;
        CProductsBLL products;
        products.AddProducts(Db(), name, code, type, u"个", stock, u"1", u"3", u"2", u"", u"", true,
                             u"", exists);
        EXPECT_TRUE(
            products.AddStockProducts(Db(), name, u"默认仓库", u"个", stock, stock, u"0", u"0"));
        return Db().execScalar(u"select ProductID from Products where ProductName=?", name);
    }
    CString ProductField(const char16_t* column, const CString& name) {
        CppSQLite3Query query = Db().execQuery(
            CString(u"select ") + column + u" from Products where ProductName=?", name);
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }
    // Counts disabled and library rows too, so it shows whether a name was stored twice in any
    // state.
    int ProductsNamed(const CString& name) {
        return Db().execScalar(u"select count(*) from Products where ProductName=?", name);
    }

    // Rows count from 1. The grid can hold blank rows below the products; these have no ID text
    // and are skipped, so the result holds products only.
    static std::vector<std::string> Listed(CProductDlg* page) {
        std::vector<std::string> names;
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (!page->m_pGrid->GetText(CProductDlg::ColID, row).isEmpty()) {
                names.push_back(page->m_pGrid->GetText(CProductDlg::ColName, row).toStdString());
            }
        }
        return names;
    }
    // 0 means not listed, which cannot be mistaken for a product since rows start at 1.
    static int RowOf(CProductDlg* page, const CString& name) {
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (CStringOf(page->m_pGrid->GetText(CProductDlg::ColName, row)) == name) {
                return row;
            }
        }
        return 0;
    }
    static QTreeWidgetItem* TypeItem(CProductDlg* page, const CString& name) {
        const QList<QTreeWidgetItem*> items =
            page->m_tree->findItems(QStringOf(name), Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }
    // Making the item current is enough for the page to switch category and reload its list. A
    // name that is not in the tree ends only this helper, so the caller would go on with the old
    // selection.
    static void SelectType(CProductDlg* page, const CString& name) {
        QTreeWidgetItem* item = TypeItem(page, name);
        ASSERT_NE(nullptr, item) << name.ToUtf8();
        page->m_tree->setCurrentItem(item);
        Flush();
    }
    static void OpenNew(CProductDlg* page) {
        Click(page->m_btnAdd);
        ASSERT_TRUE(page->m_bPanelShown);
    }
    // Searches as the user does: the text typed, then 查找.
    static void Search(CProductDlg* page, const QString& text) {
        Type(page->m_editSearch, text);
        Click(page->m_btnSearch);
    }

    // An empty string stands for no tip at all; tests clear the recorder before an action so that
    // an older tip cannot answer for it.
    std::string LastTip() const {
        const std::vector<std::string> tips = TipTexts();
        return tips.empty() ? std::string() : tips.back();
    }
    // A trigger that fails every write of that kind to the table.
    void Inject(const char16_t* table, const char16_t* event) {
        // For Products and insert this gives "create trigger inject_Products_insert before insert
        // on Products". In SQLite, raise(abort) undoes the failing statement but leaves earlier
        // ones of the same transaction in place, so the code under test has to roll those back
        // itself.
        CString sql;
        sql.Format(u"create trigger inject_%s_%s before %s on %s begin "
                   u"select raise(abort, 'injected'); end;",
                   CString(table), CString(event), CString(event), CString(table));
        Db().execDML(sql);
    }
    // Table and event must be the same as for Inject, since the trigger's name is built from them;
    // a trigger left in place would fail later writes of the test.
    void Uninject(const char16_t* table, const char16_t* event) {
        CString sql;
        sql.Format(u"drop trigger inject_%s_%s;", CString(table), CString(event));
        Db().execDML(sql);
    }
    // Products and stock rows as one text, to see a database left as it was.
    CString Snapshot() {
        // The left join keeps products without a stock row. In SQLite, joining text with NULL
        // gives NULL, so ifnull keeps an empty code or a missing stock row from blanking the whole
        // line. Only the columns named here are compared; a change to a price, for example, would
        // not show.
        CString text;
        CppSQLite3Query query = Db().execQuery(
            u"select p.ProductID||'|'||p.ProductName||'|'||ifnull(p.ProductCode,'')||'|'||"
            u"p.CurStock||'|'||p.IsDisable||'|'||p.IsLocal||'|'||ifnull(s.CurStock,'')||'|'||"
            u"ifnull(s.HighLimit,'') from Products p left join ProductStock s on "
            u"s.ProductName=p.ProductName order by p.ProductID");
        for (; !query.eof(); query.nextRow()) {
            text += CString(query.getStringField(0)) + u"\n";
        }
        return text;
    }
};

using Names = std::vector<std::string>;

// The export and the rights need a clerk of chosen rights and a save dialog that answers.
class ProductRightsTest : public ProductPageTest {
protected:
    // Replaces the save dialog and the opening of files for the length of a test. The lambda reads
    // m_savePath when it is called, so a test may set the path after SetUp; it also captures this,
    // so it must not outlive the fixture.
    void SetUp() override {
        ProductPageTest::SetUp();
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_saveRequests.push_back(request);
            return m_savePath;
        });
        // Answers success without starting anything, so an export does not open the written file.
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    }
    // Puts the earlier hooks back before the base class tears down, so no later test calls into
    // this fixture.
    void TearDown() override {
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
        ProductPageTest::TearDown();
    }
    // The clerk (user ID 2) with the page's right and these.
    void PrepareClerk(const std::vector<const char16_t*>& rights) {
        // Runs before the login, so there is no main window whose database could be used; the
        // account set is opened here on connections of its own.
        PrepareClerkWithSalesOnly();
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        // Works on a copy, so the caller's list stays as it was while the right to the page is
        // added to it.
        std::vector<const char16_t*> all = rights;
        all.push_back(u"1000");
        for (const char16_t* right : all) {
            db.execDML(u"insert into UserResource (UserName, ResCode) values ('2', ?)",
                       CString(right));
        }
        // Both connections are closed before the login opens the same account set.
        db.close();
        web.close();
    }

    // Exports the list of the owner (with 0100) or of a clerk with export only, reads it back.
    void ExportAndReadBack(bool inPrice);
    // A clerk's list columns: the purchase price and the links only with their rights.
    void CheckWidths(const std::vector<const char16_t*>& rights, bool inPrice, bool edit, bool del);

    CString m_savePath;
    std::vector<SaveFileRequest> m_saveRequests;

private:
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

} // namespace

TEST_F(ProductPageTest, EmptyTreeAndAllProductsSearch) {
    ASSERT_TRUE(LogIn());
    // A shop without any category, not even the default one.
    Db().execDML(u"delete from AdvancedBaseData where BaseType=1 and ParentID>0");
    // Neither product has a category, yet both must appear, because the root lists everything.
    AddProduct(u"螺丝刀", u"", u"5");
    AddProduct(u"扳手", u"", u"2");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    // No category: the tree holds the root alone.
    ASSERT_NE(nullptr, page->m_hRootItem);
    EXPECT_EQ(0, page->m_hRootItem->childCount());
    EXPECT_EQ(QStringLiteral("全部类别"), page->m_hRootItem->text(0));
    const Names all = Listed(page);
    EXPECT_EQ(2u, all.size());
    // The text 全部货品 is not searched for as a name: like an empty field it lists all products,
    // although neither name contains it.
    for (const QString& text : {QStringLiteral("全部货品"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        Search(page, text);
        EXPECT_EQ(2u, Listed(page).size());
    }
    Search(page, QStringLiteral("扳"));
    EXPECT_EQ(Names({"扳手"}), Listed(page));
}

TEST_F(ProductPageTest, ThePageStaticTextsAreDrawnInRed) {
    ASSERT_TRUE(LogIn());
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    // Opened directly rather than by a click; only the visible labels are checked, so the panel's
    // own labels count only once it is shown.
    page->OnAddProduct(); // the panel shows its labels too
    QApplication::processEvents();
    int checked = 0;
    // Direct children only, so labels inside nested widgets are left out.
    for (CSkinLabel* label :
         page->findChildren<CSkinLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->text().toStdString());
        const QImage shot = label->grab().toImage();
        int red = 0;
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                // Each comparison adds 0 or 1, so the sums are pixel counts. (220, 40, 40) counts
                // as red and (80, 80, 80) as dark, while a blended edge such as (200, 150, 150)
                // counts as neither and disturbs no check.
                red += colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
                dark += colour.red() < 110 && colour.green() < 110 && colour.blue() < 110;
            }
        }
        EXPECT_GT(red, 0) << "no red text";
        EXPECT_EQ(0, dark) << "text in the default dark grey";
        ++checked;
    }
    // Guards the loop: if the labels were hidden or empty it would check nothing and still pass.
    EXPECT_GE(checked, 5);
}

TEST_F(ProductPageTest, CategoryListsItsSubCategoriesAndRelevanceOrder) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    AddType(u"工具", u"五金");
    AddType(u"食品");
    AddProduct(u"大号钳子", u"五金", u"1");
    AddProduct(u"钳子", u"工具", u"1");
    AddProduct(u"老虎钳子套装", u"工具", u"1");
    AddProduct(u"饼干", u"食品", u"1");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, TypeItem(page, u"工具"));
    EXPECT_EQ(QStringLiteral("五金"), TypeItem(page, u"工具")->parent()->text(0));
    SelectType(page, u"五金");
    EXPECT_EQ(CString(u"五金"), page->m_strCurType);
    Names listed = Listed(page);
    // Only the members of the category's list are fixed here, not their order, so the names are
    // sorted before comparing. 饼干 must be missing, and the two products of the subcategory 工具
    // present.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(Names({"大号钳子", "老虎钳子套装", "钳子"}), listed);
    // Earlier position of the keyword in the name first, then the shorter name.
    Search(page, QStringLiteral("钳子"));
    // 钳子 has the keyword at position 0. The other two have it at position 2, so length decides:
    // four characters come before six.
    EXPECT_EQ(Names({"钳子", "大号钳子", "老虎钳子套装"}), Listed(page));
}

TEST_F(ProductPageTest, EachColumnShowsItsOwnFieldAndTheGridHoldsEveryFoundRow) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    const int id = AddProduct(u"钳子甲", u"五金", u"7.5", u"QZ-1");
    // Each field gets a value of its own, so two swapped columns cannot look right by chance.
    Db().execDML(u"update Products set SearchCode='QZJ', InPrice=1.25, WholesalePrice=2.5, "
                 u"Price=3.75, InitStock=4, SecUnitName='箱', Coefficient='12', "
                 u"Remark='备注甲' where ProductID=?",
                 id);
    // More found rows than the grid shows at once, and some that the search leaves out.
    for (int i = 0; i < 30; ++i) {
        CString name;
        // Mid(2) drops the two characters 钳子 and keeps the digits: 钳子07 gives 扳手07, which the
        // search must leave out.
        name.Format(u"钳子%02d", i);
        AddProduct(name, u"五金", i % 3 == 0 ? u"0" : u"1");
        AddProduct(CString(u"扳手") + name.Mid(2), u"五金", u"1");
    }
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    Search(page, QStringLiteral("钳子"));
    // 30 numbered names and 钳子甲; the 30 that begin with 扳手 do not match.
    ASSERT_EQ(31u, Listed(page).size());
    EXPECT_EQ(31, page->m_pGrid->GetMaxRows());
    const int row = RowOf(page, u"钳子甲");
    ASSERT_GT(row, 0);
    // The expected texts use the window's decimal settings, so the test follows them instead of
    // assuming two places.
    const int count = m_dialog->m_nCountDecimal;
    const int price = m_dialog->m_nPriceDecimal;
    const std::vector<std::pair<int, CString>> cells = {
        {CProductDlg::ColCode, u"QZ-1"},
        {CProductDlg::ColName, u"钳子甲"},
        {CProductDlg::ColSearchCode, u"QZJ"},
        {CProductDlg::ColType, u"五金"},
        {CProductDlg::ColUnit, u"个"},
        {CProductDlg::ColStock, CUtil::FormatDecimal(7.5, count)},
        {CProductDlg::ColInPrice, CUtil::FormatDecimal(1.25, price)},
        {CProductDlg::ColWholesale, CUtil::FormatDecimal(2.5, price)},
        {CProductDlg::ColPrice, CUtil::FormatDecimal(3.75, price)},
        {CProductDlg::ColID, CString(std::to_string(id).c_str())},
        {CProductDlg::ColSecUnit, u"箱"},
        {CProductDlg::ColCoefficient, u"12"},
        {CProductDlg::ColInitStock, CUtil::FormatDecimal(4.0, count)},
        {CProductDlg::ColRemark, u"备注甲"},
    };
    for (const auto& [col, text] : cells) {
        SCOPED_TRACE(col);
        EXPECT_EQ(text, CStringOf(page->m_pGrid->GetText(col, row)));
    }
    // Zero stock hidden: the grid keeps a row for each found product, the list shows fewer.
    Click(page->m_btnZeroStock);
    // Ten of the thirty have no stock (i = 0, 3, up to 27), which leaves twenty and 钳子甲 with its
    // 7.5.
    EXPECT_EQ(21u, Listed(page).size());
    EXPECT_EQ(21, page->m_pGrid->GetMaxRows());
    Click(page->m_btnZeroStock);
}

TEST_F(ProductPageTest, ZeroStockHiddenAtShownDecimalsAndKeptAcrossReopen) {
    ASSERT_TRUE(LogIn());
    AddProduct(u"有货", u"", u"3");
    // 0.004 is not zero, but at two decimals it is shown as 0.00, so it has to disappear together
    // with the real zero.
    AddProduct(u"零头", u"", u"0.004");
    AddProduct(u"无货", u"", u"0");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    // The case depends on two decimals: with three, 0.004 would be visible stock and the list
    // below would differ.
    ASSERT_EQ(2, m_dialog->m_nCountDecimal);
    EXPECT_EQ(3u, Listed(page).size());
    Click(page->m_btnZeroStock);
    EXPECT_EQ(Names({"有货"}), Listed(page));
    // The button names what the next click does, so its text changes once the zero rows are
    // hidden.
    EXPECT_EQ(QStringLiteral("显示全部(&S)"), page->m_btnZeroStock->text());
    // The default passed is the opposite of the expected value, here 0 for 1 and further down 1
    // for 0, so a setting that was never written cannot pass.
    EXPECT_EQ(1, m_dialog->m_sysBll.GetSysSettingForint(Db(), u"HideZeroStock", 0));

    CloseMainWindow();
    // The page pointer from before the close is replaced; the second opening logs in again and has
    // to take its state from the stored setting.
    page = OpenProducts();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->m_bShowAll);
    EXPECT_EQ(Names({"有货"}), Listed(page));
    Click(page->m_btnZeroStock);
    EXPECT_EQ(3u, Listed(page).size());
    EXPECT_EQ(0, m_dialog->m_sysBll.GetSysSettingForint(Db(), u"HideZeroStock", 1));
}

TEST_F(ProductPageTest, ArrowKeysWrapAndAKeyInTheStockColumnGoesHome) {
    ASSERT_TRUE(LogIn());
    AddProduct(u"甲", u"", u"1");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    CSpreadGrid* grid = page->m_pGrid;
    const int last = grid->GetMaxRows();
    // One product and still more than one row: the grid holds blank rows too, and the wrap below
    // runs over all of them, not just the products.
    ASSERT_GT(last, 1);
    grid->setFocus();
    grid->SetActiveCell(CProductDlg::ColName, 1);
    // Keys go to whichever widget holds the focus after setFocus, as real typing would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(last, grid->GetActiveRow());
    // The page keeps its own record of the active row, which has to follow the grid.
    EXPECT_EQ(last, page->m_nActiveRow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    grid->SetActiveCell(CProductDlg::ColStock, 1);
    page->m_pGrid->SetActiveCell(CProductDlg::ColStock, 1);
    grid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    // The digit is not entered: the active cell goes to column 0 of the same row, and the stock
    // still reads 1.00 below.
    EXPECT_EQ(0, grid->GetActiveCol());
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ(CString(u"1.00"), CStringOf(grid->GetText(CProductDlg::ColStock, 1)));
}

TEST_F(ProductPageTest, CategoryDeleteRefusalsInOrder) {
    ASSERT_TRUE(LogIn());
    AddType(u"有货类");
    AddType(u"停用类");
    AddType(u"父类");
    AddType(u"子类", u"父类");
    AddType(u"空类");
    AddProduct(u"货一", u"有货类", u"1");
    const int disabled = AddProduct(u"停用货", u"停用类", u"1");
    // Leaves 停用类 with a disabled product only, which the list does not show but which must still
    // block the deletion.
    ASSERT_EQ(1, CProductsBLL().DisableProduct(Db(), disabled));
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    const CString defaultType = CBaseBLL().GetDefaultTypeName(Db());
    struct Case {
        const char16_t* type;
        const char* tip;
    };
    // Products are reported for the first two and subcategories for the third, which has a child
    // but no product of its own.
    const Case cases[] = {
        {u"有货类", "您需要删除的货品类别下存在货品，不允许被删除！"},
        {u"停用类", "您需要删除的货品类别下存在货品，不允许被删除！"},
        {u"父类", "您需要删除的货品类别下存在子类别，请先删除子类别！"},
    };
    // A category of disabled products only stays in both states of the toggle.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.type).ToUtf8() + " round " + std::to_string(round));
            SelectType(page, c.type);
            m_tips.Clear();
            Script();
            // 1033 deletes and 1032 edits the current category, as the tips show. No answer is
            // scripted and no box appears, so the refusal comes before the question.
            page->OnTreeCommand(1033);
            EXPECT_EQ(c.tip, LastTip());
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_NE(nullptr, TypeItem(page, c.type));
        }
        // Switches the zero-stock filter for the second round; the click after that round sets it
        // back.
        Click(page->m_btnZeroStock);
    }
    // Runs only when the seeded default category is in the tree; it is refused for deleting and
    // for editing, each with its own text.
    if (TypeItem(page, defaultType) != nullptr) {
        SelectType(page, defaultType);
        m_tips.Clear();
        page->OnTreeCommand(1033);
        EXPECT_EQ("系统自置货品类别，不允许被删除！", LastTip());
        page->OnTreeCommand(1032);
        EXPECT_EQ("系统自置货品类别，不允许被修改！", LastTip());
    }
    SelectType(page, u"空类");
    Script({MSGBOX_RESULT_OK});
    page->OnTreeCommand(1033);
    EXPECT_EQ(std::vector<std::string>({"您确认删除当前选中的货品类别吗？"}), BoxTexts());
    EXPECT_EQ(nullptr, TypeItem(page, u"空类"));
    CString error;
    // The lookup gives 0 once the name has no row, so the category is gone from the database and
    // not just from the tree.
    EXPECT_EQ(0, CBaseBLL().GetADBaseDataID(Db(), u"空类", 1, error));
    // The menu by rights: none on the root.
    EXPECT_TRUE(page->TreeMenuCommands(page->m_hRootItem).empty());
    EXPECT_EQ(std::vector<int>({1031, 1032, 1033}),
              page->TreeMenuCommands(TypeItem(page, u"父类")));
}

TEST_F(ProductPageTest, AnEditedCategoryStaysCurrentUnderItsNewName) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    AddType(u"工具", u"五金");
    AddType(u"电料");
    AddProduct(u"扳手", u"工具", u"1");
    AddProduct(u"电线", u"电料", u"1");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    SelectType(page, u"工具");
    // Queued before the command because the edit dialog runs its own event loop and the call below
    // returns only once it is closed. The lambda runs inside that loop, fills the name and
    // accepts.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CProdTypeEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        dialog->NameEdit()->setText(QStringLiteral("手动工具"));
        dialog->OnOK();
    });
    page->OnTreeCommand(1032);
    // The page has to take over the new name and find its item again in the rebuilt tree; if it
    // kept 工具, the current category would no longer exist and the list would come up empty.
    EXPECT_EQ(CString(u"手动工具"), page->m_strCurType);
    ASSERT_NE(nullptr, page->m_tree->currentItem());
    EXPECT_EQ(QStringLiteral("手动工具"), page->m_tree->currentItem()->text(0));
    EXPECT_EQ(CString(u"五金"), page->m_strParentType);
    EXPECT_EQ(Names({"扳手"}), Listed(page));
    // A following delete hits the edited category, not its parent.
    m_tips.Clear();
    page->OnTreeCommand(1033);
    EXPECT_EQ("您需要删除的货品类别下存在货品，不允许被删除！", LastTip());
}

TEST_F(ProductPageTest, PanelStates) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    AddProduct(u"钉子", u"五金", u"3");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    SelectType(page, u"五金");
    // A double click on a row below the products opens the panel for a new one, in the
    // current category; the tool buttons wait meanwhile.
    const int empty = RowOf(page, u"钉子") + 1;
    DoubleClickCell(page->m_pGrid, CProductDlg::ColName, empty);
    ASSERT_TRUE(page->m_bPanelShown);
    EXPECT_TRUE(page->m_bAdding);
    EXPECT_EQ(QStringLiteral("五金"), page->m_editType->text());
    // These act on the list as a whole and stay disabled for as long as the panel is open.
    for (QWidget* button :
         std::initializer_list<QWidget*>{page->m_btnExport, page->m_btnImport, page->m_btnPrint,
                                         page->m_btnPreview, page->m_btnZeroStock}) {
        EXPECT_FALSE(button->isEnabled());
    }
    // Editing a row, then 新增货品: still the edit.
    DoubleClickCell(page->m_pGrid, CProductDlg::ColName, RowOf(page, u"钉子"));
    EXPECT_FALSE(page->m_bAdding);
    // Kept to show that the following click on the add button changes neither the product being
    // edited nor the mode.
    const int id = page->m_nEditProductID;
    EXPECT_GT(id, 0);
    Click(page->m_btnAdd);
    EXPECT_EQ(id, page->m_nEditProductID);
    EXPECT_FALSE(page->m_bAdding);
    // A saved edit closes the panel, and a resize keeps it closed.
    page->m_editRemark->setText(QStringLiteral("铁"));
    Click(page->m_btnSave);
    EXPECT_FALSE(page->m_bPanelShown);
    EXPECT_EQ(CString(u"铁"), ProductField(u"Remark", u"钉子"));
    // A resize lays the page out again, and that must not bring the panel's fields back.
    page->resize(960, 640);
    Flush();
    EXPECT_FALSE(page->m_bPanelShown);
    EXPECT_FALSE(page->m_editName->isVisible());
    EXPECT_TRUE(page->m_btnExport->isEnabled());
}

TEST_F(ProductPageTest, SaveChecksInOrderAndASuppressedKeyStillRefuses) {
    // No separate login: OpenProducts logs in itself when there is no main window, and nothing has
    // to be seeded first.
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    OpenNew(page);
    struct Case {
        QString name, unit, secUnit, coefficient, high, low;
        const char* tip;
    };
    // Each row mends the fault reported by the row before and leaves later ones in, so the tip
    // shows which check comes first. Row one has a blank name, no main unit, a zero rate and
    // negative limits, and only the name is reported. The last row has valid numbers in the wrong
    // relation, 5 below 10.
    const Case cases[] = {
        {"  ", "", "箱", "0", "-1", "-1", "请输入品名规格！"},
        {"螺母", "", "箱", "0", "-1", "-1", "使用辅助单位，必须录入主单位！"},
        {"螺母", "个", "箱", "0.00", "-1", "-1", "请输入换算率！"},
        {"螺母", "个", "箱", "12", "-1", "-1", "最高库存不可以为负！"},
        {"螺母", "个", "", "0", "1", "-1", "最低库存不可以为负！"},
        {"螺母", "个", "", "0", "5", "10", "最高库存应该大于等于最低库存！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        m_tips.Clear();
        page->m_editName->setText(c.name);
        page->m_editUnit->setText(c.unit);
        page->m_editSecUnit->setEnabled(true);
        page->m_editSecUnit->setText(c.secUnit);
        page->m_editCoefficient->setText(c.coefficient);
        page->m_editHighLimit->setText(c.high);
        page->m_editLowLimit->setText(c.low);
        // Called directly, so the result itself can be checked; a refusal returns false and writes
        // nothing.
        EXPECT_FALSE(page->SaveProduct());
        EXPECT_EQ(c.tip, LastTip());
        EXPECT_EQ(0, ProductsNamed(u"螺母"));
    }
    // A tip switched off in the settings file: the save is still refused.
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_PROD_NAME", u"0",
                              ResolveProgramPath(u"\\AWMain.ini"));
    m_tips.Clear();
    page->m_editName->setText(QString());
    EXPECT_FALSE(page->SaveProduct());
    ASSERT_FALSE(m_tips.Tips().empty());
    EXPECT_FALSE(m_tips.Tips().back().shown);
    EXPECT_TRUE(page->m_bPanelShown);
}

TEST_F(ProductPageTest, DuplicateMatrix) {
    ASSERT_TRUE(LogIn());
    // Set before the page opens; the refusals below that name a code depend on it.
    m_dialog->m_bProdCode = TRUE;
    AddProduct(u"本店甲", u"", u"1", u"A01");
    const int disabled = AddProduct(u"停用乙", u"", u"1", u"B01");
    ASSERT_EQ(1, CProductsBLL().DisableProduct(Db(), disabled));
    // A library product is a row with IsLocal 0. It is written directly because the AddProduct
    // helper makes shop products.
    Db().execDML(u"insert into Products (ProductName, ProductCode, SearchCode, TypeName, "
                 u"UnitName, IsLocal, IsDisable, CurStock) values ('库品丙', 'L01', 'KPB', '', "
                 u"'个', 0, 0, 0)");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    OpenNew(page);
    // Enters a complete product each time, so nothing but name and code decides the outcome, and
    // clears the tips so that LastTip belongs to this save.
    auto save = [&](const QString& name, const QString& code) {
        m_tips.Clear();
        page->m_editName->setText(name);
        page->m_editCode->setText(code);
        page->m_editUnit->setText(QStringLiteral("个"));
        page->m_editCurStock->setText(QStringLiteral("4"));
        return page->SaveProduct();
    };
    struct Refusal {
        QString name, code;
        const char* tip;
    };
    // A1 and A2 of the matrix differ in the field that clashes: a code already used asks for
    // another code, a name already used for another name. When both belong to the same product it
    // is reported as existing, without naming it.
    const Refusal refusals[] = {
        {"别名", "A01",
         "您新增的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[A01]，品名规格[本店甲]！"},
        {"本店甲", "Z99",
         "您新增的货品与以下货品重复，请重新输入品名规格！\r\n货品代码[A01]，品名规格[本店甲]！"},
        {"本店甲", "A01", "您新增的货品已经存在，请重新输入品名规格！\r\n"},
        // The library's name with a shop product's code: refused, the library row stays.
        {"库品丙", "A01",
         "您新增的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[A01]，品名规格[本店甲]！"},
    };
    const CString before = Snapshot();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.tip);
        EXPECT_FALSE(save(r.name, r.code));
        EXPECT_EQ(r.tip, LastTip());
        EXPECT_EQ(before.ToUtf8(), Snapshot().ToUtf8());
    }
    // Re-enabling: No keeps it disabled, Yes stores the entered values onto it.
    Script({MSGBOX_RESULT_CANCEL});
    // Declining counts as a failed save, so the panel keeps its entries and the next call can try
    // the same product again.
    EXPECT_FALSE(save(QStringLiteral("停用乙"), QStringLiteral("B01")));
    EXPECT_EQ(CString(u"1"), ProductField(u"IsDisable", u"停用乙"));
    Script({MSGBOX_RESULT_OK});
    EXPECT_TRUE(save(QStringLiteral("停用乙"), QStringLiteral("B01")));
    EXPECT_EQ(std::vector<std::string>({"您新增的货品已经存在，但已经停用，是否立即启用？"}),
              BoxTexts());
    EXPECT_EQ(CString(u"0"), ProductField(u"IsDisable", u"停用乙"));
    // Still one row: the disabled product was switched on again instead of a second one being
    // added beside it.
    EXPECT_EQ(1, ProductsNamed(u"停用乙"));
    // A library product of the name is replaced by a shop product.
    EXPECT_TRUE(save(QStringLiteral("库品丙"), QStringLiteral("L02")));
    // The name exists once, now as a shop product with the new code, so the library row was
    // replaced rather than kept next to it.
    EXPECT_EQ(1, ProductsNamed(u"库品丙"));
    EXPECT_EQ(CString(u"1"), ProductField(u"IsLocal", u"库品丙"));
    EXPECT_EQ(CString(u"L02"), ProductField(u"ProductCode", u"库品丙"));
    // Adding keeps the panel open, cleared.
    EXPECT_TRUE(page->m_bPanelShown);
}

TEST_F(ProductPageTest, EditRefusalsAndNegativeStockRoundTrip) {
    ASSERT_TRUE(LogIn());
    m_dialog->m_bProdCode = TRUE;
    AddProduct(u"甲品", u"", u"-3", u"C01");
    AddProduct(u"乙品", u"", u"1", u"C02");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    const int row = RowOf(page, u"甲品");
    ASSERT_GT(row, 0);
    ClickCell(page->m_pGrid, CProductDlg::ColEdit, row);
    ASSERT_TRUE(page->m_bPanelShown);
    EXPECT_FALSE(page->m_bAdding);
    // Negative stock is loaded into the panel as it is, formatted with the window's decimals.
    EXPECT_EQ(QStringLiteral("-3.00"), page->m_editCurStock->text());
    // Another product's code.
    page->m_editCode->setText(QStringLiteral("C02"));
    m_tips.Clear();
    EXPECT_FALSE(page->SaveProduct());
    EXPECT_EQ(
        "当前处理的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[C02]，品名规格[乙品]！",
        LastTip());
    // Saved unchanged: the stock stays -3 and the panel closes.
    page->m_editCode->setText(QStringLiteral("C01"));
    page->m_editHighLimit->setText(QStringLiteral("9"));
    // OnSave is what the button runs and closes the panel after a successful edit; SaveProduct on
    // its own reports only the result.
    page->OnSave();
    EXPECT_FALSE(page->m_bPanelShown);
    // Compared as a number, so the way the field is written as text does not matter.
    EXPECT_DOUBLE_EQ(-3.0, _wtof(ProductField(u"CurStock", u"甲品")));
    EXPECT_DOUBLE_EQ(9.0, Db().execScalar(u"select HighLimit from ProductStock where "
                                          u"ProductName='甲品'"));
    // A product deleted meanwhile.
    ClickCell(page->m_pGrid, CProductDlg::ColEdit, RowOf(page, u"乙品"));
    // Removed behind the page's back while the panel still holds its ID. Name and code are then
    // changed to unused ones, so no duplicate rule can be the reason for the refusal.
    Db().execDML(u"delete from Products where ProductName='乙品'");
    page->m_editName->setText(QStringLiteral("乙品改"));
    page->m_editCode->setText(QStringLiteral("C09"));
    m_tips.Clear();
    EXPECT_FALSE(page->SaveProduct());
    EXPECT_EQ("该货品可能已被删除，不能保存请取消！", LastTip());
}

TEST_F(ProductPageTest, AFailureAtEachWriteLeavesTheDatabaseAsBefore) {
    ASSERT_TRUE(LogIn());
    AddProduct(u"旧品", u"", u"2");
    // A library product without a stock row: saving a shop product of that name has to delete this
    // row and insert new ones.
    Db().execDML(u"insert into Products (ProductName, ProductCode, SearchCode, TypeName, "
                 u"UnitName, IsLocal, IsDisable, CurStock) values ('库品', '', 'KP', '', "
                 u"'个', 0, 0, 0)");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    struct Case {
        const char16_t* table;
        const char16_t* event;
        bool edit;
        QString name;
        const char* tip;
    };
    // Covers the writes of the three kinds of save. The later ones matter most: when the stock row
    // of 新品 fails, its product row is already written and must go, and when it fails for 库品, the
    // library row already deleted must come back.
    const Case cases[] = {
        {u"Products", u"insert", false, "新品", "新增货品失败，请确认！\r\n"},
        {u"ProductStock", u"insert", false, "新品", "新增货品失败，请确认！\r\n"},
        {u"Products", u"delete", false, "库品", "新增货品失败，请确认！\r\n"},
        {u"ProductStock", u"insert", false, "库品", "新增货品失败，请确认！\r\n"},
        {u"Products", u"update", true, "旧品", "更新货品失败，请确认！\r\n"},
        {u"ProductStock", u"update", true, "旧品", "更新货品失败，请确认！\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.table).ToUtf8() + " " + CString(c.event).ToUtf8() + " " +
                     c.name.toStdString());
        const CString before = Snapshot();
        if (c.edit) {
            ClickCell(page->m_pGrid, CProductDlg::ColEdit, RowOf(page, u"旧品"));
            // Stock and upper limit are both part of the snapshot, so an edit stored in only one
            // of the two tables would show.
            page->m_editCurStock->setText(QStringLiteral("7"));
            page->m_editHighLimit->setText(QStringLiteral("8"));
        } else {
            if (!page->m_bPanelShown) {
                OpenNew(page);
            }
            // 0 marks the entry as a new product, whatever the case before left behind.
            page->m_nEditProductID = 0;
            page->m_editName->setText(c.name);
            page->m_editUnit->setText(QStringLiteral("个"));
            page->m_editCurStock->setText(QStringLiteral("5"));
        }
        Inject(c.table, c.event);
        m_tips.Clear();
        // The result is kept so that the trigger is dropped before anything is checked.
        const BOOL saved = page->SaveProduct();
        Uninject(c.table, c.event);
        EXPECT_FALSE(saved);
        EXPECT_EQ(c.tip, LastTip());
        EXPECT_EQ(before.ToUtf8(), Snapshot().ToUtf8());
        // Ends the failed entry, so the next case does not start from its values.
        page->OnCancelEdit();
    }
}

TEST_F(ProductPageTest, DeleteRefusalsHighlightAndRollback) {
    ASSERT_TRUE(LogIn());
    const int usedZero = AddProduct(u"甲用过零", u"", u"0");
    const int usedStock = AddProduct(u"乙用过有货", u"", u"4");
    AddProduct(u"丙", u"", u"6");
    AddProduct(u"丁", u"", u"0");
    for (int id : {usedZero, usedStock}) {
        // A sale line is what makes a product used. Both products get one, so the different tips
        // below come from their stock, 0 against 4.
        Db().execDML(u"insert into SaleBillItems (SaleID, ProductID) values (1, ?)", id);
    }
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    struct Case {
        const char16_t* name;
        const char* tip;
    };
    for (const Case& c : {Case{u"甲用过零", "货品已经发生业务，无法直接删除！"},
                          Case{u"乙用过有货", "无法删除已发生业务的货品！"}}) {
        SCOPED_TRACE(c.tip);
        m_tips.Clear();
        Script();
        ClickCell(page->m_pGrid, CProductDlg::ColDelete, RowOf(page, c.name));
        EXPECT_EQ(c.tip, LastTip());
        // The refusal comes before the confirmation question.
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(1, ProductsNamed(c.name));
    }
    // A failed delete rolls back and says so.
    const CString before = Snapshot();
    // The user agrees to the deletion, then the database refuses it: the error box follows the
    // question, and the product and its stock row must be unchanged.
    Inject(u"Products", u"delete");
    Script({MSGBOX_RESULT_OK});
    ClickCell(page->m_pGrid, CProductDlg::ColDelete, RowOf(page, u"丙"));
    Uninject(u"Products", u"delete");
    EXPECT_EQ(
        std::vector<std::string>({"您确认删除当前选中的货品吗？", "删除货品资料出错，请重试！"}),
        BoxTexts());
    EXPECT_EQ(before.ToUtf8(), Snapshot().ToUtf8());
    // A product with stock but no business goes; the highlight moves to the row above.
    const int row = RowOf(page, u"丁");
    // There has to be a row above, or the check on the moved highlight would say nothing.
    ASSERT_GT(row, 1);
    Script({MSGBOX_RESULT_OK});
    ClickCell(page->m_pGrid, CProductDlg::ColDelete, row);
    EXPECT_EQ(0, ProductsNamed(u"丁"));
    EXPECT_EQ(row - 1, page->m_nActiveRow);
    EXPECT_EQ(0, RowOf(page, u"丁"));
}

TEST_F(ProductPageTest, DeletingTheProductInThePanelKeepsThePanelAsANewOne) {
    ASSERT_TRUE(LogIn());
    AddProduct(u"待删", u"", u"0");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    ClickCell(page->m_pGrid, CProductDlg::ColEdit, RowOf(page, u"待删"));
    ASSERT_GT(page->m_nEditProductID, 0);
    Script({MSGBOX_RESULT_OK});
    // Deletes through the list the very product that the open panel is editing.
    ClickCell(page->m_pGrid, CProductDlg::ColDelete, RowOf(page, u"待删"));
    EXPECT_EQ(0, ProductsNamed(u"待删"));
    EXPECT_TRUE(page->m_bPanelShown);
    // The ID goes back to 0, so the next save inserts a product; with the old ID it would try to
    // update a row that no longer exists.
    EXPECT_EQ(0, page->m_nEditProductID);
    EXPECT_TRUE(page->SaveProduct());
    // The values left in the panel were enough to store the product again.
    EXPECT_EQ(1, ProductsNamed(u"待删"));
}

TEST_F(ProductPageTest, PrintAndImportThroughTheDialogRunner) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    AddProduct(u"锤子", u"五金", u"2");
    AddProduct(u"面包", u"", u"3");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    // Narrows the list to 锤子; 面包 has no category and must not reach the print request.
    SelectType(page, u"五金");
    Click(page->m_btnPrint);
    Click(page->m_btnPreview);
    ASSERT_EQ(2u, m_runner.prints.size());
    for (const auto& call : m_runner.prints) {
        // One product of the category, its fields staged.
        EXPECT_EQ(1, call.request.m_nEntryCount);
        EXPECT_GT(call.stagedRows, 0);
        EXPECT_EQ(CString(u"货品库存"), call.request.m_strNoteType);
        EXPECT_EQ(CString(u"ProdStockBill.ndf"), call.request.m_strNoteFile);
        EXPECT_EQ(CString(u"货品库存打印"), call.request.m_strCaption);
    }
    // The only difference between the two requests checked here: 2 comes from the print button and
    // 4 from the preview button.
    EXPECT_EQ(2, m_runner.prints[0].request.m_nAction);
    EXPECT_EQ(4, m_runner.prints[1].request.m_nAction);
    // Nothing to print: no dialog.
    Search(page, QStringLiteral("不存在的货"));
    Click(page->m_btnPrint);
    // The count stays at the two earlier calls, so an empty list never reaches the dialog.
    EXPECT_EQ(2u, m_runner.prints.size());

    // The import's new category and product appear at once.
    m_runner.onImport = [this](CPageContext&, DataImportRequest& request) {
        EXPECT_EQ(4, request.m_nImportType);
        AddType(u"新类");
        AddProduct(u"导入品", u"新类", u"1");
        return IDOK;
    };
    // Clears the last search and returns to the root, so that neither filter hides the imported
    // product.
    Search(page, QString());
    SelectType(page, u"全部类别");
    Click(page->m_btnImport);
    ASSERT_EQ(1u, m_runner.imports.size());
    EXPECT_NE(nullptr, TypeItem(page, u"新类"));
    EXPECT_NE(0, RowOf(page, u"导入品"));
}

TEST_F(ProductPageTest, ScreenshotWithThePanelOpen) {
    ASSERT_TRUE(LogIn());
    AddType(u"五金");
    AddType(u"工具", u"五金");
    AddProduct(u"十字螺丝刀 6mm", u"工具", u"12");
    AddProduct(u"活动扳手 10寸", u"工具", u"5");
    AddProduct(u"铁锤 2磅", u"五金", u"0");
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    SaveShot(page, "product_list.png");
    ClickCell(page->m_pGrid, CProductDlg::ColEdit, RowOf(page, u"活动扳手 10寸"));
    ASSERT_TRUE(page->m_bPanelShown);
    Flush();
    SaveShot(page, "product_panel.png");
    // The panel lies above the grid: its save button must end before the grid begins, and below,
    // the remark field must not run past the page's right edge.
    EXPECT_LE(page->m_btnSave->geometry().bottom(), page->m_pGrid->y());
    EXPECT_LE(page->m_editRemark->geometry().right(), page->width());
}

// Runs as the owner when inPrice is true and otherwise as a clerk whose only right besides the
// page itself is the export. Both export the same two products, so the purchase price is the only
// cell expected to differ.
void ProductRightsTest::ExportAndReadBack(bool inPrice) {
    // Rights are read at the first log-in of the account set: the clerk is made before it.
    if (!inPrice) {
        PrepareClerk({u"1005"});
    }
    ASSERT_TRUE(LogIn(inPrice ? kOwnerIndex : kClerkIndex));
    AddProduct(u"螺丝", u"", u"12.5", u"S1");
    AddProduct(u"钉子", u"", u"0", u"S2");
    // Repeats the stock of 螺丝 with an upper limit of 20 and a lower limit of 3, as the helper had
    // stored 0 for both.
    ASSERT_TRUE(CProductsBLL().AddStockProducts(Db(), u"螺丝", u"默认仓库", u"个", u"12.5", u"12.5",
                                                u"20", u"3"));
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->m_btnExport->isVisible());
    // The path is set before the click, because the save hook returns it during the export.
    m_savePath = CString(m_folder.file("products.xlsx"));
    Click(page->m_btnExport);
    ASSERT_EQ(1u, m_saveRequests.size());
    // The proposed file name carries the current category, here the root.
    EXPECT_EQ(CString(u"货品资料_全部类别.xlsx"), m_saveRequests[0].proposedName);
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(m_savePath)) << sheet.GetLastError().ToUtf8();
    const char* const headers[] = {"货品代码", "品名规格(必填)", "货品类别", "主计量单位",
                                   "辅助单位", "换算率(辅/主)",  "库存数量", "进货价",
                                   "批发价",   "零售价",         "最高库存", "最低库存",
                                   "备注"};
    for (int col = 1; col <= 13; ++col) {
        // Sheet columns count from 1 and the array from 0. The purchase price heading is expected
        // for the clerk as well; only the values are held back.
        EXPECT_EQ(CString::FromUtf8(headers[col - 1]), sheet.GetCell(1, col).text) << col;
    }
    // One heading row and two products; 钉子 is exported although its stock is 0.
    ASSERT_EQ(3, sheet.GetRowCount());
    int screws = 0;
    for (int row = 2; row <= 3; ++row) {
        // The order of the exported rows is not fixed here, so the product's row is looked up by
        // name.
        if (sheet.GetCell(row, 2).text == CString(u"螺丝")) {
            screws = row;
        }
    }
    ASSERT_GT(screws, 0);
    EXPECT_EQ(CString(u"S1"), sheet.GetCell(screws, 1).text);
    // Stock and limits come from the calls above, the prices 2 and 3 from the AddProduct helper.
    EXPECT_NEAR(12.5, sheet.GetCell(screws, 7).number, 1e-9);
    EXPECT_NEAR(2.0, sheet.GetCell(screws, 9).number, 1e-9);
    EXPECT_NEAR(3.0, sheet.GetCell(screws, 10).number, 1e-9);
    EXPECT_NEAR(20.0, sheet.GetCell(screws, 11).number, 1e-9);
    EXPECT_NEAR(3.0, sheet.GetCell(screws, 12).number, 1e-9);
    if (inPrice) {
        EXPECT_NEAR(1.0, sheet.GetCell(screws, 8).number, 1e-9);
    } else {
        // Without the right the cell must be truly empty; a 0 would read as a real price.
        EXPECT_NE(CExcelSheet::CellKind::Number, sheet.GetCell(screws, 8).kind);
        EXPECT_TRUE(sheet.GetCell(screws, 8).text.IsEmpty());
    }
}

// A column of width 0 is hidden. The flags say which columns the given rights should open; the
// wholesale price needs none of them, and the ID column stays hidden for the clerk in every case,
// though the page fills it.
void ProductRightsTest::CheckWidths(const std::vector<const char16_t*>& rights, bool inPrice,
                                    bool edit, bool del) {
    PrepareClerk(rights);
    ASSERT_TRUE(LogIn(kClerkIndex));
    CProductDlg* page = OpenProducts();
    ASSERT_NE(nullptr, page);
    CSpreadGrid* grid = page->m_pGrid;
    EXPECT_EQ(inPrice, grid->GetColWidth(CProductDlg::ColInPrice) > 0);
    EXPECT_EQ(edit, grid->GetColWidth(CProductDlg::ColEdit) > 0);
    EXPECT_EQ(del, grid->GetColWidth(CProductDlg::ColDelete) > 0);
    EXPECT_GT(grid->GetColWidth(CProductDlg::ColWholesale), 0);
    EXPECT_EQ(0, grid->GetColWidth(CProductDlg::ColID));
}

TEST_F(ProductRightsTest, ExportWithThePurchasePriceRight) {
    ExportAndReadBack(true);
}

TEST_F(ProductRightsTest, ExportWithoutThePurchasePriceRightLeavesItEmpty) {
    ExportAndReadBack(false);
}

TEST_F(ProductRightsTest, WidthsWithoutAnyRight) {
    // The helper still adds the right to the page itself, without which there would be no list to
    // measure.
    CheckWidths({}, false, false, false);
}

TEST_F(ProductRightsTest, WidthsWithPurchasePriceAndEdit) {
    // 0100 opens the purchase price and 1002 the edit link; the delete link stays hidden, so
    // neither right brings it along.
    CheckWidths({u"0100", u"1002"}, true, true, false);
}

TEST_F(ProductRightsTest, WidthsWithDelete) {
    // 1003 opens the delete link alone, which shows that deleting does not imply editing.
    CheckWidths({u"1003"}, false, false, true);
}
