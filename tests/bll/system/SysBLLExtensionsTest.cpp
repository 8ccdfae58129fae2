// The extension-function catalogue, search history, moods, head pictures, SMS signature and
// cloud-storage account.

#include "ShopFixture.h"

#include "SysBLL.h"

#include "MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A catalogue entry in the order the main window builds it.
CStringArray FuncRecord(const CString& code, const CString& name, const CString& isNormal,
                        const CString& isApply, const CString& isUse, const CString& orderNo,
                        const CString& funcId = u"900") {
    // The position gives a field its meaning, so the order and the count of 28 must hold. Counting
    // from 0, isNormal is at 11, isApply at 13, isUse at 14, orderNo at 15 and funcId last at 27.
    const std::vector<CString> fields = {
        code,       name,     u"3", u"说明" + name, u"s.bmp", u"b.bmp",   u"5", u"",   u"", u"",
        u"",        isNormal, u"1", isApply,        isUse,    orderNo,    u"0", u"",   u"", u"",
        u"2.0.0.0", u"",      u"1", u"2",           u"9",     u"2.0.0.0", u"",  funcId};
    CStringArray record;
    for (const CString& field : fields) {
        record.Add(field);
    }
    return record;
}

// Message boxes are caught by a hook for the length of each test, so an error text is collected in
// m_messages and no dialog waits for a click.
class SysBLLExtensionsTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The hook holds a pointer to this object, so it must not outlive the test. The hook it
        // replaces is kept, and TearDown puts that one back.
        m_previousHook = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook(m_previousHook); }

    // Succeeds with 1 both for a new code and for one that is already stored. A failed assertion
    // ends only this helper, not the test that called it.
    void AddFunc(CStringArray record) { ASSERT_EQ(m_sys.UpdateFunc(m_db, record), 1); }
    std::vector<CString> Codes(CppSQLite3Query query) { return Column(query, u"FuncCode"); }

    CSysBLL m_sys;
    MessageBoxHook m_previousHook;
    std::vector<CString> m_messages;
};

TEST_F(SysBLLExtensionsTest, UpdateFuncKeepsTheUsersChoices) {
    AddFunc(FuncRecord(u"X9", u"新功能", u"1", u"1", u"0", u"5", u"901"));
    EXPECT_EQ(Int(u"select IsApply from Func where FuncCode='X9'"), 1);
    EXPECT_EQ(Int(u"select IsUse from Func where FuncCode='X9'"), 0);
    EXPECT_EQ(Text(u"select FuncId from Func where FuncCode='X9'"), u"901");

    // The refresh changes the catalogue's fields, never IsApply and IsUse.
    AddFunc(FuncRecord(u"X9", u"新功能'二", u"2", u"0", u"1", u"6", u"902"));
    // The code identifies the function, so the second record updates the row. It carried IsApply 0
    // and IsUse 1, the reverse of what is stored, so a refresh that overwrote them would show up
    // in the next two checks.
    EXPECT_EQ(Int(u"select count(*) from Func where FuncCode='X9'"), 1);
    EXPECT_EQ(Int(u"select IsApply from Func where FuncCode='X9'"), 1);
    EXPECT_EQ(Int(u"select IsUse from Func where FuncCode='X9'"), 0);
    EXPECT_EQ(Text(u"select FuncName from Func where FuncCode='X9'"), u"新功能'二");
    // Desc is an SQL keyword and has to be quoted as a column name.
    EXPECT_EQ(Text(u"select \"Desc\" from Func where FuncCode='X9'"), u"说明新功能'二");
    EXPECT_EQ(Text(u"select FuncId from Func where FuncCode='X9'"), u"902");
    EXPECT_EQ(Int(u"select IsNormal from Func where FuncCode='X9'"), 2);
    EXPECT_EQ(Int(u"select OrderNo from Func where FuncCode='X9'"), 6);
    EXPECT_EQ(Int(u"select TotalComments from Func where FuncCode='X9'"), 2);
}

