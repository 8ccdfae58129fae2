// The page "报价" opened by the main window's 查价格 on a real account set: rows per page
// height, the pager, the rights, the code column, the row order, the not-found block and
// searches for texts that are no SQL pattern.

#include "PriceQueryTestSupport.h"

#include "Profile.h"

namespace {

// Drives the price page with simulated clicks and resizes and compares its rows, pager and labels
// with worked values. A login comes first, since it builds the window and opens the database
// behind Db(); the products are written next, and Search then clicks the button and returns the
// page, or null, which the tests assert against. Several tests loop over a table of cases, so
// products of one case stay for the next unless the loop deletes them. Paging tests shrink the
// page to a single row, which makes page number and product number equal.
class PriceQueryPageTest : public PriceQueryTest {};

// A page needs 98 pixels besides its rows of 24 each, so it holds (height - 98) / 24 rows, rounded
// down but at least 1. Height 241 leaves 143, five rows and 23 spare pixels; 121 leaves only 23
// and still gives one row.
TEST_F(PriceQueryPageTest, RowsPerPageFollowTheHeight) {
    ASSERT_TRUE(LogInOwner());
    Products(30);
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(1, UseCount(u"109"));
    struct Case {
        int height;
        int rows;
    };
    const Case cases[] = {
        {98 + 24 * 1, 1},      {98 + 24 * 3, 3}, {98 + 24 * 9, 9}, {98 + 24 * 12, 12},
        {98 + 24 * 5 + 23, 5}, {121, 1},         {100, 1},         {40, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.height);
        // The page is resized, not searched again, so a resize alone has to renew rows, pager and
        // summary.
        SetPageHeight(page, row.height);
        EXPECT_EQ(row.rows, page->PageSize());
        ASSERT_EQ(static_cast<size_t>(row.rows), page->Rows().size());
        // Rounded up for a partly filled last page: nine rows per page give 38 / 9 = 4 pages, the
        // last with three products.
        EXPECT_EQ((30 + row.rows - 1) / row.rows, page->Pager().pageCount);
        EXPECT_EQ(CString(u"货品001"), page->Rows()[0][PriceQueryRow::ProductName]);
        CString summary;
        summary.Format(u"\"货品\" 共搜到 30 条结果， 页数 1 / %d", (30 + row.rows - 1) / row.rows);
        EXPECT_EQ(QStringOf(summary), page->SummaryText());
    }
}

// With one row per page, the number of products is the number of pages. The step to the next block
// lands on page 11 of 11, the first button, and on page 12 of 12, the second one. A page of 0
// marks the case without a next block.
TEST_F(PriceQueryPageTest, NextBlockShowsItsPageAtItsPosition) {
    ASSERT_TRUE(LogInOwner());
    struct Case {
        int pages;
        long page;
        int position;
    };
    const Case cases[] = {{11, 11, 1}, {12, 12, 2}, {10, 0, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.pages);
        // Products counts from 001 each time; rows left from the last case would double the names
        // and add pages.
        Db().execDML(u"delete from Products");
        Products(row.pages);
        CPriceQueryDlg* page = Search(QStringLiteral("货品"));
        ASSERT_NE(nullptr, page);
        SetPageHeight(page, 98 + 24);
        ASSERT_EQ(row.pages, page->Pager().pageCount);
        EXPECT_FALSE(page->m_btnPrev->isVisible());
        // Ten pages fit the window: no next block.
        ASSERT_EQ(row.page != 0, page->m_btnNext->isVisible());
        if (row.page == 0) {
            EXPECT_TRUE(page->m_btnPages[9]->isVisible());
            continue;
        }
        QTest::mouseClick(page->m_btnNext, Qt::LeftButton);
        EXPECT_EQ(row.page, page->Pager().page);
        EXPECT_EQ(row.position, page->Pager().CurrentPosition());
        CSkinBtn* shown = page->m_btnPages[row.position - 1];
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(QString::number(row.page), shown->text());
        EXPECT_TRUE(shown->property("current").toBool());
        ASSERT_EQ(1u, page->Rows().size());
        CString name;
        // One row per page makes the product's number the page number: page 12 shows 货品012.
        name.Format(u"货品%03ld", row.page);
        EXPECT_EQ(name, page->Rows()[0][PriceQueryRow::ProductName]);
        EXPECT_TRUE(page->m_btnPrev->isVisible());
        // The buttons stand side by side at the bottom, none over another.
        EXPECT_EQ(page->height() - 32, shown->y());
    }
}

// Thirty pages fill three blocks of ten buttons. Choosing the tenth button slides the window by
// one, and a button then reads its position plus the shift: 2 to 11 after the first click, 3 to 12
// after the second.
TEST_F(PriceQueryPageTest, PreviousAfterAShiftGoesBackToPageOne) {
    ASSERT_TRUE(LogInOwner());
    Products(30);
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    ASSERT_NE(nullptr, page);
    SetPageHeight(page, 98 + 24);
    QTest::mouseClick(page->m_btnPages[9], Qt::LeftButton); // page 10: the window moves on
    EXPECT_EQ(10, page->Pager().page);
    EXPECT_EQ(1, page->Pager().shift);
    EXPECT_EQ(QStringLiteral("2"), page->m_btnPages[0]->text());
    QTest::mouseClick(page->m_btnPages[9], Qt::LeftButton); // page 11
    EXPECT_EQ(11, page->Pager().page);
    EXPECT_EQ(2, page->Pager().shift);
    // From page 11 with a shift of 2 this goes neither one page nor one slide back: it drops the
    // shift and starts at page 1.
    QTest::mouseClick(page->m_btnPrev, Qt::LeftButton);
    EXPECT_EQ(1, page->Pager().page);
    EXPECT_EQ(1, page->Pager().block);
    EXPECT_EQ(0, page->Pager().shift);
    EXPECT_EQ(QStringLiteral("1"), page->m_btnPages[0]->text());
    EXPECT_EQ(CString(u"货品001"), page->Rows()[0][PriceQueryRow::ProductName]);
    EXPECT_FALSE(page->m_btnPrev->isVisible());
    // Position 1 on a shifted window moves it back by one.
    QTest::mouseClick(page->m_btnPages[9], Qt::LeftButton);
    // The click before has slid the window again, so this button reads 2.
    QTest::mouseClick(page->m_btnPages[0], Qt::LeftButton);
    EXPECT_EQ(2, page->Pager().page);
    EXPECT_EQ(0, page->Pager().shift);
}

// One clerk gets four sets of rights in turn. 0100 decides whether the purchase price can be read
// and 1002 whether a row can be edited, each without the other; the last case holds a right that
// grants neither.
TEST_F(PriceQueryPageTest, RightsDecidePurchasePriceEditorAndHint) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> rights;
        bool seesInPrice;
        bool mayEdit;
    };
    const Case cases[] = {
        {"both", {u"0100", u"1002"}, true, true},
        {"edit only", {u"1002"}, false, true},
        {"purchase price only", {u"0100"}, true, false},
        {"neither", {u"0300"}, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The last case's window goes first, so that it no longer holds the account set that is
        // opened and changed below.
        m_dialog.reset();
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            // The document the last login made from them goes too.
            db.execDML(u"delete from UserResourceNew where UserName=?", CString(u"2"));
            for (const char16_t* right : row.rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            // Every case writes this product anew; a copy left over would break the check for a
            // single row.
            db.execDML(u"delete from Products where ProductName=?", CString(u"权限货"));
            db.close();
            web.close();
        }
        ASSERT_TRUE(LogIn(kClerkIndex));
        m_dialog->resize(1000, 600);
        m_dialog->show();
        m_dialog->m_bProdCode = FALSE;
        // The numbers are stock, retail, purchase and wholesale price, which is not the order of
        // the cells: 4.25 belongs in cell 3, 5 in cell 4 and 6.5 in cell 5.
        Product(u"权限货", u"QX1", u"QXH", 8, 6.5, 4.25, 5);
        CTipRecorder tips;
        CPriceQueryDlg* page = Search(QStringLiteral("权限货"));
        ASSERT_NE(nullptr, page);
        ASSERT_EQ(1u, page->Rows().size());
        const std::vector<CString> cells = page->CellTexts(0);
        ASSERT_EQ(6u, cells.size());
        EXPECT_EQ(CString(row.seesInPrice ? u"4.25" : u"***"), cells[3]);
        EXPECT_EQ(CString(u"5.00"), cells[4]);
        EXPECT_EQ(CString(u"6.50"), cells[5]);
        // The hint comes 100 ms after the search, only to those who may edit: a wait that
        // ends without one is the answer for the others.
        static_cast<void>(QTest::qWaitFor([&] { return !tips.Tips().empty(); }, 1000));
        bool hinted = false;
        for (const TipRequest& tip : tips.Tips()) {
            hinted = hinted || tip.text.Find(u"双击可修改") >= 0;
        }
        EXPECT_EQ(row.mayEdit, hinted);
        tips.Clear();
        CProdQuickEditDlg* editor = OpenEditor(page, 0);
        EXPECT_EQ(row.mayEdit, editor != nullptr);
        bool refused = false;
        for (const TipRequest& tip : tips.Tips()) {
            refused = refused || tip.text == CString(u"您没有货品资料的修改权限！");
        }
        EXPECT_EQ(!row.mayEdit, refused);
        if (editor != nullptr) {
            // One of the two edits stands in for the purchase price. isVisibleTo asks about the
            // edit itself, even if the editor is not on the screen.
            EXPECT_EQ(row.seesInPrice, editor->m_editInPrice->isVisibleTo(editor));
            EXPECT_EQ(!row.seesInPrice, editor->m_editNoInPrice->isVisibleTo(editor));
        }
    }
}

