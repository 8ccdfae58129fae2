// The permission document: reading a value, checking a code against a document, and the
// default document of a new user.

#include "PermissionDoc.h"
#include "RightTable.h"
#include "UsersTestSupport.h"
#include "XmlDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The default document of the seeded sales clerk (ID 2), line by line as the layout
// gives it; every line but the last ends in CR LF.
const char16_t* const kClerkDefaultDocument[] = {
    u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> ",
    u"<item>",
    u"  <查看进货价和成本价\t\tvalue=\"0\" id=\"0100\" />",
    u"  <报价\t\tvalue=\"1\" id=\"0200\" />",
    u"  <销售单\t\tvalue=\"1\" id=\"0300\" >",
    u"\t\t<新增    value=\"1\" id=\"0301\" />",
    u"\t\t<修改    value=\"1\" id=\"0306\" />",
    u"\t\t<删除    value=\"1\" id=\"0302\" />",
    u"\t\t<打印和预览    value=\"1\" id=\"0303\" />",
    u"\t\t<导出明细    value=\"1\" id=\"0304\" />",
    u"\t\t<导入    value=\"1\" id=\"0305\" />",
    u"  </销售单>",
    u"  <进货单\t\tvalue=\"0\" id=\"0400\" >",
    u"\t\t<新增    value=\"0\" id=\"0401\" />",
    u"\t\t<修改    value=\"0\" id=\"0406\" />",
    u"\t\t<删除    value=\"0\" id=\"0402\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0403\" />",
    u"\t\t<导出明细    value=\"0\" id=\"0404\" />",
    u"\t\t<导入    value=\"0\" id=\"0405\" />",
    u"  </进货单>",
    u"  <库存统计报告\t\tvalue=\"0\" id=\"0500\" >",
    u"\t\t<查看明细账    value=\"0\" id=\"0501\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0502\" />",
    u"  </库存统计报告>",
    u"  <应收欠款报告\t\tvalue=\"0\" id=\"0600\" >",
    u"\t\t<查看明细账    value=\"0\" id=\"0601\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0604\" />",
    u"  </应收欠款报告>",
    u"  <应付欠款报告\t\tvalue=\"0\" id=\"0700\" >",
    u"\t\t<查看明细账    value=\"0\" id=\"0701\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0704\" />",
    u"  </应付欠款报告>",
    u"  <资金流水\t\tvalue=\"0\" id=\"0800\" >",
    u"\t\t<记收入和记支出    value=\"0\" id=\"0801\" />",
    u"\t\t<资金转账    value=\"0\" id=\"0804\" />",
    u"\t\t<删除    value=\"0\" id=\"0802\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0803\" />",
    u"  </资金流水>",
    u"  <利润统计报告\t\tvalue=\"0\" id=\"0900\" >",
    u"\t\t<查看明细账    value=\"0\" id=\"0901\" />",
    u"\t\t<导出    value=\"0\" id=\"0902\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"0903\" />",
    u"  </利润统计报告>",
    u"  <货品库存\t\tvalue=\"1\" id=\"1000\" >",
    u"\t\t<新增    value=\"1\" id=\"1001\" />",
    u"\t\t<修改    value=\"0\" id=\"1002\" />",
    u"\t\t<删除    value=\"0\" id=\"1003\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"1009\" />",
    u"\t\t<导入    value=\"0\" id=\"1004\" />",
    u"\t\t<导出    value=\"0\" id=\"1005\" />",
    u"\t\t<新增类别    value=\"1\" id=\"1006\" />",
    u"\t\t<修改类别    value=\"1\" id=\"1007\" />",
    u"\t\t<删除类别    value=\"1\" id=\"1008\" />",
    u"  </货品库存>",
    u"  <客户欠款\t\tvalue=\"1\" id=\"1100\" >",
    u"\t\t<新增    value=\"1\" id=\"1101\" />",
    u"\t\t<修改    value=\"0\" id=\"1102\" />",
    u"\t\t<删除    value=\"0\" id=\"1103\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"1106\" />",
    u"\t\t<导入    value=\"0\" id=\"1104\" />",
    u"\t\t<导出    value=\"0\" id=\"1105\" />",
    u"  </客户欠款>",
    u"  <客户价\t\tvalue=\"1\" id=\"1200\" >",
    u"\t\t<新增    value=\"1\" id=\"1201\" />",
    u"\t\t<修改    value=\"0\" id=\"1202\" />",
    u"\t\t<删除    value=\"0\" id=\"1203\" />",
    u"\t\t<导入    value=\"0\" id=\"1204\" />",
    u"\t\t<导出    value=\"0\" id=\"1205\" />",
    u"  </客户价>",
    u"  <供应商欠款\t\tvalue=\"0\" id=\"1300\" >",
    u"\t\t<新增    value=\"0\" id=\"1301\" />",
    u"\t\t<修改    value=\"0\" id=\"1302\" />",
    u"\t\t<删除    value=\"0\" id=\"1303\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"1306\" />",
    u"\t\t<导入    value=\"0\" id=\"1304\" />",
    u"\t\t<导出    value=\"0\" id=\"1305\" />",
    u"  </供应商欠款>",
    u"  <收支项目\t\tvalue=\"0\" id=\"1400\" >",
    u"\t\t<新增    value=\"0\" id=\"1401\" />",
    u"\t\t<修改    value=\"0\" id=\"1402\" />",
    u"\t\t<删除    value=\"0\" id=\"1403\" />",
    u"  </收支项目>",
    u"  <收支统计报告\t\tvalue=\"0\" id=\"1600\" >",
    u"\t\t<打印和预览    value=\"0\" id=\"1601\" />",
    u"\t\t<导出    value=\"0\" id=\"1602\" />",
    u"  </收支统计报告>",
    u"  <打印模板设置\t\tvalue=\"0\" id=\"1700\" />",
    u"  <结算账户\t\tvalue=\"0\" id=\"1800\" >",
    u"\t\t<新增    value=\"0\" id=\"1801\" />",
    u"\t\t<修改    value=\"0\" id=\"1802\" />",
    u"\t\t<删除    value=\"0\" id=\"1803\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"1804\" />",
    u"  </结算账户>",
    u"  <应收对账单\t\tvalue=\"0\" id=\"1900\" >",
    u"\t\t<打印和预览    value=\"0\" id=\"1901\" />",
    u"\t\t<导出    value=\"0\" id=\"1902\" />",
    u"  </应收对账单>",
    u"  <应付对账单\t\tvalue=\"0\" id=\"2000\" >",
    u"\t\t<打印和预览    value=\"0\" id=\"2001\" />",
    u"\t\t<导出    value=\"0\" id=\"2002\" />",
    u"  </应付对账单>",
    u"  <库存预警报告\t\tvalue=\"0\" id=\"2100\" >",
    u"\t\t<打印和预览    value=\"0\" id=\"2101\" />",
    u"\t\t<导出    value=\"0\" id=\"2102\" />",
    u"  </库存预警报告>",
    u"  <收款单\t\tvalue=\"0\" id=\"2200\" >",
    u"\t\t<新增    value=\"0\" id=\"2201\" />",
    u"\t\t<修改    value=\"0\" id=\"2204\" />",
    u"\t\t<删除    value=\"0\" id=\"2202\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"2203\" />",
    u"  </收款单>",
    u"  <付款单\t\tvalue=\"0\" id=\"2300\" >",
    u"\t\t<新增    value=\"0\" id=\"2301\" />",
    u"\t\t<修改    value=\"0\" id=\"2304\" />",
    u"\t\t<删除    value=\"0\" id=\"2302\" />",
    u"\t\t<打印和预览    value=\"0\" id=\"2303\" />",
    u"  </付款单>",
    u"  <进货统计报告\t\tvalue=\"0\" id=\"2500\" />",
    u"  <销售统计报告\t\tvalue=\"0\" id=\"2600\" />",
    u"</item>",
    u"",
};

