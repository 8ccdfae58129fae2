// The layout of records and entries into pages, and what the control tells its host while
// it prints: the values it asks for, the notifications, print-only attributes, the setup
// block and the PDF output.

#include "NoteLayout.h"

#include "FakeNotePrinter.h"
#include "Note.h"
#include "NoteSamples.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field answers "<caption>:<record>:<entry>".
QString Echo(const QString& caption, long record, long entry) {
    // The arg calls run one after another, so a caption that itself held a marker such as %2 would
    // be filled in by the next call. The captions looked up in these tests hold none.
    return QStringLiteral("%1:%2:%3").arg(caption).arg(record).arg(entry);
}

// Builds the input that the layout tests start from, giving every record the same number of
// entries. The result points to the caller's template instead of copying it, so that template has
// to outlive the input. Page kind and setup are both read from the template here, so a test has to
// change pageKind before calling this.
CNoteLayoutInput Input(const CNoteTemplate& note, long records, long entries, long perPage) {
    CNoteLayoutInput input;
    input.note = &note;
    input.setup = CNotePageSetup::ForPageKind(note.pageKind);
    input.pageKind = note.pageKind;
    input.recordCount = records;
    // The count becomes unsigned here, so a negative number of records would ask for a huge
    // vector.
    input.entryCounts.assign(static_cast<std::size_t>(records), entries);
    input.entriesPerPage = perPage;
    input.value = Echo;
    return input;
}

// Returns the matching items in the order the page holds them, as pointers into page.items. They
// dangle once the page is destroyed or its items are reallocated. No match gives an empty vector,
// on which front() is undefined.
std::vector<const CNotePlaced*> Fields(const CNotePage& page, const QString& caption) {
    std::vector<const CNotePlaced*> found;
    for (const CNotePlaced& item : page.items) {
        if (item.field == caption) {
            found.push_back(&item);
        }
    }
    return found;
}

// Fixture for tests that drive a whole CNote instead of LayoutNote alone. SetUp sends the sample
// template through a file and then records each notification as text, so a test can compare the
// exact order of a print's events.
class NoteControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(SaveNoteTemplate(QString::fromStdString(m_folder.file("n.ndf")), SampleNote()));
        ASSERT_EQ(NOTE_LOAD_OK, m_note.LoadTemplate(CString(m_folder.file("n.ndf"))));
        // Connected only after the template is loaded, so m_notes starts empty in each test
        // whatever loading may emit.
        QObject::connect(
            &m_note, &CNote::OnNotify,
            [this](const CString& name, const QVariant& value1, const QVariant&, QVariant&) {
                // A valid first value is appended after "=", as in "PrintInitError=1"; without one
                // the bare name is kept, as in "PrePrint".
                m_notes.push_back(name.ToUtf8() + (value1.isValid()
                                                       ? "=" + value1.toString().toStdString()
                                                       : std::string()));
                // Runs after the name was recorded. When the handler starts another print, the
                // events of that print therefore follow the one that triggered it.
                if (m_onNotify) {
                    m_onNotify(name);
                }
            });
    }

    TempFolder m_folder;
    // Declared before m_note, so it is constructed before the control and destroyed after it.
    CFakeNotePrinterScope m_printer;
    CNote m_note;
    std::vector<std::string> m_notes;
    // Empty unless a test sets it. It may call back into m_note while a command is still running.
    std::function<void(const CString&)> m_onNotify;
};

} // namespace

TEST(NoteLayoutTest, EntriesFlowOntoPagesRecordByRecord) {
    const CNoteTemplate note = SampleNote();
    // 40 entries at 18 a page split into 18, 18 and 4. Pages 0 to 2 belong to record 1 and pages 3
    // to 5 to record 2.
    const CNoteDocument document = LayoutNote(Input(note, 2, 40, 18));
    ASSERT_EQ(6u, document.pages.size()); // 3 pages for each record
    EXPECT_TRUE(document.fits);
    const CNotePage& third = document.pages[2];
    EXPECT_EQ(1, third.record);
    EXPECT_EQ(3, third.pageOfRecord);
    // Rows 37 to 40 on the third page; entries count on within the record.
    const auto amounts = Fields(third, QStringLiteral("@金额"));
    // The first two pages take 2 * 18 = 36 entries, which leaves 4. The fatal check also keeps
    // front() and back() from running on an empty vector.
    ASSERT_EQ(4u, amounts.size());
    EXPECT_EQ(QStringLiteral("@金额:1:37"), amounts.front()->text);
    EXPECT_EQ(QStringLiteral("@金额:1:40"), amounts.back()->text);
    EXPECT_EQ(QStringLiteral("@金额:2:1"), Fields(document.pages[3], "@金额").front()->text);
    // The note's fields are asked with entry -1 and repeat on every page.
    EXPECT_EQ(QStringLiteral("@客户:1:-1"), Fields(third, "@客户").front()->text);
    // Index 5 is the last page of record 2; the total is again asked as a field of the note, not
    // of an entry.
    EXPECT_EQ(QStringLiteral("@金额合计:2:-1"),
              Fields(document.pages[5], "@金额合计").front()->text);
}