// The setting has to be stored before the search that would start the hint. Waiting 300 ms, three
// times the hint's delay, tells a hint that was dropped from one that is merely late.
TEST_F(PriceQueryPageTest, HintSwitchedOffStaysAway) {
    ASSERT_TRUE(LogInOwner());
    Products(3);
    WritePrivateProfileString(u"SHOWTOOLTIP", u"首页双击修改", u"0", u"\\AWMain.ini");
    CTipRecorder tips;
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    ASSERT_NE(nullptr, page);
    QTest::qWait(300);
    EXPECT_TRUE(tips.Tips().empty());
}

// The flag changes between two searches for the same product, and header, cells and editor all
// have to follow it. With codes on, one column is added in front and the others keep their order.
TEST_F(PriceQueryPageTest, CodeColumnOnlyWithProductCodes) {
    ASSERT_TRUE(LogInOwner());
    Product(u"代码列货", u"DML-01", u"DMLH");
    struct Case {
        BOOL prodCode;
        std::vector<CString> captions;
        CString first;
    };
    const Case cases[] = {
        {FALSE, {u"品名规格", u"库存", u"", u"进货价", u"批发价", u"零售价"}, u"代码列货"},
        {TRUE,
         {u"货品代码", u"品名规格", u"库存", u"", u"进货价", u"批发价", u"零售价"},
         u"DML-01"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.prodCode);
        m_dialog->m_bProdCode = row.prodCode;
        CPriceQueryDlg* page = Search(QStringLiteral("代码列货"));
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(row.captions, page->HeaderCaptions());
        ASSERT_FALSE(page->CellTexts(0).empty());
        EXPECT_EQ(row.first, page->CellTexts(0)[0]);
        CProdQuickEditDlg* editor = OpenEditor(page, 0);
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(row.prodCode != FALSE, editor->m_editCode->isVisibleTo(editor));
        // The name edit starts where the code edit would end.
        EXPECT_EQ(row.prodCode ? 104 : 2, editor->m_editName->x());
    }
}