TEST_F(SysBLLExtensionsTest, UpdateFuncFailures) {
    CStringArray shortRecord = FuncRecord(u"X8", u"短", u"1", u"1", u"1", u"1");
    // Cuts off the last of the 28 fields. A record that is one short is refused as a whole, and no
    // row appears.
    shortRecord.SetSize(27);
    EXPECT_EQ(m_sys.UpdateFunc(m_db, shortRecord), 0);
    EXPECT_EQ(Int(u"select count(*) from Func where FuncCode='X8'"), 0);

    m_db.execDML(u"drop table Func");
    CStringArray record = FuncRecord(u"X8", u"表没了", u"1", u"1", u"1", u"1");
    // A database error gives the same 0 as a short record.
    EXPECT_EQ(m_sys.UpdateFunc(m_db, record), 0);
}

TEST_F(SysBLLExtensionsTest, UpdateAppFlags) {
    // A code without a row is reported as -1, so an update that touches nothing doesn't pass for a
    // success.
    EXPECT_EQ(m_sys.UpdateAppUse(m_db, u"NONE", 1), -1);
    EXPECT_EQ(m_sys.UpdateAppApply(m_db, u"NONE", 1), -1);
    EXPECT_EQ(m_sys.UpdateAppUse(m_db, u"F3020", 0), 1);
    EXPECT_EQ(m_sys.UpdateAppApply(m_db, u"F3100", 0), 1);
    EXPECT_EQ(Int(u"select IsUse from Func where FuncCode='F3020'"), 0);
    // The two flags are independent: taking F3020 out of use leaves it applied, and the reverse
    // holds for F3100.
    EXPECT_EQ(Int(u"select IsApply from Func where FuncCode='F3020'"), 1);
    EXPECT_EQ(Int(u"select IsApply from Func where FuncCode='F3100'"), 0);
    EXPECT_EQ(Int(u"select IsUse from Func where FuncCode='F3100'"), 1);

    m_db.execDML(u"drop table Func");
    EXPECT_EQ(m_sys.UpdateAppUse(m_db, u"F3020", 1), -1);
    EXPECT_EQ(m_sys.UpdateAppApply(m_db, u"F3020", 1), -1);
}

