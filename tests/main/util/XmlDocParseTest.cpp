// The tolerant parser: well-formedness, the result entries and the element index.

#include "XmlDoc.h"
#include "XmlDocIndexChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses well-formed and broken texts and checks the verdict, the result entries and the element
// records. The parser does not stop at an error: it notes an entry in m_strResult, goes on, and
// still builds records that can be walked. Records are numbered in text order behind record 0,
// which stands for the document, and are linked by parent, first child and siblings. Most tests
// set a text and then follow these links; the last one reads the nodes below that level directly.
// ParseCase is one row of the table of texts and their expected entries.
struct ParseCase {
    const char* name;
    std::u16string text;
    bool wellFormed;
    std::u16string result;
};

} // namespace

TEST(XmlDocParseTest, ResultTextsOfWellFormedAndBrokenTexts) {
    // offset is where the faulty markup starts. offset2 is the place that ended the element: one
    // past the '<' of the end tag, or the text length if the text ran out. In <a><b></a> the end
    // tag is at 6, so offset2 is 7; in <a><b></b></A> nothing closes <a>, so it is 14. There <b>
    // also moves up beside <a>, which explains root_has_sibling in a text with a single outer tag.
    // Empty text is not well-formed, yet it has no entry.
    const std::vector<ParseCase> cases = {
        {"empty text", u"", false, u""},
        {"empty root", u"<a/>", true, u""},
        {"declaration, comment, doctype",
         u"<?xml version=\"1.0\"?><!-- c --><!DOCTYPE a>\r\n<a>t</a>", true, u""},
        {"doctype with internal subset",
         u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ATTLIST a x CDATA \"1>2\">]><a>t</a>", true, u""},
        {"cdata holding markup", u"<a><![CDATA[<b></a>]]></a>", true, u""},
        {"quoted greater-than", u"<a x='1>2'/>", true, u""},
        {"unended child", u"<a><b></a>", false,
         u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
        {"lone end tag", u"<a></b></a>", false, u"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        {"lone end tag name escaped", u"<a></b&c></a>", false,
         u"<lone_end_tag tagname=\"b&amp;c\" offset=\"3\"/>"},
        {"unended with empty child", u"<a><b><c/></a>", false,
         u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"11\"/>"},
        {"two roots", u"<a/><b/>", false, u"<root_has_sibling/>"},
        {"unquoted value swallows slash", u"<a x=y/>", false,
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
        {"digit after lt", u"<1>", false, u"<first_tag_syntax offset=\"0\"/><no_root_element/>"},
        {"text only", u"just text", false, u"<no_root_element/>"},
        {"case of end tag counts", u"<a><b></b></A>", false,
         u"<lone_end_tag tagname=\"A\" offset=\"10\"/>"
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"14\"/>"
         u"<root_has_sibling/>"},
        {"bad exclamation", u"<a><!x></a>", false, u"<exclamation_tag_syntax offset=\"3\"/>"},
        {"bad comment", u"<a><!-x></a>", false, u"<comment_tag_syntax offset=\"3\"/>"},
        {"bad cdata", u"<a><![x]></a>", false, u"<cdata_section_syntax offset=\"3\"/>"},
        {"bad doctype declaration", u"<!DOCTYPE a [<!x>]><a/>", false,
         u"<doctype_tag_syntax offset=\"0\"/>"},
        {"lt alone", u"<", false,
         u"<unterminated_tag_syntax type=\"tag\" offset=\"0\"/><no_root_element/>"},
        {"start tag cut", u"<a", false,
         u"<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/><no_root_element/>"},
        {"end tag cut", u"<a>x</a", false,
         u"<unterminated_tag_syntax type=\"end_tag\" offset=\"4\"/>"
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"7\"/>"},
        {"comment cut", u"<a><!-- x", false,
         u"<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"},
        {"processing instruction cut", u"<?pi x", false,
         u"<unterminated_tag_syntax type=\"processing_instruction\" offset=\"0\"/>"
         u"<no_root_element/>"},
        {"cdata cut", u"<![CDATA[x", false,
         u"<unterminated_tag_syntax type=\"cdata_section\" offset=\"0\"/><no_root_element/>"},
        {"doctype cut", u"<!DOCTYPE x", false,
         u"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>"},
        {"lt lt stops before the second", u"<r><<b/></r>", false,
         u"<first_tag_syntax offset=\"3\"/>"},
    };
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(row.name);
        CXmlDoc doc;
        EXPECT_EQ(doc.SetText(CString(row.text)), row.wellFormed);
        EXPECT_EQ(doc.CheckWellFormed(), row.wellFormed);
        EXPECT_EQ(doc.m_strResult, CString(row.result));
        // The text is kept exactly as given, even when it is broken.
        EXPECT_EQ(doc.GetDocText(), CString(row.text));
    }
}

TEST(XmlDocParseTest, EmptyRootIsOneRecordOfItsLength) {
    CXmlDoc doc(u"<a/>");
    // Record 0 for the document and record 1 for <a/>.
    ASSERT_EQ(doc.GetElementCount(), 2);
    const XmlElementRecord& a = doc.GetRecord(1);
    EXPECT_EQ(a.start, 0);
    EXPECT_EQ(a.length, 4);
    EXPECT_TRUE(a.IsEmptyElement());
    EXPECT_EQ(doc.GetRecord(0).firstChild, 1);
    EXPECT_EQ(doc.GetRecord(0).length, 4);
}

TEST(XmlDocParseTest, UnendedElementKeepsItsStartTagAndParentGetsItsEnd) {
    CXmlDoc doc;
    doc.SetText(CString(u"<a><b></a>"));
    const XmlElementRecord& a = doc.GetRecord(1);
    const XmlElementRecord& b = doc.GetRecord(2);
    // <a> spans all 10 characters, including the 4 of its end tag, while <b> covers just its start
    // tag from 3 to 6. Nothing after an unended start tag belongs to it.
    EXPECT_EQ(a.length, 10);
    EXPECT_EQ(a.EndTagLength(), 4);
    EXPECT_EQ(b.start, 3);
    EXPECT_EQ(b.length, 3);
    EXPECT_EQ(b.parent, 1);
    EXPECT_TRUE(b.HasFlag(kXmlFlagUnended));
    EXPECT_TRUE(doc.GetRecord(0).HasFlag(kXmlFlagNotWellFormed));
}

TEST(XmlDocParseTest, ChildrenOfAnUnendedElementBecomeItsSiblings) {
    CXmlDoc doc;
    doc.SetText(CString(u"<a><b><c/><d/></a>"));
    const int a = 1;
    const int b = 2;
    const int c = 3;
    const int d = 4;
    // When </a> closes <b>, the children of <b> move up and are linked in behind it, so <b> has
    // none left and the level reads b, c, d.
    EXPECT_EQ(doc.GetRecord(a).firstChild, b);
    EXPECT_EQ(doc.GetRecord(b).firstChild, 0);
    EXPECT_EQ(doc.GetRecord(b).nextSibling, c);
    EXPECT_EQ(doc.GetRecord(c).nextSibling, d);
    EXPECT_EQ(doc.GetRecord(c).prevSibling, b);
    EXPECT_EQ(doc.GetRecord(c).parent, a);
    EXPECT_EQ(doc.GetRecord(d).parent, a);
    // The first child's previous-sibling field names the last child.
    EXPECT_EQ(doc.GetRecord(b).prevSibling, d);

    // Walking the level visits all three.
    doc.ResetPosition();
    ASSERT_TRUE(doc.FindElement(u"a"));
    std::vector<int> children;
    while (doc.FindChildElement()) {
        children.push_back(doc.GetChildPosition());
    }
    EXPECT_EQ(children, (std::vector<int>{b, c, d}));
}

TEST(XmlDocParseTest, ChainOfUnendedElementsFlattensInTextOrder) {
    // a, b and c are closed together by </r>; each is followed by its former children.
    const std::u16string text = u"<r><a><x/><b><y/><c><z/></r>";
    CXmlDoc doc;
    doc.SetText(CString(text));
    // The open elements are closed from the innermost outwards, so c is reported first. All three
    // share offset2 25, since the one </r> at 24 ends them.
    EXPECT_EQ(doc.m_strResult,
              CString(u"<unended_start_tag tagname=\"c\" offset=\"17\" offset2=\"25\"/>"
                      u"<unended_start_tag tagname=\"b\" offset=\"10\" offset2=\"25\"/>"
                      u"<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"25\"/>"));
    ASSERT_TRUE(doc.FindElement(u"r"));
    std::u16string order;
    int previous = -1;
    while (doc.FindChildElement()) {
        const XmlElementRecord& child = doc.GetRecord(doc.GetChildPosition());
        EXPECT_EQ(child.parent, 1);
        EXPECT_GT(child.start, previous);
        previous = child.start;
        // The character after the '<' is the tag name, one letter for each element here.
        order += text[static_cast<std::size_t>(child.start) + 1];
    }
    EXPECT_EQ(order, u"axbycz");
    // The records are the document, r and a, x, b, y, c, z, so the last child z is record 7 of 8.
    // The flattening must move this link too, not only the forward ones.
    EXPECT_EQ(doc.GetRecord(doc.GetRecord(1).firstChild).prevSibling, doc.GetElementCount() - 1);
    EXPECT_EQ(doc.GetRecord(1).length, static_cast<int>(text.size()));
}

TEST(XmlDocParseTest, ResultTextStopsGrowingAtThousandCharacters) {
    std::u16string text = u"<a>";
    for (int i = 0; i < 100; ++i) {
        text += u"</b>";
    }
    text += u"</a>";
    CXmlDoc doc;
    doc.SetText(CString(text));
    const CString full = doc.m_strResult;
    // One entry takes 38 to 40 characters, so all 100 would need close to 4000. The upper bound
    // leaves room for an entry that begins below 1000 and is written whole.
    EXPECT_GE(full.GetLength(), 1000);
    EXPECT_LT(full.GetLength(), 1100);
    // SetDocText keeps the result text; nothing more gets in.
    doc.SetDocText(CString(u"<x></y></x>"));
    EXPECT_EQ(doc.m_strResult, full);
    // SetText starts a new one.
    doc.SetText(CString(u"<x></y></x>"));
    EXPECT_EQ(doc.m_strResult, CString(u"<lone_end_tag tagname=\"y\" offset=\"3\"/>"));
}

TEST(XmlDocParseTest, SetTextNullEmptiesTheDocument) {
    CXmlDoc doc(u"<a><b/></a>");
    EXPECT_TRUE(doc.CheckWellFormed());
    // The cast gives the null the type of a text pointer.
    EXPECT_FALSE(doc.SetText(static_cast<const char16_t*>(nullptr)));
    EXPECT_TRUE(doc.GetDocText().IsEmpty());
    // Only the record of the document remains.
    EXPECT_EQ(doc.GetElementCount(), 1);
    EXPECT_FALSE(doc.FindChildElement());
    // The document is usable again afterwards.
    EXPECT_TRUE(doc.SetText(CString(u"<r/>")));
}

TEST(XmlDocParseTest, ManyElementsSpanSeveralIndexBlocks) {
    std::u16string text = u"<r>";
    const int count = 150000;
    for (int i = 0; i < count; ++i) {
        text += u"<i/>";
    }
    text += u"</r>";
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(CString(text)));
    EXPECT_EQ(doc.GetElementCount(), count + 2);
    const XmlElementRecord& last = doc.GetRecord(count + 1);
    // <r> takes 3 characters and each <i/> takes 4, so the last one starts at 3 + 4 * 149999 =
    // 599999.
    EXPECT_EQ(last.start, 3 + 4 * (count - 1));
    // Record 2 is the first <i/>, and its previous-sibling link leads straight to the last one.
    EXPECT_EQ(doc.GetRecord(doc.GetRecord(2).prevSibling).start, last.start);
    ExpectSameIndex(doc);
}

