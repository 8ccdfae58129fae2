// The cursor, finding elements, reading text and attributes, escaping and editing.

#include "XmlDoc.h"
#include "XmlDocIndexChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Drives CXmlDoc through its cursor and checks what it reads and how edits change the text. The
// cursor holds two positions, a current element and a child of it: finds move one of them forward
// along its level, EnterElement makes the child current, and LeaveElement steps back out. A
// position is an index into the element records, with 0 standing for no element. Reads and setters
// act on one of the two positions, so a find has to come first. Edited documents are compared with
// a fresh parse through ExpectSameIndex, since an edit must keep the index in step with the text.
TEST(XmlDocNavigationTest, ReplyStatusUnderTheRoot) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.SetDocText(CString(u"<r><status>0</status></r>")));
    // No element is current yet, so this find first makes the root current: <r> is record 1 and
    // <status> becomes the child.
    EXPECT_TRUE(doc.FindChildElement(u"status"));
    EXPECT_EQ(doc.GetCurrentPosition(), 1);
    EXPECT_EQ(doc.GetChildText(), CString(u"0"));
    EXPECT_EQ(doc.GetChildData(), CString(u"0"));
}

TEST(XmlDocNavigationTest, RepeatedFindsVisitEveryMatchOnce) {
    CXmlDoc doc(u"<r><item id='1'/><other/><item id='2'/></r>");
    ASSERT_TRUE(doc.FindChildElement(u"item"));
    EXPECT_EQ(doc.GetChildAttribute(u"id"), CString(u"1"));
    ASSERT_TRUE(doc.FindChildElement(u"item"));
    EXPECT_EQ(doc.GetChildAttrib(u"id"), CString(u"2"));
    const int second = doc.GetChildPosition();
    EXPECT_FALSE(doc.FindChildElement(u"item"));
    // A find without a match leaves the child where it was, so the last match can still be read
    // after a loop over all of them.
    EXPECT_EQ(doc.GetChildPosition(), second);
}

TEST(XmlDocNavigationTest, EnterAndLeave) {
    CXmlDoc doc(u"<r><a><b>x</b></a><c/></r>");
    EXPECT_FALSE(doc.EnterElement());
    EXPECT_FALSE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindElement(u"r"));
    ASSERT_TRUE(doc.FindChildElement(u"a"));
    // <a> becomes current and no child is set, so the next child find starts with the first child
    // of <a>.
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement(u"b"));
    EXPECT_EQ(doc.GetChildText(), CString(u"x"));
    ASSERT_TRUE(doc.LeaveElement());
    // Back at r as current, a as child: the next child find continues after a.
    EXPECT_EQ(doc.GetCurrentPosition(), 1);
    ASSERT_TRUE(doc.FindChildElement());
    EXPECT_EQ(doc.GetDocText().Mid(doc.GetRecord(doc.GetChildPosition()).start, 4),
              CString(u"<c/>"));
    EXPECT_FALSE(doc.LeaveElement()) << "r is at the top level";

    // Entering with no child goes to the first child at the next find.
    doc.ResetPosition();
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(u"c"));
    // Keeps the level and forgets only the place in it: the next find gives <a> at offset 3, still
    // inside <r>. ResetPosition above goes back to the top, where <r> has to be found again.
    doc.ResetLevelPosition();
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(doc.GetRecord(doc.GetCurrentPosition()).start, 3);
}

TEST(XmlDocNavigationTest, SearchPaths) {
    const std::u16string text = u"<r><x/><item><sub/></item><item/></r>";
    struct PathCase {
        const char16_t* path;
        bool found;
    };
    // Only the first name of a path decides. item[2], item/sub and item[@id='1'] all stop at the
    // first item, at offset 3 + 4 = 7, and not at the second one at 26. What follows the name must
    // still have the right form: a leading slash, a space, '=', a stray ']' or an open '[' makes
    // the find fail. Names match whole and with their case.
    const std::vector<PathCase> cases = {
        {u"item", true},     {u"item[2]", true}, {u"item/sub", true}, {u"item[@id='1']", true},
        {u"item/@id", true}, {u"/item", false},  {u"item x", false},  {u"item=1", false},
        {u"item]", false},   {u"ite", false},    {u"Item", false},    {u"item[1", false},
    };
    for (const PathCase& row : cases) {
        SCOPED_TRACE(CString(row.path).ToUtf8());
        CXmlDoc doc(text.c_str());
        ASSERT_TRUE(doc.FindElement(u"r"));
        ASSERT_TRUE(doc.EnterElement());
        EXPECT_EQ(doc.FindElement(row.path), row.found);
        if (row.found) {
            EXPECT_EQ(doc.GetRecord(doc.GetCurrentPosition()).start, 7);
        } else {
            // Nothing was current after EnterElement, and the failed find keeps it so.
            EXPECT_EQ(doc.GetCurrentPosition(), 0);
        }
    }
}

