// CSysBLL note types, page setup and print-field queries against the seeded captions.

#include "ShopFixture.h"

#include "SysBLL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Rows are staged straight into SysPrintData, then looked up through CSysBLL by the captions that
// NoteCitation holds for each note type.
class PrintSetupTest : public ShopFixture {
protected:
    void Stage(int entryNo, const CString& name, const CString& value, const CString& billType) {
        m_db.execDML(u"insert into SysPrintData (EntryNo, KeyWordName, KeyWordValue, BillType, "
                     u"KeyWordType) values (?, ?, ?, ?, 'varchar')",
                     entryNo, name, value, billType);
    }
    // Sorted, so the expected lists don't depend on the order of the rows. The error text must
    // stay empty even when nothing is found, as an empty result is not an error.
    std::vector<CString> Values(const CString& type, const CString& caption, long entryNo,
                                int sample) {
        CString error;
        CppSQLite3Query query = m_sys.GetQueryData(m_db, type, caption, 0, entryNo, sample, error);
        EXPECT_TRUE(error.IsEmpty()) << error;
        std::vector<CString> values = Column(query, u"KeyWordValue");
        std::sort(values.begin(), values.end());
        return values;
    }

    CSysBLL m_sys;
};

TEST_F(PrintSetupTest, StagedFieldByCaptionEntryAndSource) {
    // 进货单 keeps its bill-number caption without the "@".
    m_db.execDML(u"update NoteCitation set FCitationName='单据编号' "
                 u"where FNoteType='002' and FCode='BillCode'");
    // The same field name is staged for two bill types and two entries, so a lookup that ignored
    // either would return too many values.
    Stage(1, u"BillCode", u"XS-1", u"销售单");
    Stage(2, u"BillCode", u"XS-2", u"销售单");
    Stage(1, u"BillCode", u"JH-1", u"进货单");
    Stage(1, u"CompanyName", u"客户甲", u"销售单");
    Stage(-1, u"StoreName", u"我的店", u"销售统计报告");

    struct Case {
        const char16_t* type;
        const char16_t* caption;
        long entryNo;
        int sample;
        std::vector<CString> expected;
    };
    // Entry -1 takes the rows of every entry, while 0 is an ordinary number that nothing was
    // staged under. A caption is found with or without its leading "@". With sample 1 the values
    // come from the seeded test data, and the staged rows are left out.
    const std::vector<Case> cases = {
        {u"销售单", u"单据编号", -1, 0, {u"XS-1", u"XS-2"}},
        {u"销售单", u"@单据编号", -1, 0, {u"XS-1", u"XS-2"}},
        {u"销售单", u"单据编号", 2, 0, {u"XS-2"}},
        {u"销售单", u"单据编号", 0, 0, {}},
        {u"进货单", u"单据编号", -1, 0, {u"JH-1"}},
        {u"销售单", u"客户", 1, 0, {u"客户甲"}},
        {u"销售单", u"联系人", -1, 0, {}},
        {u"没有的单据", u"单据编号", -1, 0, {}},
        {u"销售统计报告", u"店铺名称", -1, 0, {u"我的店"}},
        {u"销售统计报告", u"店铺名称", -1, 1, {u"(打印测试数据)"}},
        {u"销售单", u"单据编号", -1, 1, {u"XSD19700101001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type) + u"/" + c.caption);
        EXPECT_EQ(Values(c.type, c.caption, c.entryNo, c.sample), c.expected);
    }
}

TEST_F(PrintSetupTest, StagedFieldColumnsAndQuotedCaption) {
    Stage(1, u"DiscountAmount", u"9.5", u"销售单");
    CString error;
    CppSQLite3Query query = m_sys.GetQueryData(m_db, u"销售单", u"折后金额", 0, 1, 0, error);
    // Stops here when no row was found, because the column reads below need one.
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(CString(query.getStringField(0)), u"9.5");
    EXPECT_EQ(CString(query.getStringField(1)), u"varchar");
    // The columns are read by position: value, type, entry number and caption. The caption comes
    // back with its "@", though it was asked for without.
    EXPECT_EQ(query.getIntField(2), 1);
    EXPECT_EQ(CString(query.getStringField(3)), u"@折后金额");
    // A caption is a value, not SQL.
    EXPECT_TRUE(Values(u"销售单", u"x' or '1'='1", -1, 0).empty());
}

TEST_F(PrintSetupTest, FieldListOfNoteType) {
    struct Case {
        const char16_t* type;
        const char16_t* code;
    };
    for (const Case& c :
         std::vector<Case>{{u"销售单", u"001"}, {u"资金流水", u"012"}, {u"没有的单据", u""}}) {
        SCOPED_TRACE(c.type);
        // Can't be a real count, so the check below also shows that the call wrote it. An unknown
        // note type gives 0 and no error.
        int count = -7;
        CString error;
        CppSQLite3Query query = m_sys.AddKeyWords(m_db, c.type, count, error);
        EXPECT_TRUE(error.IsEmpty()) << error;
        const std::vector<CString> ids =
            Column(m_db.execQuery(u"select FID from NoteCitation where FNoteType=? order by FID",
                                  CString(c.code)),
                   u"FID");
        EXPECT_EQ(count, static_cast<int>(ids.size()));
        EXPECT_EQ(Column(query, u"FID"), ids);
    }
}

TEST_F(PrintSetupTest, FieldQueriesReportDatabaseErrors) {
    m_db.execDML(u"drop table NoteCitation");
    CString error;
    int count = 5;
    EXPECT_TRUE(m_sys.AddKeyWords(m_db, u"销售单", count, error).isNull());
    EXPECT_FALSE(error.IsEmpty());
    // A failed query leaves the count as it was; the null query and the error text are what report
    // the failure.
    EXPECT_EQ(count, 5);
    // Cleared because the variable is used again: the old text would let the last check pass by
    // itself.
    error.Empty();
    EXPECT_TRUE(m_sys.GetQueryData(m_db, u"销售单", u"客户", 0, -1, 0, error).isNull());
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(PrintSetupTest, NoteListAndEditedMark) {
    const int types = Int(u"select count(*) from NoteType where FInUse=1");
    EXPECT_EQ(Rows(m_sys.GetNoteInfo(m_db, 0)), types);
    // The second argument picks the notes already edited (1) or not yet edited (0). Nothing is
    // marked in the seeded data.
    EXPECT_EQ(Rows(m_sys.GetNoteInfo(m_db, 1)), 0);

    EXPECT_EQ(m_sys.UpdateNote(m_db, u"进货单", 1), 1);
    // A mark of 2 counts as edited just like 1, so two notes leave the unedited list.
    EXPECT_EQ(m_sys.UpdateNote(m_db, u"销售单", 2), 1);
    EXPECT_EQ(m_sys.UpdateNote(m_db, u"没有的单据", 1), -1);
    EXPECT_EQ(Int(u"select count(*) from NoteType where FIsEdited<>0"), 2);

    // Edited ones by FOrderNO: 销售单 1, 进货单 3.
    EXPECT_EQ(Column(m_sys.GetNoteInfo(m_db, 1), u"FNoteTypeName"),
              (std::vector<CString>{u"销售单", u"进货单"}));
    EXPECT_EQ(Rows(m_sys.GetNoteInfo(m_db, 0)), types - 2);

    m_db.execDML(u"drop table NoteType");
    EXPECT_TRUE(m_sys.GetNoteInfo(m_db, 0).isNull());
    EXPECT_EQ(m_sys.UpdateNote(m_db, u"销售单", 1), -1);
}

TEST_F(PrintSetupTest, PageSetupStoredAndRead) {
    EXPECT_FALSE(m_sys.ISPrintSetupNull(m_db, u"销售单"));
    EXPECT_FALSE(m_sys.ISPrintSetupNull(m_db, u"没有的单据"));
    // An empty setup is stored successfully but doesn't count as one: the next check still gives
    // false.
    EXPECT_EQ(m_sys.UpdatePrintSetup(m_db, u"", 5, u"销售单", 1, 2, u""), 1);
    EXPECT_FALSE(m_sys.ISPrintSetupNull(m_db, u"销售单"));

    EXPECT_EQ(m_sys.UpdatePrintSetup(m_db, u"A4;'横向'", 12, u"销售单", 15, 20, u"x=1"), 1);
    // An unknown note type updates no row and gives 0, where UpdateNote gives -1.
    EXPECT_EQ(m_sys.UpdatePrintSetup(m_db, u"A4", 12, u"没有的单据", 15, 20, u""), 0);
    // The answer is true once a setup has been stored, and false for an empty setup or an unknown
    // type.
    EXPECT_TRUE(m_sys.ISPrintSetupNull(m_db, u"销售单"));
    {
        // The enclosing braces end this query before the table is dropped below; SQLite refuses to
        // drop a table that a statement is still reading.
        CppSQLite3Query setup = m_sys.GetPrintSetup(m_db, u"销售单");
        ASSERT_FALSE(setup.eof());
        EXPECT_EQ(CString(setup.getStringField(0)), u"A4;'横向'");
        EXPECT_EQ(setup.getIntField(1), 12);
        EXPECT_EQ(setup.getIntField(2), 15);
        EXPECT_EQ(setup.getIntField(3), 20);
        EXPECT_EQ(CString(setup.getStringField(4)), u"x=1");
    }
    EXPECT_EQ(Text(u"select typeof(FPrintSetup) from NoteType where FNoteTypeName='销售单'"),
              u"text");

    // The last row of a name decides.
    m_db.execDML(u"insert into NoteType (FCode, FNoteTypeName) values ('099', '销售单')");
    // The added row has the same name and no setup, so it hides the setup stored in the earlier
    // row.
    EXPECT_FALSE(m_sys.ISPrintSetupNull(m_db, u"销售单"));

    m_db.execDML(u"drop table NoteType");
    // These three let the database exception through, unlike GetNoteInfo and UpdateNote, which
    // turn it into a null query and -1. Callers have to catch it.
    EXPECT_THROW(m_sys.ISPrintSetupNull(m_db, u"销售单"), CppSQLite3Exception);
    EXPECT_THROW(m_sys.GetPrintSetup(m_db, u"销售单"), CppSQLite3Exception);
    EXPECT_THROW(m_sys.UpdatePrintSetup(m_db, u"", 0, u"销售单", 0, 0, u""), CppSQLite3Exception);
}

} // namespace
