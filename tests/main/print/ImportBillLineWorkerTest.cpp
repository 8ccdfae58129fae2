// The bill-line imports into BillIofoL over real files and a real account set: the text
// lines and their field counts, the encodings by byte-order mark, title lines, the price
// format, the failures of the text form, and the Excel form's counts across batches.

#include "BillLineStaging.h"
#include "CodePage.h"
#include "DataImportDlg.h"
#include "ImportBillLineWorkers.h"
#include "ImportWorkerTestSupport.h"
#include "ImportWorkers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace {

// Each test drives an import over a file it has just written and then reads the stored lines back
// through CBillLineStaging, so the parser, the price format and the table are checked together.
// The helpers form one path: WriteBytes makes the file, RunText imports it, Staged turns the rows
// into text that can be compared in one step.
class ImportBillLineWorkerTest : public ImportWorkerTest {
protected:
    // The base SetUp has to come first, because Prepare already works on m_context.m_db. Both
    // formats are set here so that a test which needs other decimals can change just its own.
    void SetUp() override {
        ImportWorkerTest::SetUp();
        m_context.m_strCountFmt = u"%.02f";
        m_context.m_strPriceFmt = u"%.02f";
        CBillLineStaging(m_context.m_db).Prepare();
    }

    // The counter gives each call a new name, so a test that loops over cases never reads the file
    // of an earlier one. Binary mode keeps "\r\n" and the two-byte characters exactly as they were
    // built.
    std::string WriteBytes(const std::string& bytes) {
        const std::string path = m_folder.file("lines" + std::to_string(++m_files) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Writes the byte-order mark and then the code units one by one, so a character outside the
    // 16-bit range passes as its two surrogates. The comma U+FF0C becomes FF 0C in big-endian
    // order and 0C FF in little-endian order.
    static std::string Utf16(const CString& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t ch : text.str()) {
            const char high = static_cast<char>(ch >> 8);
            const char low = static_cast<char>(ch & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    }
    // NewBoxes runs before the import so that Boxes() afterwards holds the messages of this run
    // alone; the failure test relies on that when it counts one box after each of two runs.
    int RunText(const std::string& path) {
        NewBoxes();
        return ImportBillLinesFromText(m_context, CString(path), nullptr);
    }
    // The staged lines as "code|name|count|price".
    std::vector<std::string> Staged() {
        std::vector<std::string> rows;
        for (const BillLineStagingRow& row : CBillLineStaging(m_context.m_db).ReadAll()) {
            rows.push_back(row.prodCode.ToUtf8() + "|" + row.prodeName.ToUtf8() + "|" +
                           row.prodNum.ToUtf8() + "|" + row.prodPrice.ToUtf8());
        }
        return rows;
    }

    int m_files = 0;
};

TEST_F(ImportBillLineWorkerTest, TextLinesByTheirFields) {
    struct Case {
        const char* line;
        std::vector<std::string> staged;
    };
    // Four fields are code, name, count and price; three fields are the same without the code.
    // One, two or five fields stage nothing, nor does an empty name or the title text in the
    // name's place. The count stays text, so "十个" is kept, while an unreadable price becomes a
    // plain 0 and -2.555 is rounded to -2.56.
    const Case cases[] = {
        {"A01,螺丝,10,￥2.5", {"A01|螺丝|10|2.50"}},
        {"螺丝,10,2.5", {"|螺丝|10|2.50"}},
        {"A01,螺丝", {}},
        {"螺丝", {}},
        {"", {}},
        {"A01,螺丝,10,2.5,多余", {}},
        {"A01,,10,2.5", {}},
        {"A01,螺丝,十个,不详", {"A01|螺丝|十个|0"}},
        {"A01,螺丝,10,-2.555", {"A01|螺丝|10|-2.56"}},
        {"货品代码,品名规格(必填),数量,单价", {}},
        {"X9,品名规格(必填),1,2", {}},
        {"品名规格(必填),1,2", {}},
        // Text cleaning: the apostrophe cannot reach the statement.
        {" A'1 ,螺'丝,1,2", {"A*1|螺*丝|1|2.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Staged() is compared as a whole, so a row left by the previous case would fail this one.
        CBillLineStaging(m_context.m_db).Prepare();
        // The result is 1 for the skipped lines too: a line that stages nothing is neither a
        // failure nor a reason for a message.
        EXPECT_EQ(RunText(WriteBytes(CStringToGbk(CString::FromUtf8(c.line)) + "\r\n")), 1);
        EXPECT_EQ(Staged(), c.staged);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(ImportBillLineWorkerTest, ThePriceTakesThePriceDecimals) {
    // The two formats differ on purpose. With "%.0f" applied the count 10.5 would lose its
    // fraction, yet it is stored as 10.5; the price 2.5 follows "%.03f" and becomes 2.500.
    m_context.m_strCountFmt = u"%.0f";
    m_context.m_strPriceFmt = u"%.03f";
    EXPECT_EQ(RunText(WriteBytes("A01,luosi,10.5,2.5")), 1);
    EXPECT_EQ(Staged(), std::vector<std::string>{"A01|luosi|10.5|2.500"});
}

TEST_F(ImportBillLineWorkerTest, EveryEncodingAndCommaFormGivesTheSameRows) {
    // One text with a title line, a line of four fields, one of three, one of two that is dropped,
    // an empty line and a last line without a line end. Three rows must remain.
    const CString ascii = u"货品代码,品名规格(必填),数量,单价\r\nA01,螺丝,10,￥2.5\r\n"
                          u"螺母,3,1.25\r\nA03,垫片\r\n\r\nB7,弹簧,2,0.5";
    CString fullWidth = ascii;
    fullWidth.Replace(u",", u"\uFF0C");
    CString lineFeeds = fullWidth;
    // Made from the full-width copy, so the LF-only case tests both differences at once.
    lineFeeds.Remove(u'\r');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"GBK", CStringToGbk(ascii)},
        {"GBK, full-width commas", CStringToGbk(fullWidth)},
        {"UTF-16LE", Utf16(ascii, false)},
        {"UTF-16BE", Utf16(ascii, true)},
        {"UTF-16LE, full-width commas, LF only", Utf16(lineFeeds, false)},
        {"UTF-16BE, full-width commas", Utf16(fullWidth, true)},
    };
    // A null locale asks for the current one without changing it. The result is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    const std::string localeBefore = std::setlocale(LC_CTYPE, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillLineStaging(m_context.m_db).Prepare();
        EXPECT_EQ(RunText(WriteBytes(c.bytes)), 1);
        EXPECT_EQ(Staged(),
                  (std::vector<std::string>{"A01|螺丝|10|2.50", "|螺母|3|1.25", "B7|弹簧|2|0.50"}));
        // The import must leave the character locale of the process as it found it, whichever
        // encoding the file had.
        EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), localeBefore);
    }
}

TEST_F(ImportBillLineWorkerTest, TextFailuresAreToldAndCommittedBatchesStay) {
    // This row is put in directly so that the unreadable file can be seen to clear nothing. It
    // also counts towards the trigger's limit below.
    CBillLineStaging(m_context.m_db).Append(u"", u"旧行", u"1", u"1");
    // A file that cannot be read leaves the table as it was.
    EXPECT_EQ(RunText(m_folder.file("missing.txt")), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, u"提示");
    EXPECT_EQ(Boxes()[0].text, u"导入货品资料失败，请重试！");
    EXPECT_EQ(Boxes()[0].iconKind, 48);
    EXPECT_EQ(Staged().size(), 1u);

    // A failure in the second batch: the first 5001 lines were committed before it.
    std::string text;
    // The 12000 lines are enough to go well past the first batch, so the failure falls after a
    // commit.
    for (int i = 1; i <= 12000; ++i) {
        text += "P" + std::to_string(i) + ",name" + std::to_string(i) + ",1,2\n";
    }
    // The old row and the first batch make 5002 rows. The second batch can add 998 more, and the
    // insert after those meets 6000 rows and is aborted. Those 998 are rolled back with their
    // batch, which leaves 1 + 5001.
    m_context.m_db.execDML(u"create trigger FailLate before insert on BillIofoL when "
                           u"(select count(*) from BillIofoL) >= 6000 begin select "
                           u"raise(abort, 'disk full'); end;");
    EXPECT_EQ(RunText(WriteBytes(text)), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"导入货品资料失败，请重试！");
    EXPECT_EQ(Staged().size(), 1u + 5001u);
    EXPECT_FALSE(m_context.m_db.isInTransaction());
}

TEST_F(ImportBillLineWorkerTest, ExcelLinesAreCountedAcrossTheirBatches) {
    // The sheet has 12002 data rows. Only X1, which has no name, counts as failed; X2 has an
    // unreadable price and is stored with 0, so 12001 succeed.
    SheetRows rows{{"货品代码", "品名规格(必填)", "数量", "单价"}};
    for (int i = 1; i <= 12000; ++i) {
        rows.push_back(
            {"P" + std::to_string(i), "货" + std::to_string(i), "#" + std::to_string(i), "￥1.5"});
    }
    rows.push_back({"X1", "", "1", "1"});
    rows.push_back({"X2", "无价", "1", "不详"});
    CImportBillLines worker(m_context);
    RunFile(worker, Sheet(rows));
    ASSERT_EQ(BoxTexts().size(), 1u);
    // Only the text before the first line break is compared.
    EXPECT_EQ(BoxTexts()[0].substr(0, BoxTexts()[0].find("\r\n")),
              "您共处理12002条记录,其中：12001条成功，1条失败！");
    const std::vector<std::string> staged = Staged();
    ASSERT_EQ(staged.size(), 12001u);
    EXPECT_EQ(staged.front(), "P1|货1|1|1.50");
    // Index 11999 is the 12000th row; looking at both ends and here shows that no row was lost or
    // moved where one batch ends and the next begins.
    EXPECT_EQ(staged[11999], "P12000|货12000|12000|1.50");
    EXPECT_EQ(staged.back(), "X2|无价|1|0");
}

TEST_F(ImportBillLineWorkerTest, TheDialogRunsTheRegisteredWorkers) {
    RegisterImportWorkers();
    CDataImportDlg dialog(m_context);
    // The kind is set before OnInitDialog, and the radio handler is called after it, in the order
    // in which a user would meet them.
    dialog.m_nImportType = 5;
    dialog.OnInitDialog();
    dialog.OnRadioTxt();
    NewBoxes();
    EXPECT_EQ(dialog.RunImport(CString(WriteBytes(CStringToGbk(u"A01,螺丝,10,2.5")))), 1);
    EXPECT_EQ(Staged(), std::vector<std::string>{"A01|螺丝|10|2.50"});

    dialog.OnRadioExcel();
    const std::string sheet = Sheet({{"标题"}, {"B02", "螺母", "3", "1"}});
    EXPECT_EQ(dialog.RunImport(CString(sheet)), 1);
    // Only the last row is looked at, so this holds whether or not the row of the text import is
    // still in the table.
    EXPECT_EQ(Staged().back(), "B02|螺母|3|1.00");

    // Kind 4 reaches the products worker and the main window's cache replay.
    CDataImportDlg products(m_context);
    products.m_nImportType = 4;
    products.OnInitDialog();
    EXPECT_EQ(products.RunImport(CString(Sheet({{"标题"}, {"A01", "螺丝"}}))), 1);
    EXPECT_EQ(Int(u"select count(*) from Products where ProductName='螺丝' and IsLocal=1"), 1);
    // One replay in all after three runs on the same context: the two bill-line imports have not
    // asked for any.
    EXPECT_EQ(m_context.m_replays, 1);
}

} // namespace
