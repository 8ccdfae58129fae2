// The print dialog with its opener protocol on a real account set: printing and previewing a
// staged journal on the fake printer, the first opening's setup, the stored options, the
// close paths, the save questions, the margin warning, the messages and the PDF action.

#include "DialogButtons.h"
#include "NotePrintFixture.h"

#include "SkinBtn.h"

#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

CTime At(int year, int month, int day, int hour, int minute, int second) {
    return CTime(year, month, day, hour, minute, second);
}

} // namespace

TEST_F(NotePrintTest, AStagedJournalPrintsAndPreviewsWithItsValues) {
    const long entries = StageJournal();
    ASSERT_EQ(2, entries); // the opening line and the income
    auto print = Dialog(NOTEPRINT_PRINT, entries);
    // The print action ends the dialog by itself: no timer or button closes it here, and DoModal
    // still comes back, with 2.
    EXPECT_EQ(2, print->DoModal());
    ASSERT_EQ(1u, m_printer->m_printed.size());
    const QStringList printed = AllTexts(m_printer->m_printed[0]);
    for (const char* expected :
         {"资金流水单", "小店", "2012-03-01", "期初结存", "￥50.00", "2012-03-05"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(0, Staged());

    // Staging again books a second income of 50, because only SysPrintData is cleared in between
    // and the first income stays in the account set. That is why the preview shows ￥100.00 where
    // the print showed ￥50.00.
    StageJournal();
    auto preview = Dialog(NOTEPRINT_PREVIEW, entries);
    preview->DoModal();
    ASSERT_EQ(1u, m_printer->m_previewed.size());
    EXPECT_TRUE(AllTexts(m_printer->m_previewed[0]).contains(QStringLiteral("￥100.00")));
    EXPECT_EQ(0, Staged());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(NotePrintTest, TheFirstOpeningRunsTheSetupThenStoresItAndTheTemplate) {
    // The fixture stores no setup by itself, so the column is still null and the dialog takes this
    // for a first opening.
    EXPECT_EQ("NULL", NoteTypeText(u"FPrintSetup"));
    // Plays the user in the setup dialog: it fills the setup and returns true for accepted. A4 and
    // a named printer differ from the page kind 2 that StoreSetup uses, so both can be recognised
    // in what is stored and printed.
    m_printer->m_printSetupAnswer = [](CNotePageSetup& setup) {
        setup = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_A4);
        setup.printerName = QStringLiteral("前台");
        return true;
    };
    auto dialog = Dialog(NOTEPRINT_PRINT, StageJournal());
    dialog->DoModal();
    EXPECT_EQ(1, m_printer->m_printSetupRuns);
    EXPECT_NE("NULL", NoteTypeText(u"FPrintSetup"));
    EXPECT_EQ("30", NoteTypeText(u"FEntrysPerNote")); // the chosen A4 paper
    EXPECT_EQ("0", NoteTypeText(u"FLeft"));
    EXPECT_EQ("0", NoteTypeText(u"FTop"));
    // Field order is fixed text, table, skipped blank rows, margin warning, text colour, page
    // kind. The first five are the defaults, and the sixth is the kind just chosen, 1, instead of
    // the default 2.
    EXPECT_EQ("1|1|1|0|0|1", NoteTypeText(u"OtherPrintSet"));
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "NoteFiles" / "AccItemBill.ndf"));
    ASSERT_EQ(1u, m_printer->m_printed.size());
    EXPECT_EQ(QStringLiteral("前台"), m_printer->m_printed[0].setup.printerName);

    // The next opening takes the stored setup without asking.
    auto again = Dialog(NOTEPRINT_PRINT, StageJournal());
    again->DoModal();
    EXPECT_EQ(1, m_printer->m_printSetupRuns);
    ASSERT_EQ(2u, m_printer->m_printed.size());
    EXPECT_DOUBLE_EQ(297, m_printer->m_printed[1].setup.paperMm.height());
}

