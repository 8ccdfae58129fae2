// The supplier page's ways out: the payment form taking the supplier over, the report
// pages opened by name, the export file read back, print and import through the dialog
// runner, and the buttons and link columns each right leaves.

#include "SupplierTestSupport.h"

#include "ExcelSheet.h"
#include "FunctionPage.h"
#include "ProgramFolderFixture.h"
#include "ReceiptPaymentDlg.h"
#include "ScopedPageFactory.h"
#include "UtilUiHooks.h"

#include <filesystem>

namespace {

// Drives the supplier page by clicks and checks what leaves it: another tab, a saved workbook, or
// a print or import request kept by the recording runner. The fixture replaces two hooks, so an
// export takes its path from m_answer instead of a dialog, and a request to open a file is only
// stored. A test opens the page first, because the login behind it creates the database handle
// that Db and AddPartner work on. Partners inserted that way bypass the page, so the list is
// reloaded by RefreshList or a search before it is read.
class SupplierOutputTest : public SupplierTest {
protected:
    // The base fixture is set up first and torn down last, so both hooks live inside its lifetime.
    // The lambdas capture this, which is why the previous hooks have to be back before the fixture
    // object goes.
    void SetUp() override {
        SupplierTest::SetUp();
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_saves.push_back(request);
            return m_answer;
        });
        m_previousOpen = SetShellOpenHook([this](const CString& target) {
            // TRUE reports success to the caller although only the target is stored and no program
            // starts.
            m_opened.push_back(target);
            return TRUE;
        });
    }
    void TearDown() override {
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
        SupplierTest::TearDown();
    }

    // A stand-in page under that name while the guard lives.
    std::unique_ptr<ScopedPageFactory> StandIn(const CString& name) {
        // The guard is returned by pointer so that it can leave this function; the caller's local
        // then decides how long the name leads to the plain page.
        return std::make_unique<ScopedPageFactory>(
            name, [](CPageContext&, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
                return new CFunctionPage(entry.name, parent);
            });
    }

    // The save hook returns this path for every request, so an exporting test sets it before the
    // click.
    CString m_answer;
    std::vector<SaveFileRequest> m_saves;
    std::vector<CString> m_opened;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

} // namespace