TEST(NoteLayoutTest, EntriesPerPageBelowOneTakesThePageKindsDefault) {
    struct Row {
        const char* name;
        int pageKind;
        long perPage;
        std::size_t pages; // of 40 entries
    };
    // Page counts round up: 40 / 18 gives 3, 40 / 30 gives 2 and 40 / 10 gives 4. The last row
    // shows that a number of at least one overrides the default of its page kind.
    const std::vector<Row> rows = {
        {"voucher, none set", 2, 0, 3}, // 18 a page
        {"voucher, negative", 2, -5, 3},
        {"A4, none set", 1, 0, 2}, // 30 a page
        {"set number wins", 1, 10, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNoteTemplate note = SampleNote();
        note.pageKind = row.pageKind;
        EXPECT_EQ(row.pages, LayoutNote(Input(note, 1, 40, row.perPage)).pages.size());
    }
}

TEST(NoteLayoutTest, BlankRowsAndUntouchedValues) {
    const CNoteTemplate note = SampleNote();
    CNoteLayoutInput input = Input(note, 1, 3, 18);
    // Entry 2 gets a null string for every column, and the customer gets one everywhere. The
    // remaining note fields, asked with entry -1, still answer "v".
    input.value = [](const QString& caption, long, long entry) {
        return entry == 2 || caption == QStringLiteral("@客户") ? QString() : QStringLiteral("v");
    };
    // The total stands below the rows, so its top edge shows how much height the rows took.
    const auto footerTop = [](const CNoteDocument& document) {
        return Fields(document.pages.front(), "@金额合计").front()->rectMm.top();
    };
    const CNoteDocument full = LayoutNote(input);
    input.skipBlankRows = true;
    const CNoteDocument skipped = LayoutNote(input);
    // 16 + 5 heading + rows * 5, then the footer's own 1 mm.
    EXPECT_DOUBLE_EQ(16 + 5 + 18 * 5 + 1, footerTop(full));
    // Three rows are counted although entry 2 has only empty values. Skipping drops the unused
    // rows up to 18, not entries that happen to be blank, so the footer moves from 112 mm up to 37
    // mm.
    EXPECT_DOUBLE_EQ(16 + 5 + 3 * 5 + 1, footerTop(skipped));
    // A value nobody gave prints empty, the rest as given.
    EXPECT_TRUE(Fields(full.pages.front(), "@客户").front()->text.isEmpty());
    const auto amounts = Fields(full.pages.front(), "@金额");
    // The entry with the empty value still places its item, hence 3 and not 2.
    ASSERT_EQ(3u, amounts.size());
    EXPECT_EQ(QStringLiteral("v"), amounts[0]->text);
    EXPECT_TRUE(amounts[1]->text.isEmpty());
}

TEST(NoteLayoutTest, TheOriginMovesEverythingAndCanPushItOffThePage) {
    const CNoteTemplate note = SampleNote();
    CNoteLayoutInput input = Input(note, 1, 1, 18);
    // The temporary document lives until the end of this statement, so only the number is kept,
    // not the pointer to the item.
    const double plain = Fields(LayoutNote(input).pages.front(), "@客户").front()->rectMm.left();
    input.originMm = QPointF(7, 3);
    const CNoteDocument moved = LayoutNote(input);
    const CNotePlaced* customer = Fields(moved.pages.front(), "@客户").front();
    EXPECT_DOUBLE_EQ(plain + 7, customer->rectMm.left());
    // The customer field sits 8 mm down when the origin is zero.
    EXPECT_DOUBLE_EQ(8 + 3, customer->rectMm.top());
    EXPECT_TRUE(moved.fits);
    // An offset of 3 mm still fits, as 117 + 3 = 120, while 20 mm gives 137 and reaches past the
    // 130.
    input.originMm = QPointF(0, 20); // 117 mm of content on 130 mm of voucher
    EXPECT_FALSE(LayoutNote(input).fits);
}

TEST(NoteLayoutTest, TheSetupBlockRoundTripsAndForeignBlocksAreIgnored) {
    EnsureTestApplication();
    CFakeNotePrinterScope printer;
    CNotePageSetup setup = CNotePageSetup::ForPageKind(1);
    setup.printerName = QStringLiteral("前台打印机");
    // Four different margins, so that two sides swapped while writing or reading would show up in
    // the comparison.
    setup.marginsMm = QMarginsF(3, 4, 5, 6);
    CNote note;
    note.SetPrintSetup(QVariant(setup.ToBlock()));
    EXPECT_TRUE(note.PageSetup() == setup);

    // A print to a PDF file keeps its file; a block of the first version, without one, reads.
    CNotePageSetup toFile = setup;
    toFile.outputFile = QStringLiteral("/tmp/单据.pdf");
    note.SetPrintSetup(QVariant(toFile.ToBlock()));
    EXPECT_TRUE(note.PageSetup() == toFile);
    // The explicit length covers the four letters and the version byte that follows them.
    QByteArray first("LNPS\x01", 5);
    {
        // Append makes the stream write behind the five header bytes already there.
        QDataStream out(&first, QIODevice::Append);
        // A fixed stream version keeps the byte format of the string and the numbers the same
        // whichever Qt 6 release runs the test.
        out.setVersion(QDataStream::Qt_6_0);
        // The order is the format: printer name, paper width and height, then the left, top, right
        // and bottom margins.
        out << setup.printerName << 210.0 << 297.0 << 3.0 << 4.0 << 5.0 << 6.0;
    }
    // The note holds the PDF setup at this point, so the old block has to be taken and replace it.
    // The setup it leaves behind is also the baseline for the rejected blocks below.
    note.SetPrintSetup(QVariant(first));
    EXPECT_TRUE(note.PageSetup() == setup);

    QByteArray newer = setup.ToBlock();
    // Index 4 is the version byte behind the four letters; the rest of the block stays as it was
    // written.
    newer[4] = 3;
    CNotePageSetup beyond = CNotePageSetup::ForPageKind(2);
    beyond.marginsMm.setBottom(1e9); // beyond any paper
    const QByteArray huge = beyond.ToBlock();
    struct Row {
        const char* name;
        QVariant block;
    };
    const std::vector<Row> rows = {
        {"one byte 0 (an empty stored text)", QVariant(QByteArray(1, '\0'))},
        {"another program's block", QVariant(QByteArray("\x01\x02\x03\x04\x05\x06", 6))},
        {"newer version", QVariant(newer)},
        {"cut short", QVariant(setup.ToBlock().left(12))},
        {"one byte too many", QVariant(setup.ToBlock() + QByteArray(1, 'x'))},
        {"implausible margin", QVariant(huge)},
        {"not a byte array", QVariant(QStringLiteral("1|2|3"))},
    };
    // The note is not reset between rows. Each rejected block must leave the previous setup whole,
    // and one wrongly accepted would make later rows fail as well.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        note.SetPrintSetup(row.block);
        EXPECT_TRUE(note.PageSetup() == setup);
    }
}