// Puts CR LF between the lines and nothing after the last, so the list itself decides how the text
// ends: {"a", "b", ""} gives "a", CR LF, "b", CR LF. kClerkDefaultDocument closes with an empty
// string for this reason, and without it the joined text would stop right after the closing item
// tag. A count of 0 gives an empty text.
CString JoinLines(const char16_t* const* lines, size_t count) {
    CString text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += u"\r\n";
        }
        text += lines[i];
    }
    return text;
}

// A document with the given function and action elements inside the root.
CString Document(const std::u16string& body) {
    // The body stands between line breaks added here, so callers leave the CR LF off their last
    // element. The root has to be item: a document with another root has every code refused, which
    // would make tests that expect a grant fail.
    return CString(u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> \r\n<item>\r\n" + body +
                   u"\r\n</item>\r\n");
}

} // namespace

// The value counts as granted when it reads as exactly 1. Leading blanks, a plus sign and leading
// zeros are accepted, and reading stops at the first character that is not a digit, so "1x" is 1.
// Text that starts with no number, such as "x1" or an empty value, is refused.
TEST(RightValueGranted, ReadsTheValueAsADecimalInteger) {
    struct Row {
        const char16_t* value;
        bool granted;
    };
    // "01" and "0001" would fail under a plain text comparison with "1", while "10" and "11" would
    // pass under a test of the first character alone. "2" and "-1" show that being a non-zero
    // number is not enough.
    const std::vector<Row> rows = {
        {u"1", true},   {u"01", true},  {u"1x", true},   {u" 1", true},  {u"0", false},
        {u"2", false},  {u"x1", false}, {u"", false},    {u"10", false}, {u"-1", false},
        {u"11", false}, {u"+1", true},  {u"0001", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.value).ToUtf8());
        EXPECT_EQ(row.granted, RightValueGranted(CString(row.value)));
    }
}