TEST_F(SupplierOutputTest, PaymentHandsTheRowsSupplierAndPayableToThePaymentForm) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"甲供应商", u"10");
    AddPartner(u"乙供应商", u"1234.5");
    page->RefreshList();
    // The second of two suppliers is clicked, so a form that simply took the first row would fail.
    ClickLink(page, u"乙供应商", CSupplierDlg::ColPayment);
    // The cast yields null both for a missing tab and for a page of another type, and the
    // assertion stops the test before the form is used.
    auto* form = dynamic_cast<CReceiptPaymentDlg*>(m_dialog->m_tabBar->FindTabWindow(u"付款单"));
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(form, m_dialog->m_tabBar->GetActiveTabWindow());
    EXPECT_EQ(QStringLiteral("乙供应商"), form->m_editPartner->text());
    // The payable arrives with two decimals: 1234.5 is handed over as 1234.50.
    EXPECT_EQ(CString(u"1234.50"), form->m_strAmount);
    // Only the prefix is fixed here; the rest of the bill code is left open.
    EXPECT_EQ(CString(u"FKD"), form->m_strBillCode.Left(3));
    CString name;
    CString payable;
    page->GetQueryState(name, payable);
    EXPECT_EQ(CString(u"乙供应商"), name);
    EXPECT_EQ(CString(u"1234.50"), payable);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierOutputTest, TheReportButtonsOpenTheirPagesByName) {
    // Both guards stay in scope to the end of the test, since the pages are created by the clicks
    // further down.
    const auto report = StandIn(u"应付欠款报告");
    const auto statement = StandIn(u"应付对账单");
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    struct Case {
        QWidget* button;
        const char16_t* opened;
    };
    // Each report has a button and an icon, and both have to lead to the same page.
    const Case cases[] = {
        {page->m_btnPayReport, u"应付欠款报告"},
        {page->m_btnPayReportIcon, u"应付欠款报告"},
        {page->m_btnStatement, u"应付对账单"},
        {page->m_btnStatementIcon, u"应付对账单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.opened).ToUtf8());
        // Without this step back, the icon's case would find the tab opened by its button still in
        // front, and the active tab check would prove nothing.
        m_dialog->m_tabBar->ActivateTab(u"供应商欠款");
        Flush();
        Click(c.button);
        QWidget* opened = m_dialog->m_tabBar->FindTabWindow(c.opened);
        ASSERT_NE(nullptr, opened);
        EXPECT_EQ(opened, m_dialog->m_tabBar->GetActiveTabWindow());
    }
}

TEST_F(SupplierOutputTest, TheExportHoldsTheListedSuppliersWithTheirFields) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CString error;
    // Called directly because AddPartner leaves fax, mail, QQ, address, postcode and remark empty.
    // The QQ number 00123 would lose its zeros in a number cell, and 12.345 has one decimal more
    // than the file may hold.
    ASSERT_GT(CCustomerBLL().InsertCompany(Db(), u"导出甲", u"导出甲", u"", u"陈", u"0571001",
                                           u"0571002", u"a@b.cn", u"00123", u"杭州", u"310000",
                                           u"12.345", u"备注甲", 0, 2, error),
              0)
        << error.ToUtf8();
    // The zero payable makes this supplier vanish when zero rows are hidden; the customer in the
    // next line must not reach any file.
    AddPartner(u"导出乙", u"0");
    AddPartner(u"客户丙", u"9", 1);
    struct Case {
        const char* name;
        QString search;
        bool showAll;
        std::vector<std::string> rows;
    };
    // The text 全部供应商 counts as no filter, so it has to give the same two rows as an empty search.
    const Case cases[] = {
        {"all", QString(), true, {"导出甲", "导出乙"}},
        {"the hint-like all text", QStringLiteral("全部供应商"), true, {"导出甲", "导出乙"}},
        {"a keyword", QStringLiteral("甲"), true, {"导出甲"}},
        {"zero payables hidden", QString(), false, {"导出甲"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button toggles, so it is clicked only when the page is in the other state.
        if (page->m_bShowAll != c.showAll) {
            Click(page->m_btnZeroPayable);
        }
        Search(page, c.search);
        // Each case writes a file of its own. The index is raised first, so the first case writes
        // export1.xlsx, which is read again after the loop.
        m_answer = CString(m_folder.file("export" + std::to_string(++index) + ".xlsx"));
        m_saves.clear();
        Click(page->m_btnExport);
        ASSERT_EQ(1u, m_saves.size());
        EXPECT_EQ(CString(u"供应商欠款.xlsx"), m_saves[0].proposedName);
        CExcelSheet sheet;
        ASSERT_TRUE(sheet.Open(m_answer)) << sheet.GetLastError().ToUtf8();
        const char* const headers[] = {"供应商名称", "联系人",   "联系电话", "传真号码", "电子邮箱",
                                       "QQ号码",     "联系地址", "邮政编码", "应付款",   "备注"};
        for (int col = 1; col <= 10; ++col) {
            // Sheet rows and columns count from 1 and the array from 0, hence col - 1.
            EXPECT_EQ(std::string(headers[col - 1]), sheet.GetCell(1, col).text.ToUtf8());
        }
        // One heading row plus the suppliers: two listed names make 3 rows, so an extra customer
        // or total line would fail.
        ASSERT_EQ(static_cast<int>(c.rows.size()) + 1, sheet.GetRowCount());
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            const int row = static_cast<int>(k) + 2;
            EXPECT_EQ(c.rows[k], sheet.GetCell(row, 1).text.ToUtf8());
            EXPECT_EQ(CExcelSheet::CellKind::Number, sheet.GetCell(row, 9).kind);
        }
        // Search and zero filter go back to showing everything, so no case inherits the filter of
        // the one before.
        Search(page, QString());
        if (!page->m_bShowAll) {
            Click(page->m_btnZeroPayable);
        }
    }
    // The fields of the first file: texts stay texts, the payable in the money decimals.
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(CString(m_folder.file("export1.xlsx"))));
    const int row = 2;
    ASSERT_EQ(CString(u"导出甲"), sheet.GetCell(row, 1).text);
    const char* const texts[] = {"导出甲", "陈",    "0571001", "0571002",
                                 "a@b.cn", "00123", "杭州",    "310000"};
    for (int col = 1; col <= 8; ++col) {
        // The kind is checked as well as the text, because digits such as 0571001 must not be
        // stored as numbers.
        EXPECT_EQ(CExcelSheet::CellKind::Text, sheet.GetCell(row, col).kind) << col;
        EXPECT_EQ(std::string(texts[col - 1]), sheet.GetCell(row, col).text.ToUtf8()) << col;
    }
    // The stored cell value itself is rounded, not just its display: 12.345 becomes 12.35.
    EXPECT_DOUBLE_EQ(12.35, sheet.GetCell(row, 9).number);
    EXPECT_EQ(CString(u"备注甲"), sheet.GetCell(row, 10).text);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SupplierOutputTest, PrintAndPreviewStageTheListedSuppliers) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"印甲", u"5");
    AddPartner(u"印乙", u"0");
    AddPartner(u"客户不印", u"5", 1);
    page->RefreshList();
    struct Case {
        QWidget* button;
        int action;
        QString search;
        int entries;
    };
    // Action 2 belongs to the print button and 4 to the preview. Two entries are the suppliers
    // with payables 5 and 0; the customer is not counted, and a search for 印甲 leaves one.
    const Case cases[] = {
        {page->m_btnPrint, 2, QString(), 2},
        {page->m_btnPreview, 4, QStringLiteral("全部供应商"), 2},
        {page->m_btnPrint, 2, QStringLiteral("印甲"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Search(page, c.search);
        m_runner.prints.clear();
        Click(c.button);
        ASSERT_EQ(1u, m_runner.prints.size());
        const NotePrintRequest& request = m_runner.prints[0].request;
        EXPECT_EQ(c.entries, request.m_nEntryCount);
        EXPECT_EQ(c.action, request.m_nAction);
        EXPECT_EQ(CString(u"应付欠款"), request.m_strNoteType);
        EXPECT_EQ(CString(u"SupListBill.ndf"), request.m_strNoteFile);
        EXPECT_EQ(CString(u"供应商欠款打印"), request.m_strCaption);
        EXPECT_EQ(1, request.m_nCopies);
        // Only the presence of staged rows is checked, not their number.
        EXPECT_GT(m_runner.prints[0].stagedRows, 0);
    }
    // Nothing listed: nothing opens and nothing stays staged.
    Search(page, QStringLiteral("没有这个"));
    // Drops the request of the last case, which would otherwise make the empty check fail.
    m_runner.prints.clear();
    Click(page->m_btnPrint);
    EXPECT_TRUE(m_runner.prints.empty());
    // The whole table is counted, so rows left behind by the three prints above would show up here
    // too.
    EXPECT_EQ(0, Count(u"select count(*) from SysPrintData"));
}

TEST_F(SupplierOutputTest, ImportRunsKindTwoAndAnImportShowsTheNewSuppliers) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    struct Case {
        int result;
        bool listed;
    };
    // The order matters: the supplier is inserted in both rounds, and after result 2 the list must
    // still lack it, which could not be seen once result 1 had reloaded the list.
    const Case cases[] = {{2, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        m_runner.imports.clear();
        // Set anew in each round because it holds the case by reference. The insert's own result
        // is ignored: in the second round the name is already stored, and one record is enough for
        // the list check.
        m_runner.onImport = [&c](CPageContext& context, DataImportRequest& request) {
            CString error;
            CCustomerBLL().InsertCompany(context.m_db, u"导入的", u"导入的", u"", u"", u"", u"",
                                         u"", u"", u"", u"", u"3", u"", 0, 2, error);
            request.m_nResult = c.result == 1 ? 1 : 0;
            return c.result;
        };
        Click(page->m_btnImport);
        ASSERT_EQ(1u, m_runner.imports.size());
        EXPECT_EQ(2, m_runner.imports[0].request.m_nImportType);
        EXPECT_EQ(c.listed, RowOf(page, u"导入的") > 0);
    }
}

TEST_F(SupplierOutputTest, EachRightLeavesItsButtonsAndTheOthersCloseUp) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> rights;
        bool newButton, import, exportButton, print, report, statement;
        // Compared only where print is visible; the 10 in the page only case goes unused.
        int printLeft; // where 打印(&P) starts
        // Only zero or not zero counts: 0 means the column is hidden and 1 that it has some width,
        // not a width in pixels.
        int deleteWidth, editWidth, paymentWidth;
    };
    // Without 1305 the export button goes and print moves left from 250 to 180. With no button
    // before it, print starts at 10.
    const Case cases[] = {
        {"every right",
         {u"1300", u"1301", u"1302", u"1303", u"1304", u"1305", u"1306", u"0700", u"2000", u"2300"},
         true,
         true,
         true,
         true,
         true,
         true,
         250,
         1,
         1,
         1},
        {"no export",
         {u"1300", u"1301", u"1302", u"1303", u"1304", u"1306", u"0700", u"2000", u"2300"},
         true,
         true,
         false,
         true,
         true,
         true,
         180,
         1,
         1,
         1},
        {"page only", {u"1300"}, false, false, false, false, false, false, 10, 0, 0, 0},
        {"print and links",
         {u"1300", u"1306", u"1302", u"2300"},
         false,
         false,
         false,
         true,
         false,
         false,
         10,
         0,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open logs in only when there is no main window, so without closing it the rights of the
        // previous case would stay in force.
        CloseMainWindow();
        CSupplierDlg* page = OpenAsClerkWith(c.rights);
        ASSERT_NE(nullptr, page);
        AddPartner(u"权限供应商", u"1");
        page->RefreshList();
        EXPECT_EQ(c.newButton, page->m_btnNew->isVisible());
        EXPECT_EQ(c.import, page->m_btnImport->isVisible());
        EXPECT_EQ(c.exportButton, page->m_btnExport->isVisible());
        EXPECT_EQ(c.print, page->m_btnPrint->isVisible());
        EXPECT_EQ(c.print, page->m_btnPreview->isVisible());
        EXPECT_EQ(c.report, page->m_btnPayReport->isVisible());
        EXPECT_EQ(c.report, page->m_btnPayReportIcon->isVisible());
        EXPECT_EQ(c.statement, page->m_btnStatement->isVisible());
        EXPECT_EQ(c.statement, page->m_btnStatementIcon->isVisible());
        if (c.print) {
            EXPECT_EQ(c.printLeft, page->m_btnPrint->x());
            // QRect::right() is the last pixel inside the button, so right() + 1 is the first one
            // after it: preview joins print without a gap.
            EXPECT_EQ(page->m_btnPrint->geometry().right() + 1, page->m_btnPreview->x());
        }
        // The hide button follows the last visible button with the gap.
        EXPECT_TRUE(page->m_btnZeroPayable->isVisible());
        // Takes the right edge of preview, else of export. It stays 0 when neither is visible, and
        // the position is then not checked.
        const int before = c.print          ? page->m_btnPreview->geometry().right() + 1
                           : c.exportButton ? page->m_btnExport->geometry().right() + 1
                                            : 0;
        if (before > 0) {
            EXPECT_EQ(before + 10, page->m_btnZeroPayable->x());
        }
        EXPECT_EQ(c.deleteWidth > 0, page->m_pGrid->GetColWidth(CSupplierDlg::ColDelete) > 0);
        EXPECT_EQ(c.editWidth > 0, page->m_pGrid->GetColWidth(CSupplierDlg::ColEdit) > 0);
        EXPECT_EQ(c.paymentWidth > 0, page->m_pGrid->GetColWidth(CSupplierDlg::ColPayment) > 0);
        // The total grid has to follow each column of the list, hidden ones included, or the total
        // would not stand below its column.
        for (int col = 0; col <= CSupplierDlg::kLastCol; ++col) {
            EXPECT_EQ(page->m_pGrid->GetColWidth(col), page->m_pGridTotal->GetColWidth(col)) << col;
        }
        // A link without its right does nothing, even when reached.
        if (c.deleteWidth == 0) {
            const int row = RowOf(page, u"权限供应商");
            // The handler is called directly because a column of zero width cannot be clicked.
            page->m_pGrid->SetActiveCell(CSupplierDlg::ColName, row);
            page->OnGridCellClick(CSupplierDlg::ColDelete, row);
            EXPECT_EQ(1, PartnersNamed(u"权限供应商"));
            EXPECT_TRUE(BoxTexts().empty());
        }
    }
}