// Each field falls back on its own, without spoiling the others. For a|0|x1|1|1.5| the letter, the
// mixed x1, the fraction and the empty sixth field keep their defaults 1, 1, 0 and 2, while the
// second and fourth are taken as 0 and 1.
TEST_F(NotePrintTest, StoredOtherSettingsSetTheOptionsAndBadFieldsKeepTheDefaults) {
    struct Row {
        const char* name;
        const char16_t* stored;
        int fixedText, table, skipBlank, warning, colour, pageKind;
    };
    const std::vector<Row> rows = {
        {"all six", u"1|1|1|0|255|2", 1, 1, 1, 0, 255, 2},
        {"all changed", u"0|0|0|1|65280|1", 0, 0, 0, 1, 65280, 1},
        {"only two", u"0|0", 0, 0, 1, 0, 0, 2},
        {"not numbers", u"a|0|x1|1|1.5|", 1, 0, 1, 1, 0, 2},
        {"page kind 9", u"1|1|1|0|0|9", 1, 1, 1, 0, 0, 2},
        {"empty", u"", 1, 1, 1, 0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoreSetup(kJournalType, row.stored);
        auto dialog = Dialog(NOTEPRINT_DESIGN);
        dialog->OnInitDialog();
        EXPECT_EQ(row.fixedText, dialog->m_bPrintFixedText);
        EXPECT_EQ(row.table, dialog->m_bPrintTable);
        EXPECT_EQ(row.skipBlank, dialog->m_bSkipBlankRows);
        EXPECT_EQ(row.warning, dialog->m_bMarginWarning);
        EXPECT_EQ(row.colour, dialog->m_nTextColor);
        EXPECT_EQ(row.pageKind, dialog->m_nPageKind);
        dialog->CloseNote();
    }
    EXPECT_EQ(0, m_printer->m_printSetupRuns);
}

TEST_F(NotePrintTest, OptionsShapeThePrintedPage) {
    StoreSetup(kJournalType, u"0|0|1|0|255|2");
    auto dialog = Dialog(NOTEPRINT_PRINT, StageJournal());
    dialog->DoModal();
    ASSERT_EQ(1u, m_printer->m_printed.size());
    const CNotePage& page = m_printer->m_printed[0].pages[0];
    int rows = 0;
    for (const CNotePlaced& item : page.items) {
        EXPECT_NE(NOTE_TYPE_TEXT, item.type) << item.text.toStdString(); // no fixed text
        if (item.kind == CNotePlaced::Kind::Line) {
            EXPECT_EQ(COLORREF(0xFFFFFF), item.color); // table lines print white
        }
        if (item.type == NOTE_TYPE_FIELD) {
            EXPECT_EQ(COLORREF(255), item.color);
        }
        // Each printed row carries one line number field, so counting them counts the rows: two
        // staged entries give 2, and the rest of the page's 18 rows is not filled up with blank
        // ones.
        rows += item.field == QStringLiteral("@行号") ? 1 : 0;
    }
    EXPECT_EQ(2, rows); // blank rows skipped
}

TEST_F(NotePrintTest, CopiesAndEntriesReachTheControlAndFlowOntoPages) {
    StoreSetup(kJournalType, u"1|1|0|0|0|2", 0); // FEntrysPerNote 0: the voucher's 18
    // The null overwrites the 0 stored just above, so the dialog has to cope with a missing count,
    // which also means 18 rows a page.
    m_ctx.m_db.execDML(u"update NoteType set FEntrysPerNote=NULL where FNoteTypeName='资金流水'");
    auto dialog = Dialog(NOTEPRINT_DESIGN, 5);
    dialog->m_nCopies = 3;
    dialog->OnInitDialog();
    EXPECT_EQ(3, dialog->m_ctrlNote.GetRecordCount());
    for (long record = 1; record <= 3; ++record) {
        EXPECT_EQ(5, dialog->m_ctrlNote.GetEntryCount(record));
    }
    dialog->CloseNote();

    // Nothing is staged here: the page count follows from the entry count handed over, not from
    // rows in the table.
    auto big = Dialog(NOTEPRINT_PRINT, 40);
    big->m_nCopies = 2;
    big->DoModal();
    ASSERT_EQ(1u, m_printer->m_printed.size());
    // 40 entries at 18 a page take 18 + 18 + 4, and every copy starts on a fresh page: 3 pages
    // times 2 copies.
    EXPECT_EQ(6u, m_printer->m_printed[0].pages.size()); // 3 pages a record
}

TEST_F(NotePrintTest, EveryClosePathEmptiesTheStaging) {
    StoreSetup(kJournalType, u"1|1|1|0|0|2");
    struct Row {
        const char* name;
        std::function<void(CNotePrintDlg&)> close;
    };
    const std::vector<Row> rows = {
        {"close button",
         [](CNotePrintDlg& d) { EXPECT_TRUE(PressButton(d.Button(IDC_NOTE_CLOSE))); }},
        // The window manager's close and the cancel it ends in come from outside the window:
        // no key or button of the window reaches them offscreen.
        {"system close, Alt+F4", [](CNotePrintDlg& d) { d.close(); }},
        {"the dialog's cancel", [](CNotePrintDlg& d) { d.reject(); }},
        {"Escape, then the close button",
         [](CNotePrintDlg& d) {
             // Escape must leave the dialog open, so this row still needs the button to get out of
             // DoModal.
             QTest::keyClick(&d, Qt::Key_Escape);
             EXPECT_FALSE(d.IsEnded());
             EXPECT_TRUE(d.isVisible());
             EXPECT_TRUE(PressButton(d.Button(IDC_NOTE_CLOSE)));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const long entries = StageJournal();
        ASSERT_GT(Staged(), 0);
        auto dialog = Dialog(NOTEPRINT_DESIGN, entries);
        // A zero timer queued now fires once DoModal runs its event loop, so the close happens
        // while the dialog is open. The captured references stay valid because DoModal blocks
        // until then, and the dialog as context drops the call if it is destroyed first.
        QTimer::singleShot(0, dialog.get(), [&row, &dialog, this]() {
            EXPECT_GT(Staged(), 0);
            row.close(*dialog);
        });
        dialog->DoModal();
        EXPECT_TRUE(dialog->IsEnded());
        EXPECT_EQ(0, Staged());
    }
    // Ends of actions and of a failed opening.
    for (int action : {NOTEPRINT_PRINT, NOTEPRINT_PREVIEW, 9}) {
        SCOPED_TRACE(action);
        Dialog(action, StageJournal())->DoModal();
        EXPECT_EQ(0, Staged());
    }
    // An empty printer name means no printer is installed, so this print fails on opening and must
    // still clear the table.
    m_printer->m_printer.clear();
    StageJournal();
    Dialog(NOTEPRINT_PRINT)->DoModal();
    EXPECT_EQ(0, Staged());
}

// The changed flag outranks the restored flag when both are set, and a saved template counts as
// edited only if it was changed: saving a merely restored one writes the file but leaves FIsEdited
// at 0.
TEST_F(NotePrintTest, ClosingAChangedOrRestoredTemplateAsksBeforeSaving) {
    StoreSetup(kJournalType, u"1|1|1|0|0|2");
    struct Row {
        const char* name;
        BYTE modified;
        int restored;
        int answer;
        const char* question;
        bool saved;
    };
    const std::vector<Row> rows = {
        {"changed, yes", 1, 0, MSGBOX_RESULT_OK, "模板已修改，是否保存？", true},
        {"changed, no", 1, 0, MSGBOX_RESULT_CANCEL, "模板已修改，是否保存？", false},
        {"restored only", 0, 1, MSGBOX_RESULT_OK, "模板已恢复为初始模板，是否保存？", true},
        {"changed and restored", 1, 1, MSGBOX_RESULT_CANCEL, "模板已修改，是否保存？", false},
        {"unchanged", 0, 0, MSGBOX_RESULT_OK, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // File and flag are reset per row, since a file saved by an earlier row would make the
        // existence check pass by itself.
        std::filesystem::remove_all(m_folder.path() / "NoteFiles");
        m_ctx.m_db.execDML(u"update NoteType set FIsEdited=0");
        // Created after the fixture's own box, this one receives the messages while it lives and
        // gives the row's answer; OK is the yes of a yes/no box.
        CScriptedMsgBox box({row.answer});
        auto dialog = Dialog(NOTEPRINT_DESIGN);
        dialog->OnInitDialog();
        dialog->m_bModified = row.modified;
        dialog->m_nRestored = row.restored;
        dialog->CloseNote();
        if (row.question != nullptr) {
            ASSERT_EQ(1u, box.Calls().size());
            EXPECT_EQ(row.question, box.Calls()[0].text.ToUtf8());
            EXPECT_EQ(MSGBOX_ICON_QUESTION, box.Calls()[0].iconKind);
            EXPECT_EQ(MSGBOX_BUTTONS_YESNO, box.Calls()[0].buttonSet);
        } else {
            EXPECT_TRUE(box.Calls().empty());
        }
        EXPECT_EQ(row.saved,
                  std::filesystem::exists(m_folder.path() / "NoteFiles" / "AccItemBill.ndf"));
        EXPECT_EQ(row.saved && row.modified ? "1" : "0", NoteTypeText(u"FIsEdited"));
        EXPECT_EQ(row.saved && row.modified ? 1 : 0, dialog->m_bTemplateSaved);
    }
}

TEST_F(NotePrintTest, APageTooSmallAsksToAdjustAndPrintsOnce) {
    StoreSetup(kJournalType, u"1|1|1|1|0|2", 18, 40); // margin warning on, 40 mm down
    m_printer->m_pageSetupAnswer = [](CNotePageSetup& setup) {
        // Six columns of 35 mm make 210 mm, which fits between the margins of the turned sheet:
        // 297 - 10 - 10 = 277.
        setup.paperMm = QSizeF(297, 210); // A4 across holds it
        setup.marginsMm = QMarginsF(10, 10, 10, 10);
        return true;
    };
    // One yes is scripted and cancel is the fallback, so a repeated question would be declined
    // instead of looping; the count below shows that it is asked once.
    CScriptedMsgBox yes({MSGBOX_RESULT_OK}, MSGBOX_RESULT_CANCEL);
    Dialog(NOTEPRINT_PRINT, StageJournal())->DoModal();
    ASSERT_EQ(1u, yes.Calls().size());
    EXPECT_EQ("可打印幅面太小，请调整打印页面或页边距及纸张方向！现在调整吗？",
              yes.Calls()[0].text.ToUtf8());
    EXPECT_EQ(1, m_printer->m_pageSetupRuns);
    ASSERT_EQ(1u, m_printer->m_printed.size());
    EXPECT_TRUE(m_printer->m_printed[0].fits);
    EXPECT_EQ(0, Staged());

    // Without the warning the note prints as it is.
    StoreSetup(kJournalType, u"1|1|1|0|0|2", 18, 40);
    CScriptedMsgBox none;
    Dialog(NOTEPRINT_PRINT, StageJournal())->DoModal();
    EXPECT_TRUE(none.Calls().empty());
    ASSERT_EQ(2u, m_printer->m_printed.size());
    // The job is sent all the same, with fits left false to record that the page does not hold the
    // note.
    EXPECT_FALSE(m_printer->m_printed[1].fits);
}

TEST_F(NotePrintTest, FailuresAreToldWithTheirMessage) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        int iconKind;
    };
    // A file in NoteFiles is read in preference to the shipped one, so bad bytes here fail the
    // opening although BackupNoteFiles holds a good template.
    const auto writeNoteFile = [this](const std::string& bytes) {
        std::filesystem::create_directories(m_folder.path() / "NoteFiles");
        m_folder.write("NoteFiles/AccItemBill.ndf", bytes);
    };
    const std::vector<Row> rows = {
        {"no printer", [this]() { m_printer->m_printer.clear(); },
         "您还没有安装打印机，请安装打印机！", MSGBOX_ICON_HINT},
        {"no template anywhere",
         [this]() { std::filesystem::remove_all(m_folder.path() / "BackupNoteFiles"); },
         "打印模板不存在！请确认！", MSGBOX_ICON_WARNING},
        {"a damaged template", [&]() { writeNoteFile("{\"format\":\"lumaro-ndf\",\"vers"); },
         "打印模板读取失败！请确认！", MSGBOX_ICON_WARNING},
        {"a newer template",
         [&]() {
             // Unlike the cut-off text in the row above, this is complete JSON; with its version 2
             // it is refused with the same message.
             writeNoteFile("{\"format\":\"lumaro-ndf\",\"version\":2,\"pageKind\":2,"
                           "\"objects\":[]}");
         },
         "打印模板读取失败！请确认！", MSGBOX_ICON_WARNING},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a state that would print, and arrange then breaks one thing. It
        // has to run last: shipping the template or setting the printer name after it would undo
        // the damage.
        std::filesystem::remove_all(m_folder.path() / "NoteFiles");
        ShipTemplate(kJournalFile, JournalNote());
        m_printer->m_printer = QStringLiteral("测试打印机");
        StoreSetup(kJournalType, u"1|1|1|0|0|2");
        row.arrange();
        CScriptedMsgBox box;
        auto dialog = Dialog(NOTEPRINT_PRINT, StageJournal());
        // Ends the modal loop in case the failed opening leaves the dialog on screen; queued
        // before DoModal because nothing after that call runs until the dialog is closed.
        QTimer::singleShot(0, dialog.get(), [&dialog]() { dialog->close(); });
        dialog->DoModal();
        ASSERT_FALSE(box.Calls().empty());
        EXPECT_EQ(row.message, box.Calls()[0].text.ToUtf8());
        EXPECT_EQ("打印", box.Calls()[0].caption.ToUtf8());
        EXPECT_EQ(row.iconKind, box.Calls()[0].iconKind);
        EXPECT_TRUE(m_printer->m_printed.empty());
        EXPECT_EQ(0, Staged());
    }
}

TEST_F(NotePrintTest, AnUnwritableNoteFilesShowsTheSaveFailure) {
    // Root writes into read-only folders, so a plain file takes the folder's place.
    m_folder.write("NoteFiles", "not a folder");
    ::chmod(m_folder.file("NoteFiles").c_str(), 0444);
    CScriptedMsgBox box;
    auto dialog = Dialog(NOTEPRINT_DESIGN, StageJournal());
    dialog->OnInitDialog(); // the first opening saves after the setup
    ASSERT_FALSE(box.Calls().empty());
    EXPECT_EQ("打印模板保存失败！请确认！", box.Calls()[0].text.ToUtf8());
    EXPECT_EQ(MSGBOX_ICON_WARNING, box.Calls()[0].iconKind);
    // The shipped template stays the one in use, and the save button tells the same.
    EXPECT_NE(-1, dialog->m_strTemplatePath.Find(u"BackupNoteFiles"));
    EXPECT_TRUE(dialog->m_ctrlNote.HasTemplate());
    // The same box collects both failures, so back() is the message of this click and not the one
    // from the opening.
    dialog->Button(IDC_NOTE_SAVE)->click();
    EXPECT_EQ("打印模板保存失败！请确认！", box.Calls().back().text.ToUtf8());
    for (const MsgBoxRequest& call : box.Calls()) {
        EXPECT_NE("保存成功", call.text.ToUtf8());
    }
    dialog->CloseNote();
}

TEST_F(NotePrintTest, TheSaveButtonSavesAndSaysSo) {
    StoreSetup(kJournalType, u"1|1|1|0|0|2");
    auto dialog = Dialog(NOTEPRINT_DESIGN);
    dialog->OnInitDialog();
    const QVariantList fields = dialog->m_ctrlNote.GetFieldList().toList();
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(3, fields.front().toList().size());
    EXPECT_EQ(QStringLiteral("@行号"), fields.front().toList().front().toString());
    EXPECT_EQ(CString(u"##,##0.00"), dialog->m_ctrlNote.MoneyFormat());
    // Created only now, the box counts just the message of the click. Nothing was changed
    // beforehand, so the button writes the file even for an untouched template.
    CScriptedMsgBox box;
    dialog->Button(IDC_NOTE_SAVE)->click();
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("保存成功", box.Calls()[0].text.ToUtf8());
    EXPECT_EQ(MSGBOX_ICON_HINT, box.Calls()[0].iconKind);
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "NoteFiles" / "AccItemBill.ndf"));
    dialog->CloseNote();
}