// Adding or removing a right in the table means changing these totals. They equal the numbers of
// function and action elements in kClerkDefaultDocument, so the two have to be kept in step.
TEST(RightTable, HoldsTwentyFourFunctionsWithSeventyFourActions) {
    size_t actions = 0;
    for (const RightFunction& function : RightTable()) {
        // Functions without actions, such as code 0100, add nothing here but still count as
        // functions below.
        actions += function.actions.size();
        // The names serve as XML element names, and XML does not allow a slash in one. Find
        // returns -1 when the character does not occur.
        EXPECT_EQ(CString(function.name).Find(u'/'), -1);
    }
    EXPECT_EQ(24u, RightTable().size());
    EXPECT_EQ(74u, actions);
}

// One document holds an element for each special case, and every code is looked up in it. The
// answer comes from the element that carries the code: 0301 is granted although its function 0300
// has the value 0, and 0300 stays refused although an action below it has the value 1.
TEST(CheckRightInDocument, AnswersEachCodeFromItsOwnElement) {
    // Each odd element breaks one condition only. 打印和预览 under 销售单 has an id but no value, 导出明细 has
    // a value but no id, and 陌生功能 has both, with a code in normal use, under a name the table does
    // not know. Under 客户价, 打印和预览 is well formed but is not an action of that function in the
    // table.
    const CString document = Document(u"  <查看进货价和成本价\t\tvalue=\"01\" id=\"0100\" />\r\n"
                                      u"  <报价\t\tvalue=\"1x\" id=\"0200\" />\r\n"
                                      u"  <销售单\t\tvalue=\"0\" id=\"0300\" >\r\n"
                                      u"\t\t<新增    value=\"1\" id=\"0301\" />\r\n"
                                      u"\t\t<修改    value=\"2\" id=\"0306\" />\r\n"
                                      u"\t\t<删除    value=\"\" id=\"0302\" />\r\n"
                                      u"\t\t<打印和预览    id=\"0303\" />\r\n"
                                      u"\t\t<导出明细    value=\"1\" />\r\n"
                                      u"  </销售单>\r\n"
                                      u"  <客户价\t\tvalue=\"1\" id=\"1200\" >\r\n"
                                      u"\t\t<打印和预览    value=\"1\" id=\"1206\" />\r\n"
                                      u"  </客户价>\r\n"
                                      u"  <陌生功能\t\tvalue=\"1\" id=\"0401\" />\r\n"
                                      u"  <销售统计报告\t\tvalue=\"1\" id=\"2600\" />");
    struct Row {
        const char16_t* code;
        bool granted;
        const char* why;
    };
    // Codes compare as text, so 301 does not find 0301 though the numbers are equal. 2600 comes
    // last in the document, after refused, incomplete and unknown elements, and so shows that none
    // of those ends the search early.
    const std::vector<Row> rows = {
        {u"0100", true, "value 01"},
        {u"0200", true, "value 1x"},
        {u"0300", false, "function 0 while an action is 1"},
        {u"0301", true, "action 1 under a refused function"},
        {u"0306", false, "value 2"},
        {u"0302", false, "empty value"},
        {u"0303", false, "missing value"},
        {u"0304", false, "missing id never matches"},
        {u"301", false, "another width"},
        {u"1200", true, "function granted"},
        {u"1206", false, "an action the table does not have under that function"},
        {u"0401", false, "an element whose name is not in the table"},
        {u"0602", false, "a code no element carries"},
        {u"2600", true, "the last function"},
    };
    // The one CXmlDoc serves all the lookups while the document text is passed in each time.
    // Grants and refusals alternate in the rows, so an answer left over from the lookup before
    // would show up as a failure.
    CXmlDoc xml;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.granted, CheckRightInDocument(xml, document, CString(row.code)));
    }
}