TEST_F(SupplierOutputTest, AFailingStagingIsShownAndOpensNoPrintDialog) {
    CSupplierDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddPartner(u"印不出", u"5");
    page->RefreshList();
    // Aborts each insert into the staging table with a text that can be found again in the message
    // box.
    Db().execDML(u"create trigger fail_injected before insert on SysPrintData begin "
                 u"select raise(abort, 'injected'); end;");
    Click(page->m_btnPrint);
    Db().execDML(u"drop trigger fail_injected");
    EXPECT_TRUE(m_runner.prints.empty());
    ASSERT_EQ(1u, m_boxes->Calls().size());
    EXPECT_EQ(CString(u"供应商"), m_boxes->Calls()[0].caption);
    // Find returns -1 when the text is absent, so the database's own reason has to reach the user.
    EXPECT_NE(-1, m_boxes->Calls()[0].text.Find(u"injected")) << BoxTexts()[0];
    EXPECT_EQ(0, Count(u"select count(*) from SysPrintData"));
    // A transaction left open would take in later writes on this connection, so the failure has to
    // end it as well as leave no rows.
    EXPECT_FALSE(Db().isInTransaction());
}

TEST_F(SupplierOutputTest, WithoutThePaymentRightNothingIsHandedOver) {
    CSupplierDlg* page = OpenAsClerkWith({u"1300"});
    ASSERT_NE(nullptr, page);
    AddPartner(u"不付款", u"5");
    page->RefreshList();
    const int row = RowOf(page, u"不付款");
    ASSERT_GT(row, 0);
    page->m_pGrid->SetActiveCell(CSupplierDlg::ColName, row);
    // Called directly, past the hidden column. Unlike a delete without its right, which stays
    // silent, this shows one box naming the missing right.
    page->OnGridCellClick(CSupplierDlg::ColPayment, row);
    EXPECT_EQ(nullptr, m_dialog->m_tabBar->FindTabWindow(u"付款单"));
    EXPECT_EQ(std::vector<std::string>{"您没有相应的权限！"}, BoxTexts());
    EXPECT_EQ(page, m_dialog->m_tabBar->GetActiveTabWindow());
}