TEST_F(SysBLLExtensionsTest, FunctionLists) {
    // Beside the seven seeded functions (normal, applied, in use):
    AddFunc(FuncRecord(u"X1", u"未添加", u"1", u"0", u"0", u"1"));
    // Not normal but applied and in use, so its IsNormal value alone must keep it out of every
    // list.
    AddFunc(FuncRecord(u"X2", u"不正常", u"0", u"1", u"1", u"2"));
    AddFunc(FuncRecord(u"X3", u"未使用", u"1", u"1", u"0", u"3"));
    // The order counts, because the lists are compared element by element.
    const std::vector<CString> seeded = {u"F3050", u"F3060", u"F3010", u"F3020",
                                         u"F3100", u"F3180", u"F3120"};
    // Works on copies and puts the second list after the first. X1 and X3, with order numbers 1
    // and 3, are expected ahead of the seeded functions.
    auto with = [&](std::vector<CString> first, std::vector<CString> last) {
        first.insert(first.end(), last.begin(), last.end());
        return first;
    };
    struct Case {
        const char* name;
        bool catalogue;
        CString kind;
        CString search;
        std::vector<CString> codes;
    };
    // With the catalogue flag set, kind 1 lists all normal functions, and kinds 3 and 4 only the
    // applied ones. Without it, a function must also be in use, which drops X3. A search for "未"
    // finds X1 and X3, and kind 3 narrows that to X3.
    const std::vector<Case> cases = {
        {"centre, all normal", true, u"1", u"", with({u"X1", u"X3"}, seeded)},
        {"centre, applied (3)", true, u"3", u"", with({u"X3"}, seeded)},
        {"centre, applied (4)", true, u"4", u"", with({u"X3"}, seeded)},
        {"function bar", false, u"", u"", seeded},
        {"search in the name", true, u"1", u"快递", {u"F3020"}},
        {"search in the description", true, u"1", u"云存储", {u"F3180"}},
        {"search, not applied", true, u"1", u"未", {u"X1", u"X3"}},
        {"search, applied only", true, u"3", u"未", {u"X3"}},
        {"search with a quote", true, u"1", u"'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codes(m_sys.GetFuncList(m_db, c.kind, c.search, c.catalogue)), c.codes);
    }
}

TEST_F(SysBLLExtensionsTest, FunctionsByNameAndCode) {
    EXPECT_EQ(Codes(m_sys.GetFuncByName(m_db, u"查快递")), std::vector<CString>{u"F3020"});
    EXPECT_EQ(Column(m_sys.GetFuncByCode(m_db, u"F3010"), u"FuncName"),
              std::vector<CString>{u"备忘录"});
    // The quotes belong to the code looked for. Joined into the SQL text, the condition would be
    // true for every row; taken as a value, it matches none.
    EXPECT_EQ(Rows(m_sys.GetFuncByCode(m_db, u"x' or '1'='1")), 0);
}

TEST_F(SysBLLExtensionsTest, SearchHistory) {
    // Twelve keywords holding "货", with hits 1..12, and one without it.
    for (int i = 1; i <= 12; ++i) {
        CString keyword;
        keyword.Format(u"货品%02d", i);
        // Saving keyword i a total of i times makes the hits equal to its number, so the expected
        // order can be read from the keyword.
        for (int hit = 0; hit < i; ++hit) {
            EXPECT_EQ(m_sys.SaveSearchHistory(m_db, keyword), 0);
        }
    }
    EXPECT_EQ(m_sys.SaveSearchHistory(m_db, u"其他"), 0);
    EXPECT_EQ(m_sys.SaveSearchHistory(m_db, u""), 0);
    // A repeated keyword raises its hits and adds no row, and the empty one isn't stored: 12 + 1 =
    // 13.
    EXPECT_EQ(Int(u"select count(*) from SearchHistory"), 13);
    EXPECT_EQ(Int(u"select Hits from SearchHistory where Keyword='货品12'"), 12);

    int total = -1;
    std::vector<CString> top = Column(m_sys.GetTop10SearchHistory(m_db, u"货", total), u"Keyword");
    // The total counts all matches, while the list stops at ten. With the most hits first it runs
    // from 12 down to 3.
    EXPECT_EQ(total, 12);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front(), u"货品12");
    EXPECT_EQ(top.back(), u"货品03");

    // An empty search text matches every keyword, including the one without "货".
    EXPECT_EQ(Rows(m_sys.GetTop10SearchHistory(m_db, u"", total)), 10);
    EXPECT_EQ(total, 13);
    EXPECT_EQ(Rows(m_sys.GetTop10SearchHistory(m_db, u"无", total)), 0);
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SysBLLExtensionsTest, SearchHistoryErrorsGoToTheMessageBox) {
    m_db.execDML(u"drop table SearchHistory");
    // The result is 0 on success as well, so the message is the only sign of the failure.
    EXPECT_EQ(m_sys.SaveSearchHistory(m_db, u"货"), 0);
    int total = 0;
    EXPECT_EQ(Rows(m_sys.GetTop10SearchHistory(m_db, u"货", total)), 0);
    ASSERT_EQ(m_messages.size(), 2u);
    for (const CString& message : m_messages) {
        // SQLite names the missing table in its error, which shows that the database's own text
        // reaches the user.
        EXPECT_GE(message.Find(u"SearchHistory"), 0) << message.ToUtf8();
    }
}

TEST_F(SysBLLExtensionsTest, UserEmotion) {
    // This is the prompt shown to a user who has not set a mood yet; an unknown user gets an empty
    // text instead.
    EXPECT_EQ(m_sys.GetUserEmotion(m_db, u"老板"), u"点击设置心情");
    EXPECT_EQ(m_sys.GetUserEmotion(m_db, u"无此人"), u"");
    m_sys.SaveUserEmotion(m_db, u"老板", u"今天不错'");
    EXPECT_EQ(m_sys.GetUserEmotion(m_db, u"老板"), u"今天不错'");
    // Saving the prompt itself is ignored. Otherwise an untouched input field would wipe out the
    // stored mood.
    m_sys.SaveUserEmotion(m_db, u"老板", u"点击设置心情");
    EXPECT_EQ(m_sys.GetUserEmotion(m_db, u"老板"), u"今天不错'");
    EXPECT_EQ(m_sys.GetUserEmotion(m_db, u"营业员"), u"点击设置心情");
}