// The elements run 2600, 2500, 0100, 0300, and the actions 0305 before 0301. A search that relied
// on ascending codes and gave up at the first larger one would miss 0100 behind 2600. The actions
// sit under a function with the value 0 and are granted all the same.
TEST(CheckRightInDocument, FindsFunctionsThatStandOutOfCodeOrder) {
    const CString document = Document(u"  <销售统计报告\t\tvalue=\"1\" id=\"2600\" />\r\n"
                                      u"  <进货统计报告\t\tvalue=\"1\" id=\"2500\" />\r\n"
                                      u"  <查看进货价和成本价\t\tvalue=\"1\" id=\"0100\" />\r\n"
                                      u"  <销售单\t\tvalue=\"0\" id=\"0300\" >\r\n"
                                      u"\t\t<导入    value=\"1\" id=\"0305\" />\r\n"
                                      u"\t\t<新增    value=\"1\" id=\"0301\" />\r\n"
                                      u"  </销售单>");
    CXmlDoc xml;
    for (const char16_t* code : {u"2600", u"2500", u"0100", u"0305", u"0301"}) {
        SCOPED_TRACE(CString(code).ToUtf8());
        EXPECT_TRUE(CheckRightInDocument(xml, document, CString(code)));
    }
}

// The three texts fail at different depths: nothing to parse, text that is no XML, and well-formed
// XML in which 报价 with code 0200 is granted but stands under another root. The last one shows that
// the name of the root decides, since the same element under item would be granted.
TEST(CheckRightInDocument, RefusesEverythingWithoutAnItemRoot) {
    CXmlDoc xml;
    for (const char16_t* text :
         {u"", u"not xml at all", u"<root><报价 value=\"1\" id=\"0200\" /></root>"}) {
        SCOPED_TRACE(CString(text).ToUtf8());
        EXPECT_FALSE(CheckRightInDocument(xml, CString(text), u"0200"));
    }
}

