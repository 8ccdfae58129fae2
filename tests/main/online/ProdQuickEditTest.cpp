// The one-line editor opened from a row of "报价": the clash cases of a save, the remark
// and stock limits kept, the checks before any query, a failing write, the quick-search
// lists after a save and the keys.

#include "PriceQueryTestSupport.h"
#include "Profile.h"

#include <functional>

namespace {

// Opens the editor over the first row of a search, types into it, saves and compares what became
// of the database, the page's rows and the main window's quick-search lists, along with the
// balloons and message boxes recorded meanwhile. EditFirst goes through the page to the editor;
// Save clicks its button and runs the deferred deletes, so the editor may be gone afterwards. The
// tests therefore touch it after a save only where a refusal keeps it, and otherwise ask a
// QPointer. Recorders have to exist before the save they watch.
class ProdQuickEditTest : public PriceQueryTest {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the tests need no login
    // check of their own. The code edit is switched on because some of them type into it.
    void SetUp() override {
        PriceQueryTest::SetUp();
        // The page's double-click hint comes 100 ms after a search; under load it would come
        // in the middle of a save and count as the save's balloon.
        WritePrivateProfileString(u"SHOWTOOLTIP", u"首页双击修改", u"0", u"\\AWMain.ini");
        ASSERT_TRUE(LogInOwner());
        m_dialog->m_bProdCode = TRUE;
    }

    // The editor over the first row found for the keyword.
    CProdQuickEditDlg* EditFirst(const QString& keyword) {
        // The keyword has to bring the wanted product to the first row. Callers assert against
        // null, which also covers an editor that did not open.
        CPriceQueryDlg* page = Search(keyword);
        if (page == nullptr || page->Rows().empty()) {
            return nullptr;
        }
        return OpenEditor(page, 0);
    }

    static void Save(CProdQuickEditDlg* editor) {
        QTest::mouseClick(editor->m_btnSave, Qt::LeftButton);
        Settle();
    }

    int ProductCount(const CString& name) {
        return Db().execScalar(u"select count(*) from Products where ProductName=?", name);
    }

