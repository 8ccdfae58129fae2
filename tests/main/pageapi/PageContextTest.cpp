// The page context over a real account set: the permission checks for every kind of
// user and list, the default document after login, and the number formats.

#include "PageContext.h"
#include "AccountSetDB.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks what a page context allows, remembers and formats for a logged-in user. A test sets the
// user directly on the context, usually stores a rights document under that user's ID, and then
// asks the context for single codes or lists of codes. Refusal messages go to a callback that
// collects them in a vector, so a test can also prove that none appeared. LogIn has to come before
// StoreDocument, because the document is filed under the current user.
class PageContextTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // This local object opens the databases that belong to the context, and the tests go on
        // using them after it is gone.
        CAccountSetDB accountSet(m_ctx.m_db, m_ctx.m_dbWeb, CString(m_folder.str()));
        CString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against
        // databases that did not open.
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        m_ctx.SetRightPrompt([this](const CString& caption, const CString& text) {
            m_prompts.push_back((caption + u"|" + text).ToUtf8());
        });
    }

    void LogIn(const char16_t* userID, bool admin) {
        m_ctx.m_strUserID = userID;
        m_ctx.m_bIsAdmin = admin ? 1 : 0;
    }

    void StoreDocument(const std::u16string& body) {
        const CString document(u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> \r\n<item>\r\n" +
                               body + u"\r\n</item>\r\n");
        // An ASSERT in a helper returns from the helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(1, m_ctx.m_sysBll.InsertXmlToDataBase(m_ctx.m_db, document, m_ctx.m_strUserID));
    }

    CPageContext m_ctx;
    std::vector<std::string> m_prompts;
};

// Covers each outcome: 0300 and 0301 are granted, 0200 and 0302 are present but refused, and codes
// such as 0602 are missing altogether. The uneven tabs and spaces are part of the input that must
// be understood.
const std::u16string kSalesOnly = u"  <报价\t\tvalue=\"0\" id=\"0200\" />\r\n"
                                  u"  <销售单\t\tvalue=\"1\" id=\"0300\" >\r\n"
                                  u"\t\t<新增    value=\"1\" id=\"0301\" />\r\n"
                                  u"\t\t<删除    value=\"0\" id=\"0302\" />\r\n"
                                  u"  </销售单>";

} // namespace

