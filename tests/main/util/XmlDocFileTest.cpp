// Loading and saving documents in their encodings, byte for byte, and the encoding
// helpers behind them.

#include "CodePage.h"
#include "ProgramFolderFixture.h"
#include "XmlDoc.h"
#include "XmlEncoding.h"
#include "XmlTextConverter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Feeds known bytes to CXmlDoc through files and compares the text, flags, result entries and
// saved bytes with expected values. The small helpers turn one UTF-16 literal into the bytes of
// each encoding, so a test states its text once. A load sets both the text and the mark flag, and
// a later save relies on them, so the order of load, check and save matters; m_strResult is
// checked right after the call that filled it. The last tests call the encoding functions
// directly, without files, using tables of names, declarations and bytes.
std::string Utf8(const std::u16string& text) {
    return WideToMultiByte(CP_UTF8, text);
}
std::string Gbk(const std::u16string& text) {
    return WideToMultiByte(CP_GBK, text);
}

// Splits each unit by hand, so the result does not depend on the byte order of the machine: 中
// (0x4E2D) becomes 2D 4E, or 4E 2D with bigEndian. No mark is written; callers put it in front.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Counts direct entries only, subfolders included but not their contents.
std::size_t FileCount(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class XmlDocFileTest : public ProgramFolderTest {};

} // namespace

TEST_F(XmlDocFileTest, LoadAndSaveKeepEveryByte) {
    const std::u16string body = u"<r a=\"中文\">价格 &amp; 数量</r>";
    const std::u16string declaredGbk = u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n" + body;
    const std::u16string declaredUtf8 = u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r" + body;
    const std::string utf8 = Utf8(body);
    // body has 25 units, six of them Chinese, so its UTF-8 form has 25 + 6 * 2 = 37 bytes. Both
    // numbers are computed, so body can change without touching the table.
    const int utf8Length = static_cast<int>(utf8.size());
    const int units = static_cast<int>(body.size());
    const std::u16string count = std::u16string(CString(std::to_string(utf8Length)).str());
    const std::u16string unitCount = std::u16string(CString(std::to_string(units)).str());

    // An empty result means that the row leaves the entries unchecked, not that none are expected.
    struct FileCase {
        const char* name;
        std::string bytes;
        std::u16string text;
        int flags;
        std::u16string result;
    };
    // The read length counts bytes for UTF-8 but units for UTF-16: 37 against 25, although the
    // UTF-16 file has 50 bytes after its mark. UTF-16 needs no conversion, so those rows have no
    // converted_to entry; the big-endian one reports its swap instead.
    const std::vector<FileCase> cases = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8, body, kXmlBomUtf8,
         u"<bom/><read encoding=\"UTF-8\" length=\"" + count +
             u"\"/><converted_to encoding=\"UTF-16\" length=\"" + unitCount + u"\"/>"},
        {"UTF-8 without mark", utf8, body, 0,
         u"<read encoding=\"UTF-8\" length=\"" + count +
             u"\"/><converted_to encoding=\"UTF-16\" length=\"" + unitCount + u"\"/>"},
        {"UTF-8 declared", Utf8(declaredUtf8), declaredUtf8, 0, u""},
        {"GBK declared", Gbk(declaredGbk), declaredGbk, 0, u""},
        {"UTF-16LE with mark", "\xFF\xFE" + Utf16(body, false), body, kXmlBomUtf16Le,
         u"<bom/><read encoding=\"UTF-16LE\" length=\"" + unitCount + u"\"/>"},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16(body, true), body, kXmlBomUtf16Be,
         u"<bom/><read encoding=\"UTF-16BE\" length=\"" + unitCount + u"\"/><endian_swap/>"},
    };
    for (const FileCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_folder.write("in.xml", row.bytes);
        CXmlDoc doc;
        EXPECT_TRUE(doc.LoadFile(CString(m_folder.file("in.xml"))));
        EXPECT_EQ(doc.GetDocText(), CString(row.text));
        EXPECT_EQ(doc.GetDocFlags(), row.flags);
        if (!row.result.empty()) {
            EXPECT_EQ(doc.m_strResult, CString(row.result));
        }
        EXPECT_TRUE(doc.SaveFile(CString(m_folder.file("out.xml"))));
        // The save is told no encoding, so the bytes match only if the mark or the declaration
        // survived the load. Line ends must survive too: the declared rows hold a \r\n and a lone
        // \r.
        EXPECT_EQ(m_folder.read("out.xml"), row.bytes);
    }
}

