// CUtil::BuildResourceTreeXml over a real account set: the seeded resources and small
// hand-made resource lists written piece by piece.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "ProgramFolderFixture.h"
#include "Util.h"
#include "XmlDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the tree builder on a database opened by CAccountSetDB and compares the result as text,
// down to tabs and line ends. SetUp opens the account set for each test. Grant and
// ReplaceResources then change rows through the shared m_db, and BuildResourceTreeXml reads
// through the same connection, so the rows must be in place before it is called. One test works on
// the seeded resources, the other swaps them for its own short lists.
const char16_t* const kHeader = u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> \r\n<item>";

class UtilResourceTreeTest : public ProgramFolderTest {
protected:
    // The base fixture goes first because the account set opens in m_folder. accountSet ends with
    // this method while the tests go on using m_db, so the databases have to outlive it as fixture
    // members. A failed open stops the test body from running.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
    }

    void Grant(const char16_t* user, const char16_t* code) {
        m_db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)", user, code);
    }

    struct Resource {
        const char16_t* code;
        const char16_t* name;
        const char16_t* parent;
        int level;
        int order;
    };
    // The delete drops the seeds and the rows of the previous case, so a case sees just its own
    // list. UserResource keeps its rows.
    void ReplaceResources(const std::vector<Resource>& resources) {
        m_db.execDML(u"delete from Resource");
        for (const Resource& row : resources) {
            m_db.execDML(u"insert into Resource (ResCode, ResName, ParentResCode, Level, OrderID) "
                         u"values (?, ?, ?, ?, ?)",
                         row.code, row.name, row.parent, row.level, row.order);
        }
    }

    CppSQLite3DB m_db;
    CppSQLite3DB m_dbWeb;
};

} // namespace

TEST_F(UtilResourceTreeTest, SeededResources) {
    // One top-level code and one child code, so the granted value is checked at both levels. The
    // group 0300 stays at 0 although its child 0306 is granted.
    Grant(u"小王", u"0100");
    Grant(u"小王", u"0306");
    const CString xml = CUtil::BuildResourceTreeXml(m_db, u"小王");
    // 0306 is expected between 0301 and 0302: children do not come out in code order.
    const CString expectedStart = CString(kHeader) +
                                  u"\r\n  <查看进货价和成本价\t\tvalue=\"1\" id=\"0100\" "
                                  u"/>\r\n  <报价\t\tvalue=\"0\" id=\"0200\" "
                                  u"/>\r\n  <销售单\t\tvalue=\"0\" id=\"0300\" >\r\n"
                                  u"\t\t<新增    value=\"0\" id=\"0301\" />\r\n"
                                  u"\t\t<修改    value=\"1\" id=\"0306\" />\r\n"
                                  u"\t\t<删除    value=\"0\" id=\"0302\" />\r\n"
                                  u"\t\t<打印和预览    value=\"0\" id=\"0303\" />\r\n"
                                  u"\t\t<导出明细    value=\"0\" id=\"0304\" />\r\n"
                                  u"\t\t<导入    value=\"0\" id=\"0305\" />\r\n"
                                  u"  </销售单>\r\n  <进货单\t\tvalue=\"0\" id=\"0400\" ";
    // Compares just the beginning, up to the id of 0400, and leaves the later seeds open. The
    // closing item tag with its CR and LF makes the 9 characters checked next.
    EXPECT_EQ(xml.Left(expectedStart.GetLength()).ToUtf8(), expectedStart.ToUtf8());
    EXPECT_EQ(xml.Right(9), CString(u"</item>\r\n"));

    // The permission check reads it with the XML document class.
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(xml));
    ASSERT_TRUE(doc.FindElement(u"item"));
    // Moves the search inside item, where the groups are. The child lookup depends on the group
    // found before it, and the attributes are read from that child.
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(u"销售单"));
    ASSERT_TRUE(doc.FindChildElement(u"修改"));
    EXPECT_EQ(doc.GetChildAttribute(u"value"), CString(u"1"));
    EXPECT_EQ(doc.GetChildAttribute(u"id"), CString(u"0306"));
}

TEST_F(UtilResourceTreeTest, PiecesOfTheDocument) {
    struct Case {
        const char* name;
        std::vector<Resource> resources;
        std::u16string expectedAfterHeader;
    };
    // The slash in 乙/丙 cannot stand in an XML element name, so 乙和丙 is expected. The user asked for
    // has no grants here, hence value 0 throughout.
    const std::vector<Case> cases = {
        {"no resources", {}, u"/>\r\n</item>\r\n"},
        {"last element childless",
         {{u"01", u"甲", u"", 1, 1}, {u"02", u"乙/丙", u"", 1, 2}},
         u"\r\n  <甲\t\tvalue=\"0\" id=\"01\" />\r\n  <乙和丙\t\tvalue=\"0\" id=\"02\" "
         u"/>\r\n</item>\r\n"},
        {"last group with children",
         {{u"01", u"甲", u"", 1, 1}, {u"02", u"乙", u"", 1, 2}, {u"0201", u"子", u"02", 2, 1}},
         u"\r\n  <甲\t\tvalue=\"0\" id=\"01\" />\r\n  <乙\t\tvalue=\"0\" id=\"02\" >\r\n"
         u"\t\t<子    value=\"0\" id=\"0201\" />\r\n  </乙>\r\n</item>\r\n"},
        // A child whose group is not the current top-level resource is left out.
        {"orphan child",
         {{u"01", u"甲", u"", 1, 1}, {u"0901", u"孤", u"09", 2, 1}},
         u"\r\n  <甲\t\tvalue=\"0\" id=\"01\" />\r\n</item>\r\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ReplaceResources(row.resources);
        EXPECT_EQ(CUtil::BuildResourceTreeXml(m_db, u"nobody").ToUtf8(),
                  (CString(kHeader) + CString(row.expectedAfterHeader)).ToUtf8());
    }
}