// The keyword is the piece between the two tildes. The checks on the later cells show that no part
// of the name slipped into them and that stock, unit and price kept their columns.
TEST_F(PriceQueryPageTest, ANameWithTildesShowsWholeInItsColumn) {
    ASSERT_TRUE(LogInOwner());
    m_dialog->m_bProdCode = FALSE;
    const int id = Product(u"甲~乙~丙", u"T1", u"JYB", 12.5, 7, 3, 4);
    CPriceQueryDlg* page = Search(QStringLiteral("乙"));
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1u, page->Rows().size());
    const std::vector<CString> cells = page->CellTexts(0);
    ASSERT_EQ(6u, cells.size());
    EXPECT_EQ(CString(u"甲~乙~丙"), cells[0]);
    EXPECT_EQ(CString(u"12.50"), cells[1]);
    EXPECT_EQ(CString(u"个"), cells[2]);
    EXPECT_EQ(CString(u"7.00"), cells[5]);
    EXPECT_EQ(id, page->Rows()[0].ProductId());
    // The editor takes the whole name, too.
    CProdQuickEditDlg* editor = OpenEditor(page, 0);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(QStringLiteral("甲~乙~丙"), editor->m_editName->text());
    EXPECT_EQ(QStringLiteral("12.50"), editor->m_editStock->text());
}