TEST_F(XmlDocFileTest, DeclaredEncodingsAreReadWithTheirCodePage) {
    const std::u16string gbk = u"<?xml version=\"1.0\" encoding=\"GB2312\"?><r>你好</r>";
    m_folder.write("gbk.xml", Gbk(gbk));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(CString(m_folder.file("gbk.xml"))));
    // The declaration has 39 characters, the two tags 7 and the text 2, together 48 units. In GBK
    // the two Chinese characters take 4 bytes, hence 50 read.
    EXPECT_EQ(doc.m_strResult, CString(u"<read encoding=\"GB2312\" length=\"50\"/>"
                                       u"<converted_to encoding=\"UTF-16\" length=\"48\"/>"));
    ASSERT_TRUE(doc.FindElement(u"r"));
    EXPECT_EQ(doc.GetTextAt(doc.GetCurrentPosition()), CString(u"你好"));

    const std::u16string html =
        u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"/>"
        u"</head><body>价</body></html>";
    m_folder.write("page.html", Gbk(html));
    EXPECT_TRUE(doc.LoadFile(CString(m_folder.file("page.html"))));
    EXPECT_EQ(doc.GetDocText(), CString(html));
}

TEST_F(XmlDocFileTest, UndeclaredBytesAreTriedAsUtf8ThenAnsi) {
    // Not starting with '<', so the bytes decide.
    const std::u16string text = u"\r\n<r>你好</r>";
    m_folder.write("utf8.xml", Utf8(text));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(CString(m_folder.file("utf8.xml"))));
    EXPECT_EQ(doc.GetDocText(), CString(text));
    // Nine ASCII characters, line end included, and two Chinese ones: 9 + 2 * 3 = 15 bytes read
    // and 9 + 2 = 11 units. The utf8_detection entry says that the bytes were tested, not that
    // they passed.
    EXPECT_EQ(doc.m_strResult, CString(u"<read encoding=\"UTF-8\" length=\"15\"/><utf8_detection/>"
                                       u"<converted_to encoding=\"UTF-16\" length=\"11\"/>"));

    // In GBK the two characters are C4 E3 BA C3. C4 asks for a continuation byte and E3 is none,
    // so the UTF-8 test fails and the ANSI code page is used, which must read GBK for this test to
    // pass. The entry then has an empty encoding name and the length 9 + 2 * 2 = 13.
    m_folder.write("ansi.xml", Gbk(text));
    ASSERT_TRUE(doc.LoadFile(CString(m_folder.file("ansi.xml"))));
    EXPECT_EQ(doc.GetDocText(), CString(text));
    EXPECT_EQ(doc.m_strResult, CString(u"<read encoding=\"\" length=\"13\"/><utf8_detection/>"
                                       u"<converted_to encoding=\"UTF-16\" length=\"11\"/>"));
    // Without a mark or a declaration the save writes UTF-8.
    ASSERT_TRUE(doc.SaveFile(CString(m_folder.file("ansi.xml"))));
    EXPECT_EQ(m_folder.read("ansi.xml"), Utf8(text));
}

TEST_F(XmlDocFileTest, ZeroBytesAreDropped) {
    // The length must be given, since a string built from the pointer alone would end at the zero
    // byte after 'a'.
    m_folder.write("nulls.xml", std::string("<r>a\0b</r>", 10));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(CString(m_folder.file("nulls.xml"))));
    EXPECT_EQ(doc.GetDocText(), CString(u"<r>ab</r>"));
    EXPECT_EQ(doc.m_strResult,
              CString(u"<read encoding=\"UTF-8\" length=\"10\"/><nulls_removed count=\"1\"/>"
                      u"<converted_to encoding=\"UTF-16\" length=\"9\"/>"));
}

TEST_F(XmlDocFileTest, NewDocumentIsSavedAsUtf8WithoutMark) {
    CXmlDoc doc;
    doc.SetText(CString(u"<r>中</r>"));
    ASSERT_TRUE(doc.SaveFile(CString(m_folder.file("new.xml"))));
    EXPECT_EQ(m_folder.read("new.xml"), Utf8(u"<r>中</r>"));
    EXPECT_EQ(doc.m_strResult, CString(u"<converted_from encoding=\"UTF-16\" length=\"8\"/>"
                                       u"<write encoding=\"UTF-8\" length=\"10\"/>"));

    // A character that GBK lacks is written as '?' and reported.
    doc.SetText(CString(u"<?xml version=\"1.0\" encoding=\"gbk\"?><r>\U0001F600</r>"));
    ASSERT_TRUE(doc.SaveFile(CString(m_folder.file("lossy.xml"))));
    EXPECT_EQ(m_folder.read("lossy.xml"), "<?xml version=\"1.0\" encoding=\"gbk\"?><r>?</r>");
    EXPECT_NE(doc.m_strResult.Find(u"<conversion_loss/>"), -1);

    // Loading a mark and saving a new text keeps the mark.
    m_folder.write("bom.xml", "\xEF\xBB\xBF<a/>");
    // The mark flag set by this load outlives SetText, so an object reused for another text
    // carries the mark along.
    ASSERT_TRUE(doc.LoadFile(CString(m_folder.file("bom.xml"))));
    doc.SetText(CString(u"<b/>"));
    ASSERT_TRUE(doc.SaveFile(CString(m_folder.file("bom.xml"))));
    EXPECT_EQ(m_folder.read("bom.xml"), "\xEF\xBB\xBF<b/>");
}