TEST_F(NoteControlTest, PrintAsksTheHostAndTellsItWhatHappens) {
    std::vector<std::string> asked;
    QObject::connect(
        &m_note, &CNote::OnGetValue,
        [&asked](const CString& caption, long record, long entry, CString& value, long&) {
            asked.push_back(caption.ToUtf8() + ":" + std::to_string(record) + ":" +
                            std::to_string(entry));
            // The answer goes back through the reference parameter, so the slot has to run
            // directly inside the print.
            value = u"值";
        });
    m_note.SetRecordCount(3);
    for (long record = 1; record <= 3; ++record) {
        m_note.SetEntryCount(record, 5);
    }
    EXPECT_EQ(3, m_note.GetRecordCount());
    EXPECT_EQ(5, m_note.GetEntryCount(2));
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    ASSERT_EQ(1u, m_printer->m_printed.size());
    // Five entries fit on one page, so three records make three pages, all in a single print job.
    EXPECT_EQ(3u, m_printer->m_printed[0].pages.size());
    // Compared before the preview below, so only the print's own events count. The note fits,
    // hence no PrintInitError.
    EXPECT_EQ((std::vector<std::string>{"PrePrint", "EndPrint"}), m_notes);
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "@金额:3:5"));
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "@客户:2:-1"));
    m_note.SetCommand(NOTE_COMMAND_PREVIEW);
    EXPECT_EQ(1u, m_printer->m_previewed.size());
}