TEST_F(NotePrintTest, ThePdfActionWritesATimeStampedFileAndAsks) {
    ShipSaleBill();
    StoreSetup(u"销售单", u"1|1|1|0|0|2");
    auto dialog = Dialog(NOTEPRINT_PDF, 1, u"销售单", u"SaleBill.ndf");
    dialog->m_bUseSampleData = 1;
    // A fixed clock makes the file name predictable: 2011-03-15 09:05:07 becomes 20110315090507,
    // each part after the year padded to two digits.
    dialog->m_now = []() { return At(2011, 3, 15, 9, 5, 7); };
    CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
    dialog->DoModal();
    const auto pdf = m_folder.path() / "销售单20110315090507.pdf";
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 100u);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ("另存PDF路径为：" + pdf.string() + "。是否现在要打开它？",
              box.Calls()[0].text.ToUtf8());
    EXPECT_EQ(MSGBOX_ICON_QUESTION, box.Calls()[0].iconKind);

    // A file that cannot be written is told instead of the question.
    std::filesystem::remove(pdf);
    // A folder under the expected name blocks the write. The clock must give the same second
    // again, otherwise the PDF would go to a free name and succeed.
    std::filesystem::create_directory(pdf);
    CScriptedMsgBox failed;
    auto again = Dialog(NOTEPRINT_PDF, 1, u"销售单", u"SaleBill.ndf");
    again->m_now = []() { return At(2011, 3, 15, 9, 5, 7); };
    again->DoModal();
    ASSERT_EQ(1u, failed.Calls().size());
    EXPECT_EQ("PDF文件生成失败！请确认！", failed.Calls()[0].text.ToUtf8());
}