// Names that begin with KL come first, the shorter one leading. Then follows 大KL with the keyword
// inside its name, then 芬达, whose search code KLFD begins with it, and last 雪碧, whose code XBKL
// only ends with it.
TEST_F(PriceQueryPageTest, BestMatchesFirst) {
    ASSERT_TRUE(LogInOwner());
    Product(u"雪碧", u"", u"XBKL");
    Product(u"大KL", u"", u"DKL");
    Product(u"芬达", u"", u"KLFD");
    Product(u"KL饮料长名", u"", u"ZZZ");
    Product(u"KL饮", u"", u"ZZY");
    CPriceQueryDlg* page = Search(QStringLiteral("KL"));
    ASSERT_NE(nullptr, page);
    const std::vector<CString> ordered = {u"KL饮", u"KL饮料长名", u"大KL", u"芬达", u"雪碧"};
    EXPECT_EQ(ordered, Names(page));
    // Without a keyword the rows stay in search-code order.
    page = Search(QString());
    const std::vector<CString> bySearchCode = {u"大KL", u"芬达", u"雪碧", u"KL饮", u"KL饮料长名"};
    EXPECT_EQ(bySearchCode, Names(page));
    EXPECT_EQ(QStringLiteral("共搜到 5 条结果， 页数 1 / 1"), page->SummaryText());
}

// The first and third line quote the typed text. With 12 characters it is shown whole; with 13 it
// is cut to the first ten and three dots.
TEST_F(PriceQueryPageTest, NoMatchShowsTheThreeLines) {
    ASSERT_TRUE(LogInOwner());
    Products(2);
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("没有的东西"), QStringLiteral("没有的东西")},
        {QStringLiteral("一二三四五六七八九十壹贰"), QStringLiteral("一二三四五六七八九十壹贰")},
        {QStringLiteral("一二三四五六七八九十壹贰叁"), QStringLiteral("一二三四五六七八九十...")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        CPriceQueryDlg* page = Search(row.text);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(page->Rows().empty());
        EXPECT_TRUE(page->m_staticNotFound1->isVisible());
        EXPECT_TRUE(page->m_staticNotFound2->isVisible());
        EXPECT_TRUE(page->m_staticNotFound3->isVisible());
        EXPECT_TRUE(page->m_btnInfo->isVisible());
        EXPECT_EQ(QStringLiteral("很抱歉，没有查到“%1”的价格").arg(row.shown),
                  page->m_staticNotFound1->text());
        EXPECT_EQ(QStringLiteral("建议：1、请检查您录入的货品名称是否正确；"),
                  page->m_staticNotFound2->text());
        EXPECT_EQ(QStringLiteral("　　　2、请先把 “%1” 添加到货品资料。").arg(row.shown),
                  page->m_staticNotFound3->text());
        EXPECT_FALSE(page->m_btnNext->isVisible());
        EXPECT_FALSE(page->m_btnPages[0]->isVisible());
    }
    // A search that finds again hides the block.
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    EXPECT_EQ(2u, page->Rows().size());
    EXPECT_FALSE(page->m_staticNotFound1->isVisible());
    EXPECT_TRUE(page->m_btnPages[0]->isVisible());
}