// Codes are separated by a vertical bar, and a bar at the start, at the end or doubled yields no
// empty piece. The pieces keep their order and are not sorted: "0702|0401|" gives 0702 and then
// 0401.
TEST(SplitRightCodes, LeavesEmptyPiecesOut) {
    struct Row {
        const char16_t* codes;
        std::vector<std::u16string> pieces;
    };
    const std::vector<Row> rows = {
        {u"", {}},
        {u"|", {}},
        {u"0301", {u"0301"}},
        {u"0702|0401|", {u"0702", u"0401"}},
        {u"|0301||0302", {u"0301", u"0302"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.codes).ToUtf8());
        // The pieces are copied into plain strings so that the whole vector can be compared with
        // the expected one, which checks number, order and content together.
        std::vector<std::u16string> pieces;
        for (const CString& piece : SplitRightCodes(CString(row.codes))) {
            pieces.push_back(piece.str());
        }
        EXPECT_EQ(row.pieces, pieces);
    }
}

// Takes the database m_db from LoginAccountSetFixture. The tests build documents for two user IDs:
// 2, the clerk whose older grants show up as values of 1, and 7, whose document has no value of 1.
class DefaultDocumentTest : public LoginAccountSetFixture {};

// Tabs, runs of blanks, the blank after the XML declaration and the CR LF line ends are all part
// of the comparison, so a change in spacing alone makes this fail. The clerk's grants are mixed
// within one function: under 1000, action 1001 is 1 while 1002 is 0.
TEST_F(DefaultDocumentTest, IsTheLayoutByteForByteWithTheUsersOlderGrants) {
    // The number of lines is worked out from the array, so lines can be added to it without a
    // count to adjust here.
    const CString expected = JoinLines(kClerkDefaultDocument, sizeof(kClerkDefaultDocument) /
                                                                  sizeof(kClerkDefaultDocument[0]));
    const CString built = BuildResourceTreeXml(m_db, u"2");
    EXPECT_EQ(expected.ToUtf8(), built.ToUtf8());
}

// Rights are checked in two ways. The text search covers functions and actions alike, because both
// write their value in the same form; the loop then asks for the code of each function through the
// check itself.
TEST_F(DefaultDocumentTest, UserWithoutOlderGrantsStartsWithEveryRightRefused) {
    const CString built = BuildResourceTreeXml(m_db, u"7");
    EXPECT_EQ(-1, built.Find(u"value=\"1\""));
    CXmlDoc xml;
    for (const RightFunction& function : RightTable()) {
        SCOPED_TRACE(CString(function.code).ToUtf8());
        EXPECT_FALSE(CheckRightInDocument(xml, built, CString(function.code)));
    }
}

TEST_F(DefaultDocumentTest, ReadsBackThroughTheCheckAndLeavesOutOrphanActions) {
    // An action whose function row is missing does not appear.
    m_db.execDML(u"insert into Resource (ResCode, ResName, ParentResCode, Level, OrderID) "
                 u"values ('9901', '孤儿', '9900', 2, 1)");
    // The document is built after the insert so that the orphan row is in Resource when the rights
    // are read. Its parent code 9900 has no row of its own, so there is no function element that
    // 9901 could stand under.
    const CString built = BuildResourceTreeXml(m_db, u"2");
    EXPECT_EQ(-1, built.Find(u"9901"));
    CXmlDoc xml;
    // Reads the built document back with a granted and a refused code of each kind of position:
    // 0301 is an early action, 1008 is the last granted action of a function whose 1002 and 1003
    // are 0, 0401 is a refused action and 0100 a function without actions.
    EXPECT_TRUE(CheckRightInDocument(xml, built, u"0301"));
    EXPECT_TRUE(CheckRightInDocument(xml, built, u"1008"));
    EXPECT_FALSE(CheckRightInDocument(xml, built, u"0401"));
    EXPECT_FALSE(CheckRightInDocument(xml, built, u"0100"));
}
