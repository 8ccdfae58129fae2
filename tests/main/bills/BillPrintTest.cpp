// Printing a bill from the form, which stores it first, and importing lines through the
// import dialog: both through the recording dialog runner, whose import hook writes the
// file's lines into the scratch table as the dialog would.

#include "BillLineStaging.h"
#include "BillLinesTestSupport.h"
#include "NotePrintDlg.h"
#include "RecordingDialogRunner.h"

namespace {

// googletest builds a new fixture for each test, and with it a new m_runner, so the recorded
// prints and imports start empty. Within one test they pile up.
class BillPrintTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        // A line can be completed from these two products: the import test gives the name 铅笔 and
        // gets the unit 支, or gives the code KL and gets 可乐 with 瓶.
        AddProduct({u"铅笔", u"QB", u"支", 1, 2, 1.5});
        AddProduct({u"可乐", u"KL", u"瓶", 2, 3, 2.5, u"箱", 12});
        AddCustomer(u"张三");
    }

    struct ImportLine {
        const char16_t* code;
        const char16_t* name;
        const char16_t* count;
        const char16_t* price;
    };

    // The import hook stages these lines, as the dialog does for an Excel file.
    void StageOnImport(std::vector<ImportLine> lines) {
        // The lines are captured by value because the hook runs later, when the import button is
        // handled, and the argument of StageOnImport is gone by then.
        m_runner.onImport = [lines](CPageContext& context, DataImportRequest& request) {
            CBillLineStaging staging(context.m_db);
            for (const ImportLine& line : lines) {
                staging.Append(line.code, line.name, line.count, line.price);
            }
            // Two answers go back to the form: the return value is 1 either way, while m_nResult
            // is 0 for an empty list and 1 when lines were staged.
            request.m_nResult = lines.empty() ? 0 : 1;
            return 1;
        };
    }

    CRecordingDialogRunner m_runner;
};

} // namespace

TEST_F(BillPrintTest, PrintAndPreviewStoreTheBillFirstThenUpdateIt) {
    struct Case {
        const char16_t* page;
        const char16_t* table;
        const char16_t* noteType;
        const char16_t* file;
        const char16_t* caption;
    };
    const Case cases[] = {
        {u"销售单", u"SaleBills", u"销售单", u"SaleBill.ndf", u"销售单打印"},
        {u"进货单", u"PurBills", u"进货单", u"PurBill.ndf", u"进货单打印"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.page).ToUtf8());
        // Both cases share one runner. The two prints left by the first case would otherwise break
        // the size checks of the second.
        m_runner.prints.clear();
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        form->m_editPartner->setText(QStringLiteral("张三"));
        PutLine(form, 1, u"铅笔", 2, 2);
        PutLine(form, 2, u"橡皮", 1, 1);
        const int before = Bills(c.table);
        form->OnBtnPreview();
        ASSERT_EQ(1u, m_runner.prints.size());
        // The preview alone has stored the bill: one row more in the table, and an id on the form
        // that makes the next save an update.
        EXPECT_EQ(before + 1, Bills(c.table));
        EXPECT_FALSE(form->m_strBillID.IsEmpty());
        const NotePrintRequest& preview = m_runner.prints[0].request;
        EXPECT_EQ(CString(c.noteType), preview.m_strNoteType);
        EXPECT_EQ(CString(c.file), preview.m_strNoteFile);
        EXPECT_EQ(CString(c.caption), preview.m_strCaption);
        EXPECT_EQ(NOTEPRINT_PREVIEW, preview.m_nAction);
        EXPECT_GT(preview.m_nEntryCount, 0);
        EXPECT_GT(m_runner.prints[0].stagedRows, 0);
        // The stored bill stays on screen; the next print updates it.
        EXPECT_EQ(QStringLiteral("铅笔"), form->m_pGridLines->GetText(form->m_nColName, 1));
        PutLine(form, 3, u"尺子", 1, 3);
        form->OnBtnPrint();
        ASSERT_EQ(2u, m_runner.prints.size());
        EXPECT_EQ(NOTEPRINT_PRINT, m_runner.prints[1].request.m_nAction);
        // Updated in place of a second bill: the same number, now with three lines.
        EXPECT_EQ(before + 1, Bills(c.table));
        EXPECT_FALSE(form->m_strBillID.IsEmpty());
        // The items table is named after the bill table without its last letter: SaleBills gives
        // SaleBill, then SaleBillItems.
        const CString items = CString(c.table).Left(CString(c.table).GetLength() - 1) + u"Items";
        // The count runs over the whole items table. Had the second save added its lines to the
        // two already stored, it would be 2 + 3 = 5.
        EXPECT_EQ(3, CountRows(u"select count(*) from " + items));
        form->OnBtnClear();
    }
}