TEST(XmlDocNavigationTest, TextContentWithEntitiesAndSections) {
    struct TextCase {
        const char16_t* xml;
        std::u16string text;
    };
    // A reference that cannot be resolved stays in the text as written: unknown names, a missing
    // semicolon, &#0;, or digits with a letter among them. 1114112 is 0x110000, one past the last
    // code point, so it stays as well, while 128512 becomes a surrogate pair. CDATA is taken
    // literally; comments and processing instructions drop out, and the text on both sides is
    // joined with its spaces kept.
    const std::vector<TextCase> cases = {
        {u"<a>x &amp; y</a>", u"x & y"},
        {u"<a>&#x41;&#66;&#X43;</a>", u"ABC"},
        {u"<a>&nope;</a>", u"&nope;"},
        {u"<a>&amp</a>", u"&amp"},
        {u"<a>&#0;&#;&#x;&#12a;</a>", u"&#0;&#;&#x;&#12a;"},
        {u"<a>&lt;&gt;&quot;&apos;&AMP;</a>", u"<>\"'&"},
        {u"<a>&agrave;&Agrave;&larr;&hellip;&euro;&nbsp;</a>",
         u"\u00C0\u00C0\u21D0\u2026\u20AC\u00A0"},
        {u"<a>&#128512;</a>", u"\U0001F600"},
        {u"<a>&#1114112;</a>", u"&#1114112;"},
        {u"<a>&abcdefghij;</a>", u"&abcdefghij;"},
        {u"<a><![CDATA[<b>&amp;]]></a>", u"<b>&amp;"},
        {u"<a>p<!--c-->q</a>", u"pq"},
        {u"<a> x <?pi?> &lt; </a>", u" x  < "},
        {u"<a><b/></a>", u""},
        {u"<a/>", u""},
        {u"<a></a>", u""},
    };
    for (const TextCase& row : cases) {
        SCOPED_TRACE(CString(row.xml).ToUtf8());
        CXmlDoc doc(row.xml);
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(doc.GetTextAt(doc.GetCurrentPosition()), CString(row.text));
    }
    CXmlDoc doc(u"<a>x</a>");
    EXPECT_EQ(doc.GetChildText(), CString());
    // Record 0 is the document, not <a>, so it has no text of its own.
    EXPECT_EQ(doc.GetTextAt(0), CString());
}

TEST(XmlDocNavigationTest, AttributeValues) {
    struct AttributeCase {
        const char16_t* xml;
        const char16_t* name;
        std::u16string value;
    };
    // A missing attribute and an empty one both give an empty string, so callers cannot tell them
    // apart this way. A bare name has itself as value. An unquoted value runs up to the '>', so
    // x=y/ gives "y/". The tag name is not taken for an attribute.
    const std::vector<AttributeCase> cases = {
        {u"<a x='1' y=\"2\">", u"x", u"1"},
        {u"<a x='1' y=\"2\">", u"y", u"2"},
        {u"<a x='1' y=\"2\">", u"z", u""},
        {u"<a x='1' y=\"2\">", u"a", u""},
        {u"<a sel>", u"sel", u"sel"},
        {u"<a sel x='1'/>", u"sel", u"sel"},
        {u"<a x=y/>", u"x", u"y/"},
        {u"<a x = \"1\"/>", u"x", u"1"},
        {u"<a X='1'/>", u"x", u""},
        {u"<a x=\"&lt;b&gt; &amp; &quot;\"/>", u"x", u"<b> & \""},
        {u"<a t='\"' u=\"'\"/>", u"u", u"'"},
        {u"<a x=''/>", u"x", u""},
    };
    for (const AttributeCase& row : cases) {
        SCOPED_TRACE(CString(row.xml).ToUtf8());
        CXmlDoc doc(row.xml);
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(doc.GetAttribute(row.name), CString(row.value));
    }
    CXmlDoc doc(u"<a x='1'/>");
    EXPECT_EQ(doc.GetAttribute(u"x"), CString()) << "no current element";
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(doc.GetAttribute(nullptr), CString());
}