TEST_F(PageContextTest, ChecksByKindOfUserAndList) {
    struct Row {
        const char* name;
        bool admin;
        bool document;
        const char16_t* call; // "1" CheckRight, "any", "all"
        const char16_t* codes;
        bool answer;
    };
    // Codes in a list are separated by bars. A trailing bar leaves an empty piece, and the empty
    // code passes when asked alone, so "0602|" would be granted if that piece counted. Only a list
    // that is empty as a whole passes.
    const std::vector<Row> rows = {
        {"administrator passes a code no document holds", true, false, u"1", u"9999", true},
        {"administrator passes a list", true, false, u"all", u"0602|0301", true},
        {"the empty code passes for everyone", false, false, u"1", u"", true},
        {"no document refuses every code", false, false, u"1", u"0301", false},
        {"granted action", false, true, u"1", u"0301", true},
        {"refused action", false, true, u"1", u"0302", false},
        {"refused function", false, true, u"1", u"0200", false},
        {"a code no element carries", false, true, u"1", u"0602", false},
        {"any: passes through its other code", false, true, u"any", u"0602|0301", true},
        {"any: none granted", false, true, u"any", u"0602|0302|0702", false},
        {"any: a trailing bar grants nothing by itself", false, true, u"any", u"0602|", false},
        {"any: the empty list passes", false, true, u"any", u"", true},
        {"all: every code granted", false, true, u"all", u"0300|0301|", true},
        {"all: one refused", false, true, u"all", u"0301|0302", false},
        {"all: the empty list passes", false, true, u"all", u"", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Users 5 and 6 differ only in having a document. Keeping them apart means that the row
        // without one stays valid whatever order the rows run in.
        LogIn(row.admin ? u"1" : (row.document ? u"5" : u"6"), row.admin);
        // The rows share one account set, so the document is stored by the first row that needs it
        // and reused by the others.
        if (row.document && m_ctx.m_sysBll.GetXmlFromDataBase(m_ctx.m_db, u"5").IsEmpty()) {
            StoreDocument(kSalesOnly);
        }
        const CString call(row.call);
        bool answer = false;
        // Text other than "1" or "any" ends in the check of all codes, so a mistyped call name in
        // a row would not be reported.
        if (call == u"1") {
            answer = m_ctx.CheckRight(row.codes);
        } else if (call == u"any") {
            answer = m_ctx.CheckAnyRight(row.codes);
        } else {
            answer = m_ctx.CheckAllRights(row.codes);
        }
        EXPECT_EQ(row.answer, answer);
    }
    // Refusals were among the rows, yet these three checks stay silent. Only the variant with a
    // prompt reports to the user.
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(PageContextTest, PromptTellsARefusalOnly) {
    LogIn(u"5", false);
    StoreDocument(kSalesOnly);
    EXPECT_TRUE(m_ctx.CheckRightWithPrompt(u"0301"));
    EXPECT_TRUE(m_ctx.CheckRightWithPrompt(u""));
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_FALSE(m_ctx.CheckRightWithPrompt(u"0302"));
    ASSERT_EQ(1u, m_prompts.size());
    // The callback in SetUp joins caption and text with a bar, so this one string checks both.
    EXPECT_EQ("提示信息|您没有相应的权限！", m_prompts[0]);
}

TEST_F(PageContextTest, ChangesTakeEffectAtTheNextCheck) {
    LogIn(u"5", false);
    StoreDocument(kSalesOnly);
    EXPECT_FALSE(m_ctx.CheckRight(u"0302"));
    // Storing again for the same user replaces the earlier document. The next check sees it
    // without a new login or reload, so a copy of the rights kept from the first check would break
    // this.
    StoreDocument(u"  <销售单\t\tvalue=\"1\" id=\"0300\" >\r\n"
                  u"\t\t<删除    value=\"1\" id=\"0302\" />\r\n  </销售单>");
    EXPECT_TRUE(m_ctx.CheckRight(u"0302"));
}

TEST_F(PageContextTest, InitRightXmlStoresTheDefaultOnceAndKeepsAStoredOne) {
    LogIn(u"2", false); // the seeded clerk, with older grants
    m_ctx.InitRightXml();
    const CString stored = m_ctx.m_sysBll.GetXmlFromDataBase(m_ctx.m_db, u"2");
    // Find returns a position, so 0 means that the stored text begins with this header.
    EXPECT_EQ(0, stored.Find(u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> \r\n<item>"));
    EXPECT_TRUE(m_ctx.CheckRight(u"0301"));
    EXPECT_TRUE(m_ctx.CheckRight(u"1201"));
    EXPECT_FALSE(m_ctx.CheckRight(u"0401"));
    EXPECT_FALSE(m_ctx.CheckRight(u"0100"));

    StoreDocument(kSalesOnly);
    // The second call finds a document and must leave it alone. Code 1201 is the telling one: the
    // default grants it and the sales document lacks it, so a refusal proves that the default was
    // not written back.
    m_ctx.InitRightXml();
    EXPECT_NE(stored.ToUtf8(), m_ctx.m_sysBll.GetXmlFromDataBase(m_ctx.m_db, u"2").ToUtf8());
    EXPECT_FALSE(m_ctx.CheckRight(u"1201"));
}

TEST_F(PageContextTest, NumberFormatsFollowTheDecimalSettings) {
    struct Row {
        int decimals;
        const char* format;
    };
    // The zero before the digit belongs to the precision, so "%.02f" still means two decimals and
    // prints 3.14159 as 3.14.
    for (const Row& row : std::vector<Row>{{0, "%.00f"}, {2, "%.02f"}, {4, "%.04f"}}) {
        SCOPED_TRACE(row.decimals);
        EXPECT_EQ(row.format, CPageContext::MakeNumberFormat(row.decimals).ToUtf8());
    }

    m_ctx.LoadSysSetting();
    EXPECT_EQ(2, m_ctx.m_nPriceDecimal);
    EXPECT_EQ("%.02f", m_ctx.m_strPriceFmt.ToUtf8());
    EXPECT_EQ("%.02f", m_ctx.m_strMoneyFmt.ToUtf8());
    EXPECT_EQ("%.02f", m_ctx.m_strCountFmt.ToUtf8());

    CSysBLL& sysBll = m_ctx.m_sysBll;
    // Three different inputs show that each setting reaches its own format. The empty money
    // setting gives two decimals, not zero, while a real "0" is respected for counts. The
    // context's fields change only when LoadSysSetting runs again.
    sysBll.UpdateSysSetting(m_ctx.m_db, u"PriceDecimalDot", u"3");
    sysBll.UpdateSysSetting(m_ctx.m_db, u"MoneyDecimalDot", u"");
    sysBll.UpdateSysSetting(m_ctx.m_db, u"CountDecimalDot", u"0");
    sysBll.UpdateSysSetting(m_ctx.m_db, u"AccountMode", u"1");
    sysBll.UpdateSysSetting(m_ctx.m_db, u"IsStockWarning", u"1");
    sysBll.UpdateSysSetting(m_ctx.m_db, u"IsCheckPrice", u"0");
    m_ctx.LoadSysSetting();
    EXPECT_EQ(3, m_ctx.m_nPriceDecimal);
    EXPECT_EQ("%.03f", m_ctx.m_strPriceFmt.ToUtf8());
    EXPECT_EQ(2, m_ctx.m_nMoneyDecimal);
    EXPECT_EQ("%.00f", m_ctx.m_strCountFmt.ToUtf8());
    EXPECT_EQ(1, m_ctx.m_nAccountMode);
    EXPECT_TRUE(m_ctx.m_bStockWarning);
    EXPECT_FALSE(m_ctx.m_bCheckPrice);

    // Any other accounting mode text falls back to 0 without an older edition.
    sysBll.UpdateSysSetting(m_ctx.m_db, u"AccountMode", u"7");
    m_ctx.LoadSysSetting();
    // The mode was 1 before this load, so 0 shows that an unknown text resets the field rather
    // than leaving the previous value in place.
    EXPECT_EQ(0, m_ctx.m_nAccountMode);
}

TEST_F(PageContextTest, BusyFlagIsSharedWithOtherThreads) {
    // Lock-free on every object of this type, so a thread that reads or sets the flag never waits
    // for a hidden lock.
    EXPECT_TRUE(m_ctx.m_bBusy.is_always_lock_free);
    EXPECT_FALSE(m_ctx.m_bBusy.load());
}