    // Compares the whole text, so a line break at the end of a balloon belongs to the expected
    // text, too.
    static bool HasTip(const CTipRecorder& tips, const CString& text) {
        for (const TipRequest& tip : tips.Tips()) {
            if (tip.text == text) {
                return true;
            }
        }
        return false;
    }
};

// Each case writes its own products, edits one and says what must have become of them. Names and
// codes differ between the cases, because earlier products stay in the table and could clash with
// a later save.
TEST_F(ProdQuickEditTest, SaveSettlesClashesAsTheCaseSays) {
    struct Case {
        const char* name;
        // Writes the products and returns the id of the one to edit.
        std::function<int()> prepare;
        QString keyword;
        QString typedName; // empty: unchanged
        QString typedCode; // "-": unchanged
        std::vector<int> answers;
        CString tip;      // expected balloon, empty for none
        CString question; // expected question, empty for none
        std::function<void(int)> check;
    };
    // Set by prepare and read by check of the same case. The lambdas hold it by reference, so it
    // has to outlive the table.
    int other = 0;
    const Case cases[] = {
        {"an empty code looks for the name only",
         [&] {
             // This product has no code either. Once the code of 空码甲 is cleared, a lookup by the
             // empty code would report this one as a duplicate.
             other = Product(u"空码乙", u"", u"KMY");
             return Product(u"空码甲", u"KM1", u"KMJ");
         },
         QStringLiteral("空码甲"),
         QStringLiteral("空码甲新"),
         QString(),
         {},
         u"",
         u"",
         [&](int id) {
             EXPECT_EQ(CString(u"空码甲新"), Field(id, u"ProductName"));
             EXPECT_EQ(CString(u""), Field(id, u"ProductCode"));
             EXPECT_EQ(CString(u"空码乙"), Field(other, u"ProductName"));
         }},
        {"a catalogue product of the name gives way",
         [&] {
             ShopProduct net;
             net.name = u"目录货";
             net.code = u"NET1";
             net.searchCode = u"MLH";
             // Not an own product, so the save deletes it to free the name; an enabled own product
             // with the typed name and code leads to a refusal instead.
             net.isLocal = 0;
             other = AddProduct(Db(), net);
             return Product(u"目录改", u"ML1", u"MLG");
         },
         QStringLiteral("目录改"),
         QStringLiteral("目录货"),
         QStringLiteral("-"),
         {},
         u"",
         u"",
         [&](int id) {
             EXPECT_EQ(CString(u"<none>"), Field(other, u"ProductName"));
             EXPECT_EQ(CString(u"目录货"), Field(id, u"ProductName"));
             EXPECT_EQ(CString(u"1"), Field(id, u"IsLocal"));
         }},
        {"a disabled product of name and code comes back on Yes",
         [&] {
             ShopProduct disabled;
             disabled.name = u"停用货";
             disabled.code = u"TY1";
             disabled.searchCode = u"TYH";
             // Typed name and code both belong to this disabled product, so the save asks before
             // it does anything.
             disabled.isDisable = 1;
             disabled.price = 1;
             other = AddProduct(Db(), disabled);
             return Product(u"停用改", u"TY0", u"TYG");
         },
         QStringLiteral("停用改"),
         QStringLiteral("停用货"),
         QStringLiteral("TY1"),
         {MSGBOX_RESULT_OK},
         u"",
         u"您保存的货品已经存在，但已经停用，是否立即启用？",
         [&](int id) {
             // Yes enables the existing product and drops what was typed: the edited one keeps its
             // old name and code.
             EXPECT_EQ(CString(u"0"), Field(other, u"IsDisable"));
             EXPECT_EQ(CString(u"停用货"), Field(other, u"ProductName"));
             EXPECT_EQ(CString(u"停用改"), Field(id, u"ProductName"));
             EXPECT_EQ(CString(u"TY0"), Field(id, u"ProductCode"));
         }},
        {"a disabled product of name and code stays on No",
         [&] {
             ShopProduct disabled;
             disabled.name = u"停用二";
             disabled.code = u"TE1";
             disabled.searchCode = u"TYE";
             disabled.isDisable = 1;
             other = AddProduct(Db(), disabled);
             return Product(u"停用二改", u"TE0", u"TEG");
         },
         QStringLiteral("停用二改"),
         QStringLiteral("停用二"),
         QStringLiteral("TE1"),
         {MSGBOX_RESULT_CANCEL},
         u"",
         u"您保存的货品已经存在，但已经停用，是否立即启用？",
         [&](int id) {
             // No leaves both products as they were, and the editor closes just as after Yes.
             EXPECT_EQ(CString(u"1"), Field(other, u"IsDisable"));
             EXPECT_EQ(CString(u"停用二改"), Field(id, u"ProductName"));
         }},
        {"another product's code",
         [&] {
             // Only the code clashes, as the name is left alone; the balloon then names the
             // product that holds the code.
             other = Product(u"代码货", u"DM1", u"DMH");
             return Product(u"代码改", u"DM0", u"DMG");
         },
         QStringLiteral("代码改"),
         QString(),
         QStringLiteral("DM1"),
         {},
         u"您保存的货品与以下货品重复，请确认！\r\n品名规格[代码货]！",
         u"",
         [&](int id) {
             EXPECT_EQ(CString(u"DM0"), Field(id, u"ProductCode"));
             EXPECT_EQ(CString(u"DM1"), Field(other, u"ProductCode"));
         }},
        {"another enabled product of name and code",
         [&] {
             other = Product(u"同名货", u"TM1", u"TMH");
             return Product(u"同名改", u"TM0", u"TMG");
         },
         QStringLiteral("同名改"),
         QStringLiteral("同名货"),
         QStringLiteral("TM1"),
         {},
         u"您保存的货品已经存在，请确认！\r\n",
         u"",
         [&](int id) {
             EXPECT_EQ(CString(u"同名改"), Field(id, u"ProductName"));
             EXPECT_EQ(1, ProductCount(u"同名货"));
         }},
        {"an empty name",
         [&] { return Product(u"空名货", u"KN1", u"KNH"); },
         QStringLiteral("空名货"),
         QStringLiteral(" "),
         QStringLiteral("-"),
         {},
         u"品名规格不能为空，请确认！",
         u"",
         [&](int id) { EXPECT_EQ(CString(u"空名货"), Field(id, u"ProductName")); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const int id = row.prepare();
        CProdQuickEditDlg* editor = EditFirst(row.keyword);
        ASSERT_NE(nullptr, editor);
        ASSERT_EQ(id, editor->ProductId());
        if (!row.typedName.isEmpty()) {
            Type(editor->m_editName, row.typedName);
        }
        // An empty typedCode is typed as well: Type then only clears the edit, which gives the
        // first case its empty code.
        if (row.typedCode != QStringLiteral("-")) {
            Type(editor->m_editCode, row.typedCode);
        }
        QPointer<CProdQuickEditDlg> alive = editor;
        // Recording starts once the editor is open, so balloons of the search do not count for the
        // save.
        CTipRecorder tips;
        CScriptedMsgBox box(row.answers);
        Save(editor);
        if (row.tip.IsEmpty()) {
            // The streamed text is evaluated only when the check fails, so the first balloon is
            // never read from an empty list.
            EXPECT_TRUE(tips.Tips().empty()) << tips.Tips()[0].text.ToUtf8();
            // Saved or answered: the page reads the row again and lets the editor go.
            EXPECT_TRUE(alive.isNull());
        } else {
            EXPECT_TRUE(HasTip(tips, row.tip));
            ASSERT_FALSE(alive.isNull()); // a refusal keeps the editor for a correction
            EXPECT_TRUE(editor->isVisible());
        }
        if (row.question.IsEmpty()) {
            EXPECT_TRUE(box.Calls().empty());
        } else {
            ASSERT_EQ(1u, box.Calls().size());
            EXPECT_EQ(row.question, box.Calls()[0].text);
        }
        row.check(id);
    }
}

// Remark and limits are not typed into the editor, so the save has to carry them over while it
// replaces price and stock.
TEST_F(ProdQuickEditTest, ASaveKeepsTheRemarkAndTheStockLimits) {
    const int id = Product(u"备注货", u"BZ1", u"BZH", 10, 5, 3, 4);
    Db().execDML(u"update Products set Remark=? where ProductID=?", CString(u"老客户专供"), id);
    CProductsBLL().AddStockProducts(Db(), u"备注货", u"默认仓库", u"个", u"0.00", u"10", u"100",
                                    u"2");
    CProdQuickEditDlg* editor = EditFirst(QStringLiteral("备注货"));
    ASSERT_NE(nullptr, editor);
    Type(editor->m_editPrice, QStringLiteral("6.5"));
    Type(editor->m_editStock, QStringLiteral("12"));
    CScriptedMsgBox box;
    Save(editor);
    EXPECT_TRUE(box.Calls().empty());
    EXPECT_EQ(CString(u"老客户专供"), Field(id, u"Remark"));
    EXPECT_DOUBLE_EQ(6.5, _tstof(Field(id, u"Price").GetString()));
    EXPECT_DOUBLE_EQ(12, _tstof(Field(id, u"CurStock").GetString()));
    // The stock is kept in the product row and in the warehouse row, and the save has to change
    // both to 12.
    CppSQLite3Query stock = CProductsBLL().GetStockProducts(Db(), id);
    ASSERT_FALSE(stock.eof());
    EXPECT_DOUBLE_EQ(100, stock.getFloatField(u"HighLimit"));
    EXPECT_DOUBLE_EQ(2, stock.getFloatField(u"LowLimit"));
    EXPECT_DOUBLE_EQ(12, stock.getFloatField(u"CurStock"));
    // The page shows the row as stored now.
    CPriceQueryDlg* page = Page();
    ASSERT_EQ(1u, page->Rows().size());
    EXPECT_EQ(CString(u"6.50"), page->Rows()[0][PriceQueryRow::Price]);
    EXPECT_EQ(CString(u"12.00"), page->Rows()[0][PriceQueryRow::CurStock]);
}

// The product counts in 个 with 箱 as its second unit; typing 箱 as the main unit makes the two
// equal. That has to be noticed from the fields alone, before the database is asked.
TEST_F(ProdQuickEditTest, TheSecondUnitAsUnitIsRefusedBeforeAnyQuery) {
    ShopProduct product;
    product.name = u"双单位货";
    product.code = u"SD1";
    product.searchCode = u"SDWH";
    product.secUnitName = u"箱";
    product.coefficient = 12;
    const int id = AddProduct(Db(), product);
    CProdQuickEditDlg* editor = EditFirst(QStringLiteral("双单位货"));
    ASSERT_NE(nullptr, editor);
    Type(editor->m_editUnit, QStringLiteral("箱"));
    // Without the table every query would fail and say so.
    Db().execDML(u"alter table Products rename to ProductsAway");
    CTipRecorder tips;
    CScriptedMsgBox box;
    Save(editor);
    Db().execDML(u"alter table ProductsAway rename to Products");
    // A failed query would have raised a box; none here, together with the balloon, shows that the
    // check came first.
    EXPECT_TRUE(box.Calls().empty());
    EXPECT_TRUE(HasTip(tips, u"您保存的货品的主计量单位与辅助计量单位相同，请确认！"));
    // The application has no focus widget while none of its windows is active; the window's own
    // focus widget is asked then.
    EXPECT_EQ(editor->m_editUnit, QApplication::focusWidget() ? QApplication::focusWidget()
                                                              : editor->window()->focusWidget());
    EXPECT_EQ(CString(u"个"), Field(id, u"UnitName"));
}

// A trigger makes one statement of the save fail. On the product update a message box appears and
// the editor goes; on the stock insert a balloon appears. Either way database, quick-search lists
// and page have to stay as they were before the save.
TEST_F(ProdQuickEditTest, AFailingWriteLeavesProductAndListsAsTheyWere) {
    struct Case {
        const char16_t* name;
        const char16_t* event;
        const char16_t* table;
        CString box; // the message box's caption, empty for the balloon
    };
    const Case cases[] = {
        {u"失败甲", u"update", u"Products", u"提示"},
        {u"失败乙", u"insert", u"ProductStock", u""},
    };
    // Written before the lists load, so that they hold them.
    std::vector<int> ids;
    for (const Case& row : cases) {
        ids.push_back(Product(row.name, u"", u"SBH", 10, 5, 3, 4));
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        // The index comes from the address of the row within the table, so the loop has to take it
        // by reference and not as a copy.
        const int id = ids[&row - cases];
        CStringArray before;
        m_dialog->SearchProdListCache(row.name, 10, before, u"");
        ASSERT_EQ(1, before.GetSize());
        CProdQuickEditDlg* editor = EditFirst(QStringOf(CString(row.name)));
        ASSERT_NE(nullptr, editor);
        const QString renamed = QStringOf(CString(row.name)) + QStringLiteral("改");
        Type(editor->m_editName, renamed);
        Type(editor->m_editPrice, QStringLiteral("8"));
        // Taken before the trigger is set, so it holds the state from which the save starts.
        const std::string stored = DumpTables(Db());
        FailStatements(Db(), row.event, row.table);
        CScriptedMsgBox box;
        CTipRecorder tips;
        Save(editor);
        // Removed at once, so that the next case fails at its own table only.
        Db().execDML(u"drop trigger if exists fail_injected");
        if (row.box.IsEmpty()) {
            EXPECT_TRUE(box.Calls().empty());
            EXPECT_TRUE(HasTip(tips, u"保存货品失败，请确认！\r\n"));
        } else {
            ASSERT_EQ(1u, box.Calls().size());
            EXPECT_EQ(row.box, box.Calls()[0].caption);
            EXPECT_GE(box.Calls()[0].text.Find(u"injected"), 0) << box.Calls()[0].text.ToUtf8();
            // The page goes on with the row as stored.
            EXPECT_EQ(nullptr, Page()->Editor());
        }
        // No difference means that a partial write is undone: when the stock insert fails, the new
        // name and price must not stay either.
        EXPECT_EQ("", DumpDiff(stored, DumpTables(Db())));
        EXPECT_EQ(CString(row.name), Field(id, u"ProductName"));
        CStringArray after;
        m_dialog->SearchProdListCache(row.name, 10, after, u"");
        ASSERT_EQ(before.GetSize(), after.GetSize());
        EXPECT_EQ(before[0], after[0]);
        CStringArray renamedLines;
        m_dialog->SearchProdListCache(CStringOf(renamed), 10, renamedLines, u"");
        EXPECT_EQ(0, renamedLines.GetSize());
        EXPECT_EQ(CString(row.name), Page()->Rows()[0][PriceQueryRow::ProductName]);
    }
}

// Searching the lists before the save loads them with the old name. If they were loaded only
// afterwards, they would hold the new name even if the save had not updated them.
TEST_F(ProdQuickEditTest, AfterASaveTheListsHoldTheNewLine) {
    Product(u"旧名货", u"JM1", u"JMH");
    CStringArray before;
    m_dialog->SearchProdListCache(u"旧名货", 10, before, u"");
    ASSERT_EQ(1, before.GetSize());
    CProdQuickEditDlg* editor = EditFirst(QStringLiteral("旧名货"));
    ASSERT_NE(nullptr, editor);
    Type(editor->m_editName, QStringLiteral("新名货"));
    Save(editor);
    CStringArray renamed;
    m_dialog->SearchProdListCache(u"新名货", 10, renamed, u"");
    ASSERT_EQ(1, renamed.GetSize());
    // The bars on both sides show that the name fills a whole field of the line and is no part of
    // a longer one.
    EXPECT_GE(renamed[0].Find(u"|新名货|"), 0) << renamed[0].ToUtf8();
    CStringArray old;
    m_dialog->SearchProdListCache(u"旧名货", 10, old, u"");
    EXPECT_EQ(0, old.GetSize());
    EXPECT_EQ(CString(u"新名货"), Page()->Rows()[0][PriceQueryRow::ProductName]);
}

// Return in the name edit only moves the focus to the stock, and Escape leaves the editor open.
// Neither writes anything; Return saves once the focus is on the button.
TEST_F(ProdQuickEditTest, EnterMovesOnAndSavesOnlyOnTheButton) {
    const int id = Product(u"回车货", u"HC1", u"HCH");
    CProdQuickEditDlg* editor = EditFirst(QStringLiteral("回车货"));
    ASSERT_NE(nullptr, editor);
    QApplication::setActiveWindow(m_dialog.get());
    editor->FocusName();
    // Puts the cursor behind the name and drops a selection, so that the typed character is added
    // and does not replace the text.
    QTest::keyClick(editor->m_editName, Qt::Key_End);
    TypeText(editor->m_editName, QStringLiteral("二"));
    QTest::keyClick(editor->m_editName, Qt::Key_Return);
    EXPECT_EQ(editor->m_editStock, editor->window()->focusWidget());
    QTest::keyClick(editor->m_editStock, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(CString(u"回车货"), Field(id, u"ProductName"));
    QPointer<CProdQuickEditDlg> alive = editor;
    editor->m_btnSave->setFocus();
    QTest::keyClick(editor->m_btnSave, Qt::Key_Return);
    Settle();
    EXPECT_EQ(CString(u"回车货二"), Field(id, u"ProductName"));
    EXPECT_TRUE(alive.isNull());
}

// Losing the focus hides the editor but keeps the object, while a click on another row lets it go.
// The next editor has to be filled from its own row, not with what the hidden one showed.
TEST_F(ProdQuickEditTest, FocusElsewhereHidesTheEditorAndAnotherRowShowsItsOwnFields) {
    Product(u"焦点甲", u"JD1", u"JDA", 3, 2, 1, 1.5);
    Product(u"焦点乙", u"JD2", u"JDB", 7, 9, 6, 8);
    CPriceQueryDlg* page = Search(QStringLiteral("焦点"));
    ASSERT_NE(nullptr, page);
    QApplication::setActiveWindow(m_dialog.get());
    CProdQuickEditDlg* editor = OpenEditor(page, 0);
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->isVisible());
    QTest::mouseClick(m_dialog->m_editSearch, Qt::LeftButton);
    // Sets the focus outright, so the test does not depend on the simulated click moving it.
    m_dialog->m_editSearch->setFocus();
    // Hidden by its own timer, not destroyed: the page still holds it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }, 3000));
    EXPECT_EQ(editor, page->Editor());
    // A click on another row lets it go; 修改 there shows that row's fields.
    ClickSlot(page, 1);
    ASSERT_TRUE(page->m_btnModify->isVisible());
    QTest::mouseClick(page->m_btnModify, Qt::LeftButton);
    ASSERT_NE(nullptr, page->Editor());
    EXPECT_TRUE(page->Editor()->isVisible());
    EXPECT_EQ(QStringLiteral("焦点乙"), page->Editor()->m_editName->text());
    EXPECT_EQ(QStringLiteral("JD2"), page->Editor()->m_editCode->text());
    // The retail price is the fifth argument of Product: 9, shown with two decimals.
    EXPECT_EQ(QStringLiteral("9.00"), page->Editor()->m_editPrice->text());
}

// The page keeps the rows of its last search, so a deleted product can still be double-clicked.
// Opening the editor has to notice that the record is gone, say so in a balloon and leave the page
// without an editor.
TEST_F(ProdQuickEditTest, AProductDeletedMeanwhileIsNotEdited) {
    const int id = Product(u"删除货", u"SC1", u"SCH");
    CPriceQueryDlg* page = Search(QStringLiteral("删除货"));
    ASSERT_NE(nullptr, page);
    CProductsBLL().DeleteProducts(Db(), id);
    CTipRecorder tips;
    EXPECT_EQ(nullptr, OpenEditor(page, 0));
    EXPECT_TRUE(HasTip(tips, u"记录不存在，或已被删除！\n请重新搜索。"));
}

} // namespace