TEST_F(BillPrintTest, AFailingSaveOrStagingPrintsNothing) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    {
        // No lines: the save's balloon, no print.
        CScriptedMsgBox boxes;
        form->OnBtnPrint();
        EXPECT_TRUE(m_runner.prints.empty());
        EXPECT_TRUE(boxes.Calls().empty());
    }
    // The staging fails: its text is told and nothing is printed.
    form->m_editPartner->setText(QStringLiteral("张三"));
    PutLine(form, 1, u"铅笔", 2, 2);
    // Renaming the table makes the staging fail but leaves the bill tables alone, so the save
    // before it still passes.
    Db().execDML(u"alter table SysPrintData rename to SysPrintDataGone");
    const int before = Bills();
    CScriptedMsgBox boxes;
    form->OnBtnPreview();
    // The name is put back before the first check, since a failing ASSERT returns from the test at
    // once.
    Db().execDML(u"alter table SysPrintDataGone rename to SysPrintData");
    EXPECT_TRUE(m_runner.prints.empty());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_FALSE(boxes.Calls()[0].text.IsEmpty());
    // The failure comes after the save and does not take the stored bill back.
    EXPECT_EQ(before + 1, Bills());
}

TEST_F(BillPrintTest, ImportedLinesReplaceTheGridAndAreTypedInLineByLine) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    // The old line stands in row 5, below the three imported ones, so it shows up in the check of
    // rows 4 and on if the import merely overwrites from the top.
    PutLine(form, 5, u"原来的", 1, 1);
    StageOnImport({
        {u"", u"铅笔", u"3", u"2.5"}, // a known name: unit proposed, the file's price wins
        {u"KL", u"", u"2", u"-5"},    // a code brings its product; -5 is 5
        {u"", u"新货", u"1", u"abc"}, // no number: 0
    });
    form->OnBtnImport();
    ASSERT_EQ(1u, m_runner.imports.size());
    // The request tells the kind of page: 5 from the sale form here, 6 from the purchase form in
    // the next test.
    EXPECT_EQ(5, m_runner.imports[0].request.m_nImportType);
    struct Row {
        const char* name;
        const char* unit;
        const char* count;
        const char* price;
        const char* amount;
    };
    // The amount is the count times the price as taken over: 3 x 2.50 = 7.50, 2 x 5.00 = 10.00,
    // and 1 x 0.00 = 0.00 for the unreadable price. 新货 is no stored product, so its unit stays
    // blank.
    const Row rows[] = {
        {"铅笔", "支", "3.00", "2.50", "7.50"},
        {"可乐", "瓶", "2.00", "5.00", "10.00"},
        {"新货", "", "1.00", "0.00", "0.00"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const int row = i + 1;
        EXPECT_EQ(QString::fromUtf8(rows[i].name), grid->GetText(form->m_nColName, row));
        EXPECT_EQ(QString::fromUtf8(rows[i].unit), grid->GetText(form->m_nColShowUnit, row));
        EXPECT_EQ(QString::fromUtf8(rows[i].count), grid->GetText(form->m_nColShowCount, row));
        EXPECT_EQ(QString::fromUtf8(rows[i].price), grid->GetText(form->m_nColShowPrice, row));
        EXPECT_EQ(QString::fromUtf8(rows[i].amount), grid->GetText(form->m_nColAmount, row));
    }
    for (int row = 4; row <= grid->GetMaxRows(); ++row) {
        EXPECT_TRUE(grid->GetText(form->m_nColName, row).isEmpty()) << row;
    }
    // Replacing the lines does not shrink the grid to three rows; blank rows stay below them for
    // more typing.
    EXPECT_EQ(11, grid->GetMaxRows());
    // 7.50 + 10.00 + 0.00, so the total follows the imported lines and holds nothing of the
    // replaced one.
    EXPECT_EQ(QStringLiteral("17.50"), form->m_pGridTotal->GetText(form->m_nColAmount, 1));
}

TEST_F(BillPrintTest, FifteenImportedLinesGrowTheGridAndNoneLeaveItAlone) {
    CBillEditDlg* form = Form(u"进货单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    PutLine(form, 2, u"原来的", 1, 1);
    StageOnImport({});
    form->OnBtnImport();
    ASSERT_EQ(1u, m_runner.imports.size());
    EXPECT_EQ(6, m_runner.imports[0].request.m_nImportType);
    EXPECT_EQ(QStringLiteral("原来的"), grid->GetText(form->m_nColName, 2));

    // Fifteen lines are more than the 11 rows seen in the test above, so the grid has to grow, and
    // to exactly 15.
    std::vector<ImportLine> lines(15, ImportLine{u"", u"铅笔", u"1", u"1"});
    StageOnImport(lines);
    form->OnBtnImport();
    EXPECT_EQ(15, grid->GetMaxRows());
    for (int row = 1; row <= 15; ++row) {
        EXPECT_EQ(QStringLiteral("铅笔"), grid->GetText(form->m_nColName, row)) << row;
    }
    // The table starts empty for every import.
    StageOnImport({{u"", u"可乐", u"1", u"1"}});
    // If the scratch table still held the fifteen lines, row 2 would show 铅笔 again.
    form->OnBtnImport();
    EXPECT_EQ(QStringLiteral("可乐"), grid->GetText(form->m_nColName, 1));
    EXPECT_TRUE(grid->GetText(form->m_nColName, 2).isEmpty());
}