TEST_F(NoteControlTest, AttributesSetWhilePrePrintIsHandledHoldForThatPrintOnly) {
    m_onNotify = [this](const CString& name) {
        if (name == u"PrePrint") {
            // Attributes apply to the current selection, so each SelectObjects has to come before
            // its SetObjectAttribute.
            m_note.SelectObjects(u"Type", QVariant(NOTE_TYPE_LINE));
            m_note.SetObjectAttribute(u"LineColor", QVariant(0xFFFFFF));
            m_note.SelectObjects(u"Type", QVariant(NOTE_TYPE_TEXT));
            m_note.SetObjectAttribute(u"PrintVisible", QVariant::fromValue<qint8>(0));
        }
    };
    // The handler runs inside this call, so the pages must be laid out after PrePrint for its
    // changes to reach the printer.
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    ASSERT_EQ(1u, m_printer->m_printed.size());
    bool anyText = false;
    for (const CNotePlaced& item : m_printer->m_printed[0].pages[0].items) {
        if (item.kind == CNotePlaced::Kind::Line) {
            EXPECT_EQ(COLORREF(0xFFFFFF), item.color);
        }
        anyText = anyText || item.type == NOTE_TYPE_TEXT;
    }
    EXPECT_FALSE(anyText);
    // The template itself, and so a later save, keeps its black lines and fixed text.
    EXPECT_EQ(COLORREF(0), m_note.Template().table.rules.lineColor);
    EXPECT_TRUE(m_note.Template().objects[0].style.printVisible);
}

TEST_F(NoteControlTest, APageTooSmallIsReportedAndAReprintFromTheHandlerReplacesThePrint) {
    m_note.SetOriginY(40); // the voucher cannot hold it
    m_onNotify = [this](const CString& name) {
        if (name == u"PrintInitError") {
            // The origin has to be reset before printing again; otherwise the nested print would
            // report the same error and call this handler without end.
            m_note.SetOriginY(0);
            m_note.SetCommand(NOTE_COMMAND_PRINT);
        }
    };
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    // The first two events come from the outer print and the last two from the nested one. The
    // outer print then stops without an EndPrint or a document of its own.
    EXPECT_EQ((std::vector<std::string>{"PrePrint", "PrintInitError=1", "PrePrint", "EndPrint"}),
              m_notes);
    EXPECT_EQ(1u, m_printer->m_printed.size()); // only the adjusted one

    // Without a reprint the note prints as it is, reaching over the edge.
    m_notes.clear();
    m_onNotify = nullptr;
    m_note.SetOriginY(40);
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    EXPECT_EQ((std::vector<std::string>{"PrePrint", "PrintInitError=1", "EndPrint"}), m_notes);
    // The list was not cleared, so this is the reprint from above plus the one that reaches over
    // the edge.
    EXPECT_EQ(2u, m_printer->m_printed.size());
}

TEST_F(NoteControlTest, SetupCommandsFollowTheDialogsAnswer) {
    // The answer edits the setup in place, and its return value says whether the dialog was
    // accepted.
    m_printer->m_printSetupAnswer = [](CNotePageSetup& setup) {
        setup = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_A4);
        return true;
    };
    m_note.SetCommand(NOTE_COMMAND_PRINTSETUP);
    EXPECT_EQ(NOTE_PAGEKIND_A4, m_note.GetPageKind());
    m_printer->m_pageSetupAnswer = [](CNotePageSetup& setup) {
        setup.marginsMm = QMarginsF(1, 1, 1, 1);
        return false; // cancelled: nothing changes
    };
    m_note.SetCommand(NOTE_COMMAND_PAGESETUP);
    // Proves that the dialog did open, so the unchanged margin below comes from the cancel and not
    // from a command that did nothing.
    EXPECT_EQ(1, m_printer->m_pageSetupRuns);
    EXPECT_DOUBLE_EQ(10, m_note.PageSetup().marginsMm.left());
    // Once a setup was chosen, the page kind no longer changes the paper.
    m_note.SetPageKind(NOTE_PAGEKIND_VOUCHER);
    EXPECT_DOUBLE_EQ(297, m_note.PageSetup().paperMm.height());
}