TEST(XmlDocNavigationTest, EscapeMarkupTable) {
    const char16_t* text = u"a<b&c>d'e\"f";
    EXPECT_EQ(EscapeMarkup(text, 0), CString(u"a&lt;b&amp;c&gt;d'e\"f"));
    EXPECT_EQ(EscapeMarkup(text, kXmlEscapeQuotes), CString(u"a&lt;b&amp;c&gt;d&apos;e&quot;f"));
    EXPECT_EQ(EscapeMarkup(nullptr, 0), CString());
    EXPECT_EQ(UnescapeMarkup(EscapeMarkup(text, kXmlEscapeQuotes).GetString()), CString(text));
    // The length limits the input to its first 5 units, which is exactly one of the two
    // references.
    EXPECT_EQ(UnescapeMarkup(u"&amp;&amp;", 5), CString(u"&"));
}

TEST(XmlDocNavigationTest, SettingAttributesSplicesTextAndShiftsIndex) {
    struct EditCase {
        const char* name;
        const char16_t* xml;
        const char16_t* attribute;
        const char16_t* value;
        std::u16string result;
    };
    // A new value is written escaped and in double quotes, whatever quotes stood there before.
    // Changing '1' to "12345" adds 4 characters, so <a> grows from 17 to 21 and the start of <b/>
    // moves from 20 to 24. A new attribute goes right after the last value, ahead of any space or
    // slash that closes the tag.
    const std::vector<EditCase> cases = {
        {"replace quoted", u"<r><a x=\"1\"/><b>t</b></r>", u"x", u"5",
         u"<r><a x=\"5\"/><b>t</b></r>"},
        {"replace single-quoted longer", u"<r><a x='1'><c/></a><b/></r>", u"x", u"12345",
         u"<r><a x=\"12345\"><c/></a><b/></r>"},
        {"replace unquoted", u"<r><a x=1 ></a><b/></r>", u"x", u"", u"<r><a x=\"\" ></a><b/></r>"},
        {"add to empty element", u"<r><a/><b/></r>", u"y", u"a\"b",
         u"<r><a y=\"a&quot;b\"/><b/></r>"},
        {"add after last value", u"<r><a x='1' >t</a></r>", u"y", u"<&>",
         u"<r><a x='1' y=\"&lt;&amp;&gt;\" >t</a></r>"},
        {"value for a bare name", u"<r><a sel></a></r>", u"sel", u"1", u"<r><a sel=\"1\"></a></r>"},
        {"empty value at the end", u"<r><a x= /></r>", u"x", u"1", u"<r><a x= \"1\"/></r>"},
        {"in a broken document", u"<r><a><b x='1'/></r>", u"x", u"22", u"<r><a><b x=\"22\"/></r>"},
    };
    for (const EditCase& row : cases) {
        SCOPED_TRACE(row.name);
        CXmlDoc doc(row.xml);
        ASSERT_TRUE(doc.FindElement());
        ASSERT_TRUE(doc.FindChildElement());
        ASSERT_TRUE(doc.EnterElement());
        // The first child of the first child of the root in the broken case.
        if (std::string(row.name) == "in a broken document") {
            // The unended <a> keeps no children, so <b> is its next sibling. Leaving makes <a> the
            // child again, and the find goes on behind it.
            ASSERT_TRUE(doc.LeaveElement());
            ASSERT_TRUE(doc.FindChildElement(u"b"));
            ASSERT_TRUE(doc.EnterElement());
        }
        ASSERT_TRUE(doc.SetAttribute(row.attribute, row.value));
        EXPECT_EQ(doc.GetDocText(), CString(row.result));
        EXPECT_EQ(doc.GetAttribute(row.attribute), CString(row.value));
        ExpectSameIndex(doc);
    }
}