TEST_F(SysBLLExtensionsTest, HeadPictureFollowsTheProgramFolder) {
    const CString folder(GetProgramFolder());
    m_sys.SaveHeadPic(m_db, u"老板", folder + u"skin\\head\\1.bmp");
    // The program folder is cut off before storing and put back on reading, so the picture is
    // still found after the program moves.
    EXPECT_EQ(Text(u"select HeadPic from User where UserName='老板'"), u"skin\\head\\1.bmp");
    EXPECT_EQ(m_sys.GetHeadPic(m_db, u"老板"), folder + u"skin\\head\\1.bmp");

    // An empty path changes nothing.
    m_sys.SaveHeadPic(m_db, u"老板", u"");
    EXPECT_EQ(Text(u"select HeadPic from User where UserName='老板'"), u"skin\\head\\1.bmp");

    struct Case {
        const char* name;
        CString stored;
        CString shown;
    };
    // For a foreign absolute path, the part from "skin" onwards is kept and put under the current
    // folder. With nothing stored the result is the bare folder, not an empty text.
    const std::vector<Case> cases = {
        {"old absolute path", u"C:\\Old\\skin\\head\\2.bmp", folder + u"skin\\head\\2.bmp"},
        {"relative without skin", u"pic.bmp", folder + u"pic.bmp"},
        {"nothing stored", u"", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written with SQL because SaveHeadPic shortens paths and ignores an empty one, so it
        // couldn't produce these rows.
        m_db.execDML(u"update User set HeadPic=? where UserName='营业员'", c.stored);
        EXPECT_EQ(m_sys.GetHeadPic(m_db, u"营业员"), c.shown);
    }
    EXPECT_EQ(m_sys.GetHeadPic(m_db, u"无此人"), u"");
}

TEST_F(SysBLLExtensionsTest, SignatureAndCloudAccount) {
    m_db.execDML(u"update SystemInfo set CompanyName='小店'");
    // No signature has been saved yet, so the company name stands in for it.
    EXPECT_EQ(m_sys.GetSMSSign(m_db), u"小店");
    m_sys.SaveSMSSign(m_db, u"  王记'小店 ");
    // The expected text comes from GetSafeString itself, so the check follows its cleaning rules.
    // It changes its argument in place, hence the local copy in the lambda.
    EXPECT_EQ(Text(u"select Field4 from SystemInfo"), [] {
        CString cleaned(u"  王记'小店 ");
        CSysBLL::GetSafeString(cleaned);
        return cleaned;
    }());
    EXPECT_NE(m_sys.GetSMSSign(m_db), u"小店");

    EXPECT_EQ(m_sys.GetKuaipanAccount(m_db), u"");
    // The cloud account record is stored as it is: a cleaned account would not log in.
    m_sys.SaveKuaipanAccount(m_db, u" o'neil@example.com\\sb1:x\\1\\ \\ ");
    EXPECT_EQ(m_sys.GetKuaipanAccount(m_db), u" o'neil@example.com\\sb1:x\\1\\ \\ ");

    // With the table present but empty, the reads give empty texts, the same as with no table at
    // all below.
    m_db.execDML(u"delete from SystemInfo");
    EXPECT_EQ(m_sys.GetSMSSign(m_db), u"");
    EXPECT_EQ(m_sys.GetKuaipanAccount(m_db), u"");

    m_db.execDML(u"drop table SystemInfo");
    EXPECT_EQ(m_sys.GetSMSSign(m_db), u"");
    EXPECT_EQ(m_sys.GetKuaipanAccount(m_db), u"");
    // A failed save doesn't throw and returns nothing, so the caller gets no sign of it.
    EXPECT_NO_THROW(m_sys.SaveSMSSign(m_db, u"x"));
    EXPECT_NO_THROW(m_sys.SaveKuaipanAccount(m_db, u"x"));
}

} // namespace