TEST_F(NoteControlTest, ExportPdfWritesTheFileOrSaysItCouldNot) {
    const std::string path = m_folder.file("out.pdf");
    EXPECT_TRUE(m_note.ExportPdf(CString(path)));
    EXPECT_TRUE(QFile(QString::fromStdString(path)).size() > 100);
    // A plain file takes the place of the folder, so no file can be created beneath it.
    m_folder.write("blocker", "x");
    EXPECT_FALSE(m_note.ExportPdf(CString(m_folder.file("blocker/out.pdf"))));
    m_note.CloseTemplate();
    // The same path worked above, so the closed template is what makes this export fail.
    EXPECT_FALSE(m_note.ExportPdf(CString(path)));
    EXPECT_FALSE(m_note.SaveTemplate(CString(m_folder.file("empty.ndf"))));
}

TEST_F(NoteControlTest, ATemplateWithItsOwnPaperPrintsOnItAndTheNoteTypeKeepsItsPaper) {
    CNoteTemplate roll = SampleNote();
    roll.paper.sizeMm = QSizeF(80, 140);
    roll.paper.marginsMm = QMarginsF(4, 3, 4, 3);
    ASSERT_TRUE(SaveNoteTemplate(QString::fromStdString(m_folder.file("roll.ndf")), roll));
    CNotePageSetup voucher = CNotePageSetup::ForPageKind(NOTE_PAGEKIND_VOUCHER);
    voucher.printerName = QStringLiteral("柜台打印机");
    m_note.SetPrintSetup(QVariant(voucher.ToBlock()));

    struct Step {
        const char* name;
        const char* file;
        QSizeF printedMm;
    };
    // Switching to the roll, away and back shows that a template's paper neither sticks to the
    // next template nor is lost for good.
    const Step steps[] = {
        {"the roll template", "roll.ndf", QSizeF(80, 140)},
        {"the standard template after it", "n.ndf", QSizeF(241, 140)},
        {"the roll again", "roll.ndf", QSizeF(80, 140)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_printer->m_printed.clear();
        ASSERT_EQ(NOTE_LOAD_OK, m_note.LoadTemplate(CString(m_folder.file(step.file))));
        m_note.SetCommand(NOTE_COMMAND_PRINT);
        ASSERT_EQ(1u, m_printer->m_printed.size());
        EXPECT_EQ(step.printedMm, m_printer->m_printed[0].setup.paperMm);
        EXPECT_EQ(QStringLiteral("柜台打印机"), m_printer->m_printed[0].setup.printerName);
        // What the note type stores keeps its own paper.
        CNotePageSetup stored;
        // Checked in every step: the roll's 80 mm must not leak into the stored setup, even while
        // the roll is what gets printed.
        ASSERT_TRUE(stored.FromBlock(m_note.GetPrintSetup().toByteArray()));
        EXPECT_EQ(QSizeF(241, 140), stored.paperMm);
    }

    // A printer chosen in the print dialog keeps the roll; another paper chosen there holds.
    ASSERT_EQ(NOTE_LOAD_OK, m_note.LoadTemplate(CString(m_folder.file("roll.ndf"))));
    // Only the printer is changed; the paper stays as the dialog received it, and so the roll's
    // size still applies to the print.
    m_printer->m_printSetupAnswer = [](CNotePageSetup& setup) {
        setup.printerName = QStringLiteral("小票机");
        return true;
    };
    m_note.SetCommand(NOTE_COMMAND_PRINTSETUP);
    m_printer->m_printed.clear();
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    ASSERT_EQ(1u, m_printer->m_printed.size());
    EXPECT_EQ(QSizeF(80, 140), m_printer->m_printed[0].setup.paperMm);
    EXPECT_EQ(QStringLiteral("小票机"), m_printer->m_printed[0].setup.printerName);
    // Here the paper itself differs from what the dialog received, so the choice outranks the size
    // that the loaded template brings.
    m_printer->m_printSetupAnswer = [](CNotePageSetup& setup) {
        setup.paperMm = QSizeF(210, 297);
        return true;
    };
    m_note.SetCommand(NOTE_COMMAND_PRINTSETUP);
    m_printer->m_printed.clear();
    m_note.SetCommand(NOTE_COMMAND_PRINT);
    ASSERT_EQ(1u, m_printer->m_printed.size());
    EXPECT_EQ(QSizeF(210, 297), m_printer->m_printed[0].setup.paperMm);
}