// A long chain of unclosed elements and lone end tags (loose HTML) parses in one pass,
// without recursion.
TEST(XmlDocParseTest, DeepNestingAndLoneEndTags) {
    std::u16string text;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) {
        text += u"<a>";
    }
    // None of the 200000 open elements matches </b>. Searching all of them for each end tag would
    // take 40,000,000,000 comparisons, so the parser has to know by cheaper means that a name is
    // not open.
    for (int i = 0; i < depth; ++i) {
        text += u"</b>";
    }
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetText(CString(text)));
    EXPECT_EQ(doc.GetElementCount(), depth + 1);
    EXPECT_GE(doc.m_strResult.GetLength(), 1000);
}

TEST(XmlDocParseTest, NodeReaderReportsKindsAndLengths) {
    const std::u16string text = u"<?xml v?>\r\n<!--c--><!DOCTYPE r><r a='>'>t<![CDATA[x]]></r><e/>";
    struct Expected {
        int kind;
        int length;
        bool empty;
    };
    // The lengths add up to 62, the size of the text, so the nodes cover it without gaps. The '>'
    // inside quotes does not end the start tag, which is why it has 9 characters.
    const std::vector<Expected> expected = {
        {kXmlNodeProcessingInstruction, 9, false},
        {kXmlNodeWhitespace, 2, false},
        {kXmlNodeComment, 8, false},
        {kXmlNodeDocumentType, 12, false},
        {kXmlNodeStartTag, 9, false},
        {kXmlNodeText, 1, false},
        {kXmlNodeCData, 13, false},
        {kXmlNodeEndTag, 4, false},
        {kXmlNodeStartTag, 4, true},
        {kXmlNodeEndOfDocument, 0, false},
    };
    CXmlNodeReader reader(text.c_str(), static_cast<int>(text.size()));
    XmlNode node;
    // The same node is filled again in each round, so a read must reset what the last one set:
    // empty is true for <e/> and has to be false again at the end of the document.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CXmlDoc::ReadNextNode(reader, node), expected[i].kind);
        EXPECT_EQ(node.length, expected[i].length);
        EXPECT_EQ(node.empty, expected[i].empty);
        EXPECT_TRUE(node.errors.empty());
    }
}