TEST_F(XmlDocFileTest, FailuresLeaveFilesAsTheyWere) {
    CXmlDoc doc;
    EXPECT_FALSE(doc.LoadFile(CString(m_folder.file("missing.xml"))));
    EXPECT_EQ(doc.m_strResult, CString(u"<file_error msg=\"No such file or directory\" n=\"2\"/>"));
    EXPECT_TRUE(doc.GetDocText().IsEmpty());
    EXPECT_FALSE(doc.FindChildElement());

    doc.SetText(CString(u"<r/>"));
    EXPECT_FALSE(doc.SaveFile(CString(m_folder.file("no/such/folder/out.xml"))));
    EXPECT_EQ(doc.m_strResult, CString(u"<file_error msg=\"No such file or directory\" n=\"2\"/>"));

    // An encoding that cannot be written: the old file stays and no temporary is left.
    m_folder.write("keep.xml", "old contents");
    // Counted after keep.xml is written and before the save, so a later difference can only come
    // from the save.
    const std::size_t files = FileCount(m_folder.path());
    doc.SetText(CString(u"<?xml version=\"1.0\" encoding=\"x-iscii-de\"?><r/>"));
    EXPECT_FALSE(doc.SaveFile(CString(m_folder.file("keep.xml"))));
    EXPECT_NE(doc.m_strResult.Find(u"<file_error"), -1);
    EXPECT_EQ(m_folder.read("keep.xml"), "old contents");
    EXPECT_EQ(FileCount(m_folder.path()), files);

    // A file that is read but broken gives false and keeps what was read.
    m_folder.write("broken.xml", "<a><b></a>");
    // A false from LoadFile can mean that the file could not be read, or that it was read and is
    // not well-formed. The result entries tell the two apart.
    EXPECT_FALSE(doc.LoadFile(CString(m_folder.file("broken.xml"))));
    EXPECT_EQ(doc.GetDocText(), CString(u"<a><b></a>"));
    EXPECT_NE(doc.m_strResult.Find(u"unended_start_tag"), -1);

    m_folder.write("empty.xml", "");
    EXPECT_FALSE(doc.LoadFile(CString(m_folder.file("empty.xml"))));
    EXPECT_EQ(doc.m_strResult, CString(u"<read encoding=\"\" length=\"0\"/>"));
}

TEST_F(XmlDocFileTest, ProgramFolderPathsWithBackslashes) {
    m_folder.write("app.xml", "<r/>");
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadFile(u"\\app.xml"));
    EXPECT_TRUE(doc.SaveFile(u"\\copy.xml"));
    EXPECT_EQ(m_folder.read("copy.xml"), "<r/>");
}

TEST(XmlEncodingTest, CodePagesOfEncodingNames) {
    struct NameCase {
        const char16_t* name;
        int codePage;
    };
    // Capitals matter for UTF-32: UTF-32 and UTF-32BE give kXmlCodePageUtf32, but utf-32 gives
    // 12000. A trailing space is ignored, as cp1256 shows. An empty name gives 0, an unknown one
    // kXmlCodePageNotFound.
    const std::vector<NameCase> cases = {
        {u"", 0},
        {u"UTF-8", 65001},
        {u"utf8", 65001},
        {u"GB2312", 936},
        {u"gbk", 936},
        {u"GB18030", 54936},
        {u"Shift_JIS", 932},
        {u"ISO-8859-1", 28591},
        {u"UTF-16", 1200},
        {u"UTF-16BE", 1201},
        {u"UTF-32", kXmlCodePageUtf32},
        {u"UTF-32BE", kXmlCodePageUtf32},
        {u"utf-32", 12000},
        {u"cp1256 ", 1256},
        {u"cp1256", 1256},
        {u"big5", 950},
        {u"klingon", kXmlCodePageNotFound},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        EXPECT_EQ(CodePageFromEncodingName(row.name), row.codePage);
    }
    EXPECT_EQ(CodePageFromEncodingName(std::u16string(100, u'a').c_str()), kXmlCodePageNotFound);
}

