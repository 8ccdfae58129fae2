/*
 * Gives the print dialog tests a working program folder, an open account set with one shipped
 * template, and a fake printer and message box that record what reaches them. A typical test
 * stages rows with StageJournal, may put a setup in place with StoreSetup, then builds a dialog
 * and runs it. Helpers and dialog meet in the database of m_ctx, where SysPrintData holds the
 * staged rows and NoteType the setup. Leaving out StoreSetup makes the dialog run a first opening.
 */
#pragma once

// A real account set in a temp program folder, the page context over it, the fake printer,
// the scripted message box and the templates of the print dialog's tests.

#include "AccountBLL.h"
#include "AccountSetDB.h"
#include "FakeNotePrinter.h"
#include "NotePrintDlg.h"
#include "NoteTemplate.h"
#include "PageContext.h"
#include "ProgramFolderFixture.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinnedTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

constexpr const char16_t* kJournalType = u"资金流水";
constexpr const char16_t* kJournalFile = u"AccItemBill.ndf";

class NotePrintTest : public ProgramFolderTest {
protected:
    // The order counts: the base class comes first because the later steps use its folder, and the
    // account set has to be open before any SQL runs. A fatal failure here keeps the test body
    // from running.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        StartSkinnedTestApplication();
        CopyBuiltSkinPictures(m_folder.path());
        CAccountSetDB accountSet(m_ctx.m_db, m_ctx.m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        m_ctx.m_db.execDML(u"update SystemInfo set CompanyName='小店', StoreAddress='路1号'");
        ShipTemplate(kJournalFile, JournalNote());
    }

    // The journal: shop and period above, one row per entry, the sums below.
    static CNoteTemplate JournalNote() {
        CNoteTemplate note;
        note.pageKind = 2;
        const auto field = [&note](const char* caption, QRectF rect, CNoteBand band) {
            CNoteObject object;
            object.style.type = NOTE_TYPE_FIELD;
            object.field = QString::fromUtf8(caption);
            object.rectMm = rect;
            object.band = band;
            note.objects.push_back(object);
        };
        CNoteObject title;
        title.text = QStringLiteral("资金流水单");
        title.rectMm = QRectF(0, 0, 100, 6);
        note.objects.push_back(title);
        field("@店铺名称", {0, 7, 80, 5}, CNoteBand::Header);
        field("起始日期", {90, 7, 40, 5}, CNoteBand::Header);
        // This y of 1 belongs to the footer band, below the table; measured from the page top it
        // would lie on the title, which covers 0 to 6 mm.
        field("@收入合计", {0, 1, 60, 5}, CNoteBand::Footer);
        field("@结余合计", {70, 1, 60, 5}, CNoteBand::Footer);
        note.table.originMm = QPointF(0, 14);
        note.table.headingHeightMm = 5;
        note.table.rowHeightMm = 5;
        for (const char* caption : {"行号", "业务日期", "摘要", "收入", "支出", "结余"}) {
            const QString text = QString::fromUtf8(caption);
            note.table.columns.push_back({text, QStringLiteral("@") + text, 35, CNoteAlign::Left});
        }
        return note;
    }

    void ShipTemplate(const CString& file, const CNoteTemplate& note) {
        // A failed ASSERT leaves only this helper; a test that calls it would carry on.
        ASSERT_TRUE(SaveNoteTemplate(
            QString::fromStdString(m_folder.file("BackupNoteFiles/" + file.ToUtf8())), note));
    }
    void ShipSaleBill() {
        std::filesystem::create_directories(m_folder.path() / "BackupNoteFiles");
        // copy_file throws if the target exists, so call this once per test.
        std::filesystem::copy_file(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles/SaleBill.ndf",
                                   m_folder.path() / "BackupNoteFiles/SaleBill.ndf");
    }

    // A cash income of 50 in March, then the journal of 现金 for March staged: its entries.
    long StageJournal(int extraIncomes = 0) {
        CAccountBLL journal;
        CString error;
        const int cash = m_ctx.m_db.execScalar(
            u"select SettleAcctID from SettleAcct where SettleAcctName='现金'");
        // The bound is inclusive, so one income is booked even for 0 extras. With 2 extras the
        // codes are SR1 to SR3, the incomes add up to 150, and the count returned is 4: the
        // opening line and three incomes.
        for (int i = 0; i <= extraIncomes; ++i) {
            CString code;
            code.Format(u"SR%d", i + 1);
            EXPECT_EQ(1, journal.InsertAccount(m_ctx.m_db, u"现金", cash, u"收入", u"2012-03-05",
                                               code, u"", u"", u"利息收入", 50, error, 3))
                << error.ToUtf8();
        }
        long count = 0;
        // Clears rows left by an earlier staging, but not the booked incomes, which add up from
        // call to call.
        m_ctx.m_db.execDML(u"delete from SysPrintData");
        journal.InsertPrintData(m_ctx.m_db, u"2012-03-01", u"2012-03-31", 1, 0, kJournalType, count,
                                error, u"现金");
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        return count;
    }

    std::unique_ptr<CNotePrintDlg> Dialog(int action, long entries = 2,
                                          const CString& type = kJournalType,
                                          const CString& file = kJournalFile) {
        auto dialog = std::make_unique<CNotePrintDlg>(m_ctx);
        dialog->m_nEntryCount = static_cast<int>(entries);
        dialog->m_nCopies = 1;
        dialog->m_strNoteType = type;
        dialog->m_strNoteFile = file;
        dialog->m_nAction = action;
        dialog->m_strCaption = u"资金流水单打印";
        return dialog;
    }

    // The setup of the note type as a first opening would store it.
    void StoreSetup(const CString& type, const CString& other, int entriesPerPage = 18,
                    int top = 0) {
        const QByteArray block = CNotePageSetup::ForPageKind(2).ToBlock();
        CString text;
        for (int i = 0; i < block.size(); ++i) {
            // The block is stored as decimal bytes joined by bars. The cast through unsigned char
            // keeps a byte 0xFF as 255; a signed char would give -1.
            text.AppendFormat(i == 0 ? u"%d" : u"|%d",
                              static_cast<int>(static_cast<unsigned char>(block[i])));
        }
        m_ctx.m_sysBll.UpdatePrintSetup(m_ctx.m_db, text, entriesPerPage, type, 0, top, other);
    }

    int Staged() { return m_ctx.m_db.execScalar(u"select count(*) from SysPrintData"); }
    // A missing row and a null column both read as NULL, while an empty text stays empty. The
    // column name is joined into the SQL because only values can be bound.
    std::string NoteTypeText(const char16_t* column, const CString& type = kJournalType) {
        CppSQLite3Query query = m_ctx.m_db.execQuery(
            CString(u"select ") + column + u" from NoteType where FNoteTypeName=?", type);
        return query.eof() || query.fieldIsNull(0) ? std::string("NULL")
                                                   : CString(query.getStringField(0)).ToUtf8();
    }
    // Reads the fixture's box only; messages taken by a test's own box are not in this list.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const MsgBoxRequest& call : m_box.Calls()) {
            texts.push_back(call.text.ToUtf8());
        }
        return texts;
    }
    static QStringList AllTexts(const CNoteDocument& document) {
        QStringList texts;
        for (const CNotePage& page : document.pages) {
            texts << page.Texts();
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the fake printer outlives the context and the
    // message box.
    CFakeNotePrinterScope m_printer;
    CPageContext m_ctx;
    CScriptedMsgBox m_box{{}, MSGBOX_RESULT_CANCEL};
};
