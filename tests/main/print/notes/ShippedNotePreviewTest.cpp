// Previews of shipped templates through the print dialog on staged data: the shop, the
// title, the entries and the sums print, whole on the page the setup gives; the pages are
// saved as screenshots for a look.

#include "NotePrintFixture.h"
#include "ShippedNotes.h"
#include "ShopBuilders.h"

#include "CustomerBLL.h"
#include "NoteLayout.h"
#include "NotePainter.h"
#include "PurBLL.h"
#include "StocksBLL.h"

#include <QDir>

#include <map>

namespace {

// Runs shipped templates through the print dialog or straight through the layout, then checks the
// resulting document and saves its first page as an image. The dialog tests follow one order: copy
// the template into the test's folder, stage rows in SysPrintData, preview with the entry count
// the staging returned, then compare texts. The fixture's printer collects each previewed document
// in m_previewed, and that is where the tests read their results.
class ShippedNotePreviewTest : public NotePrintTest {
protected:
    // The folder is created first because copy_file does not create missing parents. With
    // overwrite_existing a template that is already in place is replaced; without it copy_file
    // would fail.
    void Ship(const char* file) {
        std::filesystem::create_directories(m_folder.path() / "BackupNoteFiles");
        std::filesystem::copy_file(std::string(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles/") +
                                       file,
                                   m_folder.path() / "BackupNoteFiles" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The first opening's printer setup: the user takes the paper offered, or A4.
    void AnswerPrintSetupWithA4() {
        // Returning true accepts the setup written through the reference. It has to be installed
        // before Preview opens the dialog. The cash journal test leaves it out and expects 241 ×
        // 140 mm paper, while the stock summary installs it and expects 210 × 297.
        m_printer->m_printSetupAnswer = [](CNotePageSetup& setup) {
            setup = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_A4);
            return true;
        };
    }
    // Previews the staged job; the one document shown.
    CNoteDocument Preview(const CString& type, const CString& file, long entries) {
        // The entry count must be the one reported for the rows now in SysPrintData, since the
        // dialog is told it and does not get it from this helper's other arguments.
        auto dialog = Dialog(NOTEPRINT_PREVIEW, entries, type, file);
        dialog->m_strCaption = type + u"打印";
        dialog->DoModal();
        EXPECT_TRUE(Messages().empty());
        // Counts all documents collected so far, so a second Preview in the same test would need
        // m_previewed cleared first. If nothing was shown, an empty document is returned instead
        // of reading the back of an empty list, and Save then fails on its missing pages.
        EXPECT_EQ(1u, m_printer->m_previewed.size());
        return m_printer->m_previewed.empty() ? CNoteDocument() : m_printer->m_previewed.back();
    }
    static void Save(const CNoteDocument& document, const char* name) {
        // Leaves only Save, not the calling test. It protects the rendering of page 0, which needs
        // at least one page.
        ASSERT_FALSE(document.pages.empty());
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        EXPECT_TRUE(RenderNotePage(document, 0, 150)
                        .save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }
    // Each expected string must equal a whole text of the document, because QStringList::contains
    // does not search inside elements. ￥50.00 is therefore not satisfied by a printed ￥150.00. On
    // failure all texts are listed, separated by bars.
    static void ExpectTexts(const CNoteDocument& document, std::initializer_list<const char*> all) {
        const QStringList texts = AllTexts(document);
        for (const char* expected : all) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
                << expected << "\n"
                << texts.join(u'|').toStdString();
        }
    }
};

} // namespace

TEST_F(ShippedNotePreviewTest, TheCashJournalOnTheFirstOpeningsVoucher) {
    Ship("AccItemBill.ndf");
    const long entries = StageJournal(2);
    const CNoteDocument document = Preview(kJournalType, kJournalFile, entries);
    EXPECT_TRUE(document.fits);
    EXPECT_EQ(QSizeF(241, 140), document.setup.paperMm);
    ExpectTexts(document, {"小店", "资金流水", "2012-03-01", "2012-03-31", "期初结存", "利息收入",
                           "￥50.00", "￥150.00", "合计"});
    Save(document, "ShippedNoteAccItemBill.png");
}

TEST_F(ShippedNotePreviewTest, TheStockSummaryOnA4) {
    Ship("CostList.ndf");
    AnswerPrintSetupWithA4();
    NewProduct(m_ctx.m_db, u"苹果", u"PG01", 10, 5);
    // The long name with spaces and mixed scripts strains the column width. The test looks for the
    // code PG02 and the fits flag, and does not expect the name as one text.
    NewProduct(m_ctx.m_db, u"红富士苹果 一级 5kg装", u"PG02", 4, 30);
    long count = 0;
    m_ctx.m_db.execDML(u"delete from SysPrintData");
    // The wide range of dates keeps the result independent of the day the test runs, as NewProduct
    // is given no date.
    ASSERT_EQ(0, CStocksBLL().InsertPrintDataByInfo(m_ctx.m_db, u"", u"2000-01-01", u"2099-12-31",
                                                    u"库存统计报告", 1, count, u"", {}));
    const CNoteDocument document = Preview(u"库存统计报告", u"CostList.ndf", count);
    EXPECT_TRUE(document.fits);
    EXPECT_EQ(QSizeF(210, 297), document.setup.paperMm);
    ExpectTexts(document, {"小店", "库存统计报告", "苹果", "PG02", "期初数量", "结存金额", "合计"});
    Save(document, "ShippedNoteCostList.png");
}

TEST_F(ShippedNotePreviewTest, APurchaseBillOnTheVoucher) {
    Ship("PurBill.ndf");
    CString error;
    ASSERT_GT(CCustomerBLL().InsertCompany(m_ctx.m_db, u"甲供应商", u"甲供应商", u"GYS01", u"赵六",
                                           u"020-1234", u"", u"", u"", u"路3号", u"", u"0", u"", 0,
                                           2, error),
              0)
        << error.ToUtf8();
    AddAccount(m_ctx.m_db, u"工行", u"100");
    BillInput bill;
    bill.code = u"JHD202403010001";
    bill.account = u"工行";
    bill.date = u"2024-03-01";
    bill.partner = u"甲供应商";
    bill.paid = u"10";
    bill.remark = u"月初补货";
    // The lines come to 3 × 10 + 2 × 5 = 40, printed as ￥40.00, and the paid 10 appears as ￥10.00.
    bill.lines = {{u"PG01", u"苹果", u"个", 3, 10, u""}, {u"ZAO01", u"枣", u"斤", 2, 5, u""}};
    Purchase(m_ctx.m_db, bill);
    long lines = 0;
    m_ctx.m_db.execDML(u"delete from SysPrintData");
    ASSERT_EQ(0, CPurBLL().InsertPrintData(m_ctx.m_db, bill.code, 0, lines, error));
    const CNoteDocument document = Preview(u"进货单", u"PurBill.ndf", lines);
    EXPECT_TRUE(document.fits);
    // The title is expected with its spaces, 进 货 单, and so differs from the note type 进货单 that the
    // rows are staged and previewed under. The phone and the remark come from the supplier and the
    // bill entered above.
    ExpectTexts(document, {"小店", "进 货 单", "甲供应商", "JHD202403010001", "苹果", "枣",
                           "020-1234", "月初补货", "￥40.00", "￥10.00"});
    Save(document, "ShippedNotePurBill.png");
}

TEST_F(ShippedNotePreviewTest, EveryTemplateWithItsCaptionsInPlaceIsSaved) {
    // As the designer shows them: the captions stand for the values, three entries.
    for (const QString& file : AllShippedNotes()) {
        SCOPED_TRACE(file.toStdString());
        const CNoteTemplate note = ShippedNote(file);
        CNoteLayoutInput input;
        // Only a pointer is stored, so note has to outlive the LayoutNote call; both sit in the
        // same loop pass.
        input.note = &note;
        input.setup = CNotePageSetup::ForPageKind(note.pageKind);
        input.pageKind = note.pageKind;
        input.entryCounts = {3};
        // Returns the caption itself for every entry, so no database rows or dialog are needed.
        input.value = [](const QString& caption, long, long) { return caption; };
        const CNoteDocument document = LayoutNote(input);
        ASSERT_EQ(1u, document.pages.size());
        // Keeps equal file names from different folders apart. SamllNoteFiles/SaleBill.ndf is
        // saved as notes/SamllNoteFiles/SaleBill.png, while a note from BackupNoteFiles goes
        // directly into notes.
        const QString folder =
            QStringLiteral(LUMARO_SCREENSHOT_DIR "/notes/") +
            (file.startsWith(QStringLiteral("BackupNoteFiles/")) ? QString()
                                                                 : file.section(u'/', 0, 0) + u'/');
        QDir().mkpath(folder);
        EXPECT_TRUE(RenderNotePage(document, 0, 150)
                        .save(folder + NoteFileName(file).replace(QStringLiteral(".ndf"),
                                                                  QStringLiteral(".png"))));
    }
}

TEST_F(ShippedNotePreviewTest, TheReceiptAndProductCodeFormsPrintEverySampledValue) {
    // As the template centre shows them after a restore and a save: from NoteFiles, on the
    // sample rows.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    CppSQLite3Query types =
        m_ctx.m_db.execQuery(u"select FNoteTypeName, FNoteFileName from NoteType");
    std::map<QString, CString> typeOfFile;
    for (; !types.eof(); types.nextRow()) {
        // Maps file name (column 1) to type name (column 0), the reverse of the table's order,
        // because the loop below starts from files. If two types name the same file, the later row
        // wins.
        typeOfFile[QStringOf(CString(types.getStringField(1)))] = types.getStringField(0);
    }
    // Closes the statement before the dialogs work on the same database, so no read is left open
    // on it.
    types.finalize();
    for (const QString& note : AllShippedNotes()) {
        if (note.startsWith(QStringLiteral("BackupNoteFiles/"))) {
            continue;
        }
        SCOPED_TRACE(note.toStdString());
        const QString file = NoteFileName(note);
        // Has to come before the lookup below, since operator[] on a map would silently insert an
        // empty type for an unknown file.
        ASSERT_TRUE(typeOfFile.count(file));
        const CString type = typeOfFile[file];
        std::filesystem::create_directories(m_folder.path() / "NoteFiles");
        // The source folder is dropped from the target path, so notes with the same file name land
        // on the same place. Overwriting makes sure the dialog opens the one this pass is about.
        std::filesystem::copy_file(LUMARO_SOURCE_DIR "/resources/" + note.toStdString(),
                                   m_folder.path() / "NoteFiles" / file.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        // Drops the previous note's document, so the count of exactly one below holds for every
        // pass. The document reference taken later points into this list and is valid only until
        // the next clear.
        m_printer->m_previewed.clear();
        auto dialog = Dialog(NOTEPRINT_PREVIEW, 1, type, CStringOf(file));
        dialog->m_bUseSampleData = 1;
        dialog->DoModal();
        EXPECT_TRUE(Messages().empty());
        ASSERT_EQ(1u, m_printer->m_previewed.size());
        const CNoteDocument& document = m_printer->m_previewed.back();
        EXPECT_TRUE(document.fits);
        const QStringList texts = AllTexts(document);
        int filled = 0;
        for (const QString& field : NoteFields(ShippedNote(note))) {
            // The marker is a value no field is expected to hold. If GetFieldValue leaves it
            // untouched, the field had no value to give and is skipped.
            CString value = u"\x01";
            // The expected values come from the dialog that just printed, so the test compares its
            // field values with the texts laid out and needs no copy of the sample rows.
            dialog->GetFieldValue(CStringOf(field), 1, -1, value);
            if (value == u"\x01" || value.IsEmpty()) {
                continue; // no sample row, or an empty one
            }
            ++filled;
            EXPECT_TRUE(texts.contains(QStringOf(value)))
                << field.toStdString() << " = " << value.ToUtf8() << "\n"
                << texts.join(u'|').toStdString();
        }
        // Without a minimum, a note whose fields were all skipped would pass with nothing
        // compared.
        EXPECT_GE(filled, 4);
        if (note == QStringLiteral("SamllNoteFiles/SaleBill.ndf")) {
            Save(document, "ShippedNoteReceiptSaleBill.png");
        }
    }
}