TEST(XmlDocNavigationTest, IntegerSettersOnCurrentAndChild) {
    CXmlDoc doc(u"<right><item id='0101' value='0'/><item id='0102' value='0'/></right>");
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.FindChildElement(u"item"));
    ASSERT_TRUE(doc.FindChildElement(u"item"));
    ASSERT_TRUE(doc.SetChildAttributeInt(u"value", 1));
    // This inserts 11 characters ahead of both items, so their starts move. The child position
    // must still name the second item, which the read of value below confirms.
    ASSERT_TRUE(doc.SetAttributeInt(u"count", -3));
    EXPECT_EQ(doc.GetDocText(), CString(u"<right count=\"-3\"><item id='0101' value='0'/>"
                                        u"<item id='0102' value=\"1\"/></right>"));
    ExpectSameIndex(doc);
    EXPECT_EQ(doc.GetChildAttribute(u"value"), CString(u"1"));

    // An edit that would change how a broken tag reads is refused.
    CXmlDoc broken(u"<r><a b/><c/></r>");
    ASSERT_TRUE(broken.FindElement());
    ASSERT_TRUE(broken.FindChildElement(u"a"));
    ASSERT_TRUE(broken.EnterElement());
    // A refused edit returns false and must leave the text untouched.
    EXPECT_FALSE(broken.SetAttributeInt(u"x", 1));
    EXPECT_EQ(broken.GetDocText(), CString(u"<r><a b/><c/></r>"));
    CXmlDoc unbalanced(u"<r><a \"x></a></r>");
    ASSERT_TRUE(unbalanced.FindElement());
    ASSERT_TRUE(unbalanced.FindChildElement());
    ASSERT_TRUE(unbalanced.EnterElement());
    EXPECT_FALSE(unbalanced.SetAttributeInt(u"y", 1));

    CXmlDoc none(u"<a/>");
    EXPECT_FALSE(none.SetAttributeInt(u"x", 1)) << "no current element";
    EXPECT_FALSE(none.SetChildAttributeInt(u"x", 1));
    EXPECT_EQ(none.GetDocText(), CString(u"<a/>"));
}

TEST(XmlDocNavigationTest, AddElementAppendsToTheCurrentLevel) {
    CXmlDoc doc(u"<r><a/></r>");
    ASSERT_TRUE(doc.FindElement(u"r"));
    ASSERT_TRUE(doc.EnterElement());
    // The new element goes in front of </r> and becomes the current one, with its text escaped. A
    // \r\n follows it unless kXmlNoLineEnd is given, so the next element starts on a new line.
    ASSERT_TRUE(doc.AddElement(u"n", u"x<y"));
    EXPECT_EQ(doc.GetDocText(), CString(u"<r><a/><n>x&lt;y</n>\r\n</r>"));
    ExpectSameIndex(doc);
    EXPECT_EQ(doc.GetTextAt(doc.GetCurrentPosition()), CString(u"x<y"));
    ASSERT_TRUE(doc.AddElement(u"e", nullptr, kXmlNoLineEnd));
    EXPECT_EQ(doc.GetDocText(), CString(u"<r><a/><n>x&lt;y</n>\r\n<e/></r>"));
    ExpectSameIndex(doc);

    // Under a parent written as an empty element nothing is added.
    CXmlDoc empty(u"<r/>");
    ASSERT_TRUE(empty.FindElement());
    ASSERT_TRUE(empty.EnterElement());
    EXPECT_FALSE(empty.AddElement(u"x"));
    EXPECT_EQ(empty.GetDocText(), CString(u"<r/>"));

    // At the top level it goes to the end of the text.
    CXmlDoc top;
    top.SetText(CString(u""));
    ASSERT_TRUE(top.AddElement(u"a", nullptr, kXmlNoLineEnd));
    // Works without a find because AddElement has made <a> current.
    ASSERT_TRUE(top.SetAttribute(u"k", u"v"));
    EXPECT_EQ(top.GetDocText(), CString(u"<a k=\"v\"/>"));
}

TEST(XmlDocNavigationTest, RecordResultFormatsEntries) {
    CString result;
    CXmlDoc::RecordResult(result, u"read", u"", kXmlResultEncoding | kXmlResultLength, 12, -1);
    // With kXmlResultUpdate the existing read entry is changed in place: the encoding goes from
    // empty to UTF-8 and the length 12 stays. The flags choose which values are used, so the -1
    // arguments are ignored.
    CXmlDoc::RecordResult(result, u"read", u"UTF-8", kXmlResultUpdate | kXmlResultEncoding, -1, -1);
    CXmlDoc::RecordResult(result, u"file_error", u"a<\"b\">", kXmlResultMessage | kXmlResultNumber,
                          2, -1);
    CXmlDoc::RecordResult(result, u"nulls_removed", nullptr, kXmlResultCount, 3, -1);
    // There is no entry of this name to update, so nothing is added.
    CXmlDoc::RecordResult(result, u"missing", u"x", kXmlResultUpdate | kXmlResultType, -1, -1);
    EXPECT_EQ(result, CString(u"<read encoding=\"UTF-8\" length=\"12\"/>"
                              u"<file_error msg=\"a&lt;&quot;b&quot;&gt;\" n=\"2\"/>"
                              u"<nulls_removed count=\"3\"/>"));
}
