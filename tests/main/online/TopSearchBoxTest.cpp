// The main window's search box typed into with real keys: the products of the quick-search
// cache that hold the typed code or name drop down under it, Up and Down take one, and
// Enter runs 查价格's price search with the box's text, the list open or not.

#include "AutoCompleteList.h"
#include "PriceQueryTestSupport.h"

namespace {

class TopSearchBoxTest : public PriceQueryTest {
protected:
    void SetUp() override {
        PriceQueryTest::SetUp();
        ASSERT_TRUE(LogInOwner());
        Product(u"苹果", u"A01", u"PG");
        Product(u"苹果干", u"A02", u"PGG");
        Product(u"葡萄", u"A03", u"PT");
        Product(u"香蕉", u"A04", u"XJ");
        ASSERT_TRUE(WaitForQuickSearchLists());
        m_dialog->ReloadProdListCache(0); // the products written after the start
        m_dialog->activateWindow();
        Box()->setFocus();
    }

    CAutoCompleteEdit* Box() { return m_dialog->m_editSearch; }
    CAutoCompleteList* List() { return Box()->List(); }

    std::vector<CString> Shown() {
        if (List() == nullptr || !List()->isVisible()) {
            return {};
        }
        return List()->Matches();
    }
};

TEST_F(TopSearchBoxTest, TypedTextDropsTheMatchingProductsAndEnterSearchesTheirPrices) {
    struct Case {
        const char* name;
        QString typed;
        std::vector<CString> shown; // the drop list after the typing
        int downs;                  // Down presses before Enter
        QString searched;           // the box's text when Enter came
        std::vector<CString> found; // the rows of 报价
    };
    const Case cases[] = {
        {"a search code",
         QStringLiteral("pg"),
         {u"苹果", u"苹果干"},
         1,
         QStringLiteral("苹果"),
         {u"苹果", u"苹果干"}},
        {"the second match",
         QStringLiteral("pg"),
         {u"苹果", u"苹果干"},
         2,
         QStringLiteral("苹果干"),
         {u"苹果干"}},
        {"a part of a name", QStringLiteral("萄"), {u"葡萄"}, 0, QStringLiteral("萄"), {u"葡萄"}},
        {"no product: no list, Enter still searches",
         QStringLiteral("zz"),
         {},
         0,
         QStringLiteral("zz"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(Box(), c.typed);
        Flush();
        EXPECT_EQ(c.shown, Shown());
        for (int i = 0; i < c.downs; ++i) {
            QTest::keyClick(Box(), Qt::Key_Down);
        }
        EXPECT_EQ(c.searched, Box()->text());
        // Taking a match leaves the list as it was (no new list for the taken name).
        if (c.downs > 0) {
            EXPECT_EQ(c.shown, List()->Matches());
        }
        QTest::keyClick(Box(), Qt::Key_Return);
        Flush();
        EXPECT_TRUE(Shown().empty()) << "Enter leaves the list open";
        CPriceQueryDlg* page = Page();
        ASSERT_NE(nullptr, page) << "Enter did not run the price search";
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(c.searched, page->SearchText());
        EXPECT_EQ(c.found, Names(page));
    }
}

TEST_F(TopSearchBoxTest, EmptyingTheBoxClosesTheList) {
    Type(Box(), QStringLiteral("p"));
    Flush();
    EXPECT_EQ((std::vector<CString>{u"苹果", u"苹果干", u"葡萄"}), Shown());
    QTest::keyClick(Box(), Qt::Key_Backspace);
    Flush();
    EXPECT_TRUE(Shown().empty());
}

} // namespace