// The products come in pairs: one to be found and one that only a pattern or a lost character
// would bring up, such as 500克装 for 50%. Two typed characters meet another form in the stored
// name: % finds the full-width ％, and the quote finds the asterisk.
TEST_F(PriceQueryPageTest, SearchTextsAreMatchedLiterally) {
    ASSERT_TRUE(LogInOwner());
    const QString longName = QString(200, QChar(u'长'));
    Product(CStringOf(longName + QStringLiteral("尾")), u"", u"C");
    // One character shorter than the keyword: it would turn up if the text were cut to 199
    // characters on its way to the query.
    Product(CStringOf(QString(199, QChar(u'长'))), u"", u"D");
    Product(u"五折50％特价", u"", u"WZTJ");
    Product(u"500克装", u"", u"WBKZ");
    Product(u"A_B", u"", u"AB");
    Product(u"AxB", u"", u"AXB");
    Product(u"王*s", u"", u"WS");
    Product(u"王小s", u"", u"WXS");
    Product(u"反\\斜", u"", u"FX");
    Product(u"反斜", u"", u"FXX");
    struct Case {
        QString text;
        std::vector<CString> names;
    };
    const Case cases[] = {
        {longName, {CStringOf(longName + QStringLiteral("尾"))}},
        {QStringLiteral("50%"), {u"五折50％特价"}},
        {QStringLiteral("A_B"), {u"A_B"}},
        {QStringLiteral("王's"), {u"王*s"}},
        {QStringLiteral("反\\"), {u"反\\斜"}},
        {QStringLiteral("%"), {u"五折50％特价"}},
        {QStringLiteral("_"), {u"A_B"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        // A failing query is reported in a message box, so an empty list shows that no quote or
        // backslash broke the statement.
        CScriptedMsgBox box;
        CPriceQueryDlg* page = Search(row.text);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(box.Calls().empty());
        EXPECT_EQ(row.names, Names(page));
    }
}

// Renaming the table makes the query fail but keeps the rows for the second half. The page has to
// report the error once, show no old rows and work again after the table is back.
TEST_F(PriceQueryPageTest, AFailingQueryIsShownAndThePageGoesOn) {
    ASSERT_TRUE(LogInOwner());
    Products(3);
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(3u, page->Rows().size());
    Db().execDML(u"alter table Products rename to ProductsAway");
    {
        CScriptedMsgBox box;
        page = Search(QStringLiteral("货品"));
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ(CString(u"价格查询"), box.Calls()[0].caption);
        EXPECT_GE(box.Calls()[0].text.Find(u"Products"), 0) << box.Calls()[0].text.ToUtf8();
        EXPECT_TRUE(page->Rows().empty());
        // An error is no "not found".
        EXPECT_FALSE(page->m_staticNotFound1->isVisible());
        EXPECT_FALSE(page->m_btnPages[0]->isVisible());
    }
    Db().execDML(u"alter table ProductsAway rename to Products");
    CScriptedMsgBox none;
    page = Search(QStringLiteral("货品"));
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(3u, page->Rows().size());
    ClickSlot(page, 1);
    EXPECT_EQ(1, page->SelectedRow());
    EXPECT_TRUE(page->m_btnModify->isVisible());
}

// An editor goes when another row is clicked or a menu of the main window opens. Slots count from
// 0 and go on below the last row, so with four products slot 6 is empty.
TEST_F(PriceQueryPageTest, SelectedRowIsPaintedAndAClickInThePageClosesTheEditor) {
    ASSERT_TRUE(LogInOwner());
    Products(4);
    CPriceQueryDlg* page = Search(QStringLiteral("货品"));
    ASSERT_NE(nullptr, page);
    ClickSlot(page, 2);
    EXPECT_EQ(2, page->SelectedRow());
    const QImage shot = page->grab().toImage();
    // The colour is compared exactly, so the sampled point, 300 pixels left of the middle, must
    // hit plain background and no text.
    EXPECT_EQ(QColor(0xB0, 0xCE, 0xEB), shot.pixelColor(page->SlotRect(2).center().x() - 300,
                                                        page->SlotRect(2).center().y()));
    // The 修改 button sits at the right end of the row and opens the editor over it.
    EXPECT_EQ(page->SlotRect(2).top(), page->m_btnModify->y());
    EXPECT_EQ(page->width() - 55, page->m_btnModify->x());
    QTest::mouseClick(page->m_btnModify, Qt::LeftButton);
    ASSERT_NE(nullptr, page->Editor());
    EXPECT_EQ(page->SlotRect(2).top(), page->Editor()->y());
    EXPECT_EQ(QStringLiteral("货品003"), page->Editor()->m_editName->text());
    QPointer<CProdQuickEditDlg> editor = page->Editor();
    ClickSlot(page, 0);
    // Runs the deferred delete, without which the QPointer could still point to an editor about to
    // go.
    Settle();
    EXPECT_TRUE(editor.isNull());
    // A click on an empty slot selects it but offers nothing to modify.
    ClickSlot(page, 6);
    EXPECT_EQ(6, page->SelectedRow());
    EXPECT_FALSE(page->m_btnModify->isVisible());
    QTest::mouseDClick(page, Qt::LeftButton, {}, page->SlotRect(6).center());
    EXPECT_EQ(nullptr, page->Editor());
    // The main window's menus close the editor too.
    ASSERT_NE(nullptr, OpenEditor(page, 1));
    editor = page->Editor();
    // Answers the menu at once with no choice, so the click returns without waiting for a user.
    m_dialog->SetMenuRunner([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
    QTest::mouseClick(m_dialog->m_btnBusinessMenu, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(editor.isNull());
}

} // namespace
