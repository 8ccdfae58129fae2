// The standard templates: each loads and fits its page whole, also the voucher the print
// dialog sets up on a note type's first opening; every template the program opens is
// shipped; and every field a template asks for is a field of its note type.

#include "ShippedNotes.h"
#include "ShopFixture.h"

#include "NoteLayout.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

bool FitsWhole(const CNoteTemplate& note, int pageKind, long rows) {
    CNoteLayoutInput input;
    input.note = &note;
    input.setup = CNotePageSetup::ForPageKind(pageKind);
    input.pageKind = pageKind;
    input.entryCounts = {rows};
    input.entriesPerPage = rows;
    input.value = [](const QString&, long, long) { return QString(); };
    return LayoutNote(input).fits;
}

// Every "Name.ndf" text in the sources under the folder.
std::set<std::string> NoteFilesNamedIn(const std::filesystem::path& folder) {
    const std::regex quoted("\"([A-Za-z]+\\.ndf)\"");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), quoted), end; it != end; ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

class ShippedNoteTemplatesTest : public ShopFixture {};

} // namespace

TEST_F(ShippedNoteTemplatesTest, EachLoadsAndFitsItsPageAndTheFirstOpeningsVoucher) {
    const QStringList files = AllShippedNotes();
    ASSERT_GE(files.size(), 30 + 1 + 14);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const CNoteTemplate note = ShippedNote(file);
        ASSERT_FALSE(note.table.IsEmpty());
        EXPECT_TRUE(NoteFields(note).count(QStringLiteral("@店铺名称")));
        // The dialog's first opening sets up the voucher with 18 rows for every type but
        // the bill lists, which get A4 with 30.
        EXPECT_TRUE(FitsWhole(note, NOTE_PAGEKIND_VOUCHER, 18));
        if (note.pageKind == NOTE_PAGEKIND_A4) {
            EXPECT_TRUE(FitsWhole(note, NOTE_PAGEKIND_A4, 30));
            EXPECT_LE(note.table.WidthMm(), 190.0 + 0.01);
        }
    }
}

TEST_F(ShippedNoteTemplatesTest, EveryTemplateTheProgramOpensIsShipped) {
    const QStringList shipped = ShippedNoteFiles();
    const std::set<std::string> named = NoteFilesNamedIn(LUMARO_SOURCE_DIR "/main");
    EXPECT_GE(named.size(), 30u);
    for (const std::string& name : named) {
        EXPECT_TRUE(shipped.contains(QString::fromStdString(name))) << name;
    }
    for (const CString& name : Column(u"select FNoteFileName from NoteType")) {
        EXPECT_TRUE(shipped.contains(QString::fromStdString(name.ToUtf8()))) << name.ToUtf8();
    }
}

TEST_F(ShippedNoteTemplatesTest, EveryFieldIsACaptionOfItsNoteType) {
    std::map<QString, CString> typeOfFile;
    CppSQLite3Query types = m_db.execQuery(u"select FNoteFileName, FCode from NoteType");
    for (; !types.eof(); types.nextRow()) {
        typeOfFile[QString::fromStdString(CString(types.getStringField(0)).ToUtf8())] =
            types.getStringField(1);
    }
    types.finalize();
    for (const QString& file : AllShippedNotes()) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(typeOfFile.count(NoteFileName(file))) << "no note type prints it";
        std::set<QString> captions;
        for (const CString& caption :
             Column(m_db.execQuery(u"select FCitationName from NoteCitation where FNoteType=?",
                                   typeOfFile[NoteFileName(file)]),
                    u"FCitationName")) {
            captions.insert(QString::fromStdString(caption.ToUtf8()));
        }
        for (const QString& field : NoteFields(ShippedNote(file))) {
            EXPECT_TRUE(IsOneOf(field, captions)) << field.toStdString();
        }
    }
}

TEST_F(ShippedNoteTemplatesTest, TheReceiptAndProductCodeFormsAreThoseTheRestoreMenuOffers) {
    // The receipt only for the sales bill; a product-code form for every listed note type
    // that has a NoteType row, and for no other.
    const std::set<std::string> prodcodeTypes = {
        "销售单",       "进货单",       "货品库存",         "库存流水",     "库存统计报告",
        "货品利润报告", "货品利润明细", "客户利润明细",     "应收对账单",   "应付对账单",
        "库存预警报告", "销售统计报告", "销售统计报告明细", "进货统计报告", "进货统计报告明细"};
    std::set<std::string> expected;
    CppSQLite3Query types = m_db.execQuery(u"select FNoteTypeName, FNoteFileName from NoteType");
    for (; !types.eof(); types.nextRow()) {
        if (prodcodeTypes.count(CString(types.getStringField(0)).ToUtf8())) {
            expected.insert("ProdcodeNoteFiles/" + CString(types.getStringField(1)).ToUtf8());
        }
    }
    types.finalize();
    EXPECT_EQ(14u, expected.size()) << "库存流水 has no NoteType row";
    expected.insert("SamllNoteFiles/SaleBill.ndf");
    std::set<std::string> shipped;
    for (const QString& note : AllShippedNotes()) {
        if (!note.startsWith(QStringLiteral("BackupNoteFiles/"))) {
            shipped.insert(note.toStdString());
        }
    }
    EXPECT_EQ(expected, shipped);

    // The receipt fits an 80 mm roll; the product-code forms lead with the code.
    EXPECT_LE(ShippedNote(QStringLiteral("SamllNoteFiles/SaleBill.ndf")).table.WidthMm(),
              72.0 + 0.01);
    for (const std::string& note : expected) {
        if (note.rfind("ProdcodeNoteFiles/", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(note);
        const CNoteTemplate form = ShippedNote(QString::fromStdString(note));
        const CNoteTemplate standard = ShippedNote(NoteFileName(QString::fromStdString(note)));
        ASSERT_GE(form.table.columns.size(), 2u);
        EXPECT_EQ(QStringLiteral("@货品代码"), form.table.columns[1].field);
        EXPECT_EQ(NoteFields(standard), NoteFields(form));
        EXPECT_NEAR(standard.table.WidthMm(), form.table.WidthMm(), 0.01);
    }
}