TEST(XmlEncodingTest, DeclaredEncoding) {
    struct DeclarationCase {
        const char16_t* text;
        const char16_t* encoding;
    };
    // An XML declaration counts only from the very first character, so one leading space hides it,
    // and an encoding attribute on an ordinary element is ignored. In HTML the search for a meta
    // charset ends at </head> or at broken markup such as <<. The name is returned as spelled, so
    // GBK stays in capitals.
    const std::vector<DeclarationCase> cases = {
        {u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request/>", u"utf-8"},
        {u"<?XML Encoding='GBK'?><r/>", u"GBK"},
        {u"<?xml version=\"1.0\"?><r/>", u""},
        {u" <?xml encoding='gbk'?><r/>", u""},
        {u"<r encoding='gbk'/>", u""},
        {u"<HTML><HEAD><META HTTP-EQUIV='content-type' CONTENT='text/html;charset=big5'>", u"big5"},
        {u"<html><meta name='x'><meta http-equiv=\"Content-Type\" content=\"text/html\">", u""},
        {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=gbk\">", u""},
        {u"<html><<meta http-equiv=\"Content-Type\" content=\"charset=gbk\">", u""},
        {u"", u""},
    };
    for (const DeclarationCase& row : cases) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const std::u16string text(row.text);
        EXPECT_EQ(FindDeclaredEncoding(text.c_str(), static_cast<int>(text.size())),
                  CString(row.encoding));
    }
}

TEST(XmlEncodingTest, Utf8Detection) {
    struct BytesCase {
        std::string bytes;
        bool valid;
        bool failedAtEnd;
    };
    // failedAtEnd tells a sequence cut off by the end of the data from a wrong one. E4 opens a
    // sequence of three bytes: in the fourth row only two are there and more data could complete
    // it, while in the last row 41 is no continuation byte, whatever follows.
    const std::vector<BytesCase> cases = {
        {"plain", true, false},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", true, false},
        {"\xC4\xE3\xBA\xC3", false, false},
        {"ok\xE4\xBD", false, true},
        {"\xF8\x80\x80\x80", false, false},
        {"\xE4\x41\x80", false, false},
    };
    for (const BytesCase& row : cases) {
        SCOPED_TRACE(row.bytes);
        int multiByte = 0;
        // Starts as true, so a check that leaves it unwritten fails the rows expecting false.
        bool failedAtEnd = true;
        EXPECT_EQ(CheckUtf8Bytes(reinterpret_cast<const unsigned char*>(row.bytes.data()),
                                 static_cast<int>(row.bytes.size()), &multiByte, &failedAtEnd),
                  row.valid);
        EXPECT_EQ(failedAtEnd, row.failedAtEnd);
    }
}

TEST(XmlEncodingTest, OwnUtf32Conversions) {
    // A letter, a surrogate pair and a lone high surrogate: 4 units but 3 characters. The lone one
    // stands for no character and becomes '?'.
    const std::u16string text = u"A\U0001F600\xD800";
    CXmlTextConverter toUtf32(u"UTF-16", text.data(), static_cast<int>(text.size()));
    std::string bytes;
    EXPECT_EQ(toUtf32.Convert(u"UTF-32", nullptr, &bytes), 3);
    // Convert returns units of the target, here 3, while the buffer holds 3 * 4 = 12 bytes, lowest
    // byte first: U+1F600 is 00 F6 01 00. The source length passed to the constructor is in units
    // as well, so the way back takes 3, not 12.
    EXPECT_EQ(bytes, std::string("A\0\0\0\x00\xF6\x01\0?\0\0\0", 12));

    CXmlTextConverter back(u"UTF-32", bytes.data(), 3);
    std::u16string wide;
    // The pair takes two units again: 1 + 2 + 1 = 4. As UTF-8 below it takes four bytes: 1 + 4 + 1
    // = 6.
    EXPECT_EQ(back.Convert(u"UTF-16", &wide, nullptr), 4);
    EXPECT_EQ(wide, u"A\U0001F600?");
    std::string utf8;
    EXPECT_EQ(back.Convert(u"UTF-8", nullptr, &utf8), 6);
    EXPECT_EQ(utf8, "A\xF0\x9F\x98\x80?");
    EXPECT_EQ(back.Convert(u"GBK", nullptr, &utf8), 0);
}
