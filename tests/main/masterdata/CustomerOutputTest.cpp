// What leaves the customer page: the receipt form taking a customer over, the report links,
// print and preview, the export read back from the file, the import, and screenshots of
// the list and of the open panel.

#include "CustomerTestSupport.h"

#include "ExcelSheet.h"
#include "ReceiptPaymentDlg.h"
#include "UtilUiHooks.h"
#include "XlsxReadBack.h"

namespace {

// Replaces the save dialog and the shell's open call with hooks for each test, so an export runs
// without a user and its file is never really opened.
class CustomerOutputTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The lambda reads m_savePath when the page asks for a path, so a test may set it any time
        // before it clicks the export button.
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_saveRequests.push_back(request);
            return m_savePath;
        });
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    }
    void TearDown() override {
        // Both hooks go back before the base class tears down; the save hook captures this and
        // must not outlive the fixture.
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
        CustomerTest::TearDown();
    }

    int Staged() { return Count(u"select count(*) from SysPrintData"); }

    CString m_savePath;
    std::vector<SaveFileRequest> m_saveRequests;

private:
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

} // namespace

TEST_F(CustomerOutputTest, TheReceiptLinkOpensTheReceiptFormWithThatCustomer) {
    // Logging in comes before AddPartner because Db() reaches through m_dialog. Open then finds
    // the window already there and skips its own login.
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"200");
    AddPartner(u"李四", u"35.5");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ClickLink(page, u"李四", CCustomerDlg::ColReceipt);
    auto* form = dynamic_cast<CReceiptPaymentDlg*>(m_dialog->m_tabBar->FindTabWindow(u"收款单"));
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(QStringLiteral("李四"), form->m_editPartner->text());
    EXPECT_EQ(QStringLiteral("应收余额：35.50"), form->m_btnBalance->text());
    // 35.5 arrives with two decimals, both in the balance text and as the amount proposed for the
    // receipt.
    EXPECT_EQ(CString(u"35.50"), form->m_strAmount);
    EXPECT_TRUE(form->isVisible()) << "the receipt tab is the current one";
    CString name;
    CString amount;
    page->GetQueryState(name, amount);
    EXPECT_EQ(CString(u"李四"), name);

    // A second customer is taken over by the open form.
    ClickLink(page, u"张三", CCustomerDlg::ColReceipt);
    // The form is not looked up again: the pointer from the first click must still be the live
    // tab, now holding the other customer.
    EXPECT_EQ(QStringLiteral("张三"), form->m_editPartner->text());
    EXPECT_EQ(CString(u"200.00"), form->m_strAmount);
}

TEST_F(CustomerOutputTest, TheReportLinksOpenTheirPages) {
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Click(page->m_btnRecReport);
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"应收欠款报告"));
    // The page is fetched from the tab bar again after the report has opened, instead of relying
    // on the earlier pointer.
    page = dynamic_cast<CCustomerDlg*>(m_dialog->m_tabBar->FindTabWindow(u"客户欠款"));
    ASSERT_NE(nullptr, page);
    Click(page->m_btnStatementIcon);
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"应收对账单"));
}

TEST_F(CustomerOutputTest, PrintAndPreviewStageTheListedCustomers) {
    ASSERT_TRUE(LogIn());
    // Two names contain 张 and one does not, so the searches below list two, three and no
    // customers.
    AddPartner(u"张三", u"200");
    AddPartner(u"张四", u"0");
    AddPartner(u"李四", u"3");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    struct Case {
        const char* typed;
        QAbstractButton* button;
        int action;
        int entries; // 0: nothing printed
    };
    const Case cases[] = {
        {"张", page->m_btnPrint, 2, 2},
        {"全部客户", page->m_btnPreview, 4, 3},
        {"nobody", page->m_btnPrint, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The runner keeps requests from earlier cases; without this the second case would count
        // two prints and fail.
        m_runner.prints.clear();
        Search(page, QString::fromUtf8(c.typed));
        Click(c.button);
        if (c.entries == 0) {
            EXPECT_TRUE(m_runner.prints.empty());
        } else {
            ASSERT_EQ(1u, m_runner.prints.size());
            const NotePrintRequest& request = m_runner.prints[0].request;
            EXPECT_EQ(c.entries, request.m_nEntryCount);
            EXPECT_EQ(c.action, request.m_nAction);
            EXPECT_EQ(CString(u"应收欠款"), request.m_strNoteType);
            EXPECT_EQ(CString(u"CustListBill.ndf"), request.m_strNoteFile);
            EXPECT_EQ(CString(u"客户欠款打印"), request.m_strCaption);
            // More than six rows are staged per customer: above 12 for two entries, above 18 for
            // three.
            EXPECT_GT(m_runner.prints[0].stagedRows, c.entries * 6);
        }
        // Nothing stays staged.
        EXPECT_EQ(0, Staged());
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CustomerOutputTest, AnImportThatEndsWithOkReloadsTheList) {
    ASSERT_TRUE(LogIn());
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Captured by reference, so changing it between the two clicks switches the same callback from
    // cancel to OK.
    int result = IDCANCEL;
    m_runner.onImport = [this, &result](CPageContext&, DataImportRequest& request) {
        // A partner is stored even when the import is cancelled. That makes a needless reload
        // visible: the list would then show 取消时客户.
        AddPartner(result == IDOK ? u"导入客户" : u"取消时客户", u"9");
        request.m_nResult = result == IDOK ? 1 : 0;
        return result;
    };
    Click(page->m_btnImport);
    ASSERT_EQ(1u, m_runner.imports.size());
    EXPECT_EQ(1, m_runner.imports[0].request.m_nImportType);
    EXPECT_TRUE(Listed(page).empty()) << "a cancelled import reads nothing again";
    result = IDOK;
    Click(page->m_btnImport);
    // Two names, because the reload also picks up the partner stored during the cancelled import.
    EXPECT_EQ(2u, Listed(page).size());
    EXPECT_GT(RowOf(page, u"导入客户"), 0);
}

TEST_F(CustomerOutputTest, TheExportWithAllCustomersHoldsEveryListedCustomer) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"200", 1, u"老张", u"13800000001");
    AddPartner(u"李四", u"-20.5");
    AddPartner(u"王五", u"0");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    m_savePath = CString(m_folder.file("customers.xlsx"));
    Search(page, QStringLiteral("全部客户"));
    Click(page->m_btnExport);
    ASSERT_EQ(1u, m_saveRequests.size());
    EXPECT_EQ(CString(u"客户欠款.xlsx"), m_saveRequests[0].proposedName);
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(m_savePath)) << sheet.GetLastError().ToUtf8();
    // The array counts from 0 and the sheet from 1, so 应收款 at index 8 is column 9, the one checked
    // as a number below.
    const char* const headers[] = {"客户名称", "联系人",   "联系电话", "传真号码", "电子邮箱",
                                   "QQ号码",   "联系地址", "邮政编码", "应收款",   "备注"};
    for (int col = 1; col <= 10; ++col) {
        EXPECT_EQ(CString::FromUtf8(headers[col - 1]), sheet.GetCell(1, col).text) << col;
    }
    const std::vector<std::string> listed = Listed(page);
    ASSERT_EQ(3u, listed.size());
    // One header row plus three customers. Sheet row 2 therefore pairs with listed[0] and row 4
    // with listed[2].
    ASSERT_EQ(4, sheet.GetRowCount());
    for (int row = 2; row <= 4; ++row) {
        const CString name = sheet.GetCell(row, 1).text;
        SCOPED_TRACE(name.ToUtf8());
        EXPECT_EQ(listed[static_cast<size_t>(row - 2)], name.ToUtf8());
        EXPECT_EQ(CExcelSheet::CellKind::Number, sheet.GetCell(row, 9).kind);
        EXPECT_NEAR(Figure(u"CurAmount", name), sheet.GetCell(row, 9).number, 1e-9);
    }
    // 张三 was added first but is expected in the last row, so the contact and telephone are looked
    // for in row 4.
    EXPECT_EQ(CString(u"老张"), sheet.GetCell(4, 2).text);
    EXPECT_EQ(CString(u"13800000001"), sheet.GetCell(4, 3).text);
    EXPECT_TRUE(BoxTexts().empty());
    // Another reader: the debts are numbers in the money decimals, a phone number stays text.
    const auto cells = ReadXlsxCells(m_savePath.ToUtf8());
    // An entry at {0, 0} lies outside the sheet's cells and counts as a failed read, with its
    // value as the message. The at() call runs only when the assertion fails, so a missing key
    // does not throw here.
    ASSERT_EQ(0u, cells.count({0, 0})) << cells.at({0, 0}).value;
    for (int row = 2; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ("n", cells.at({row, 9}).type) << cells.at({row, 9}).value;
        EXPECT_EQ("0.00", cells.at({row, 9}).format);
    }
    // The telephone number consists of digits only, yet it must be stored as a string, unlike the
    // debts, which are of type n.
    EXPECT_EQ("s", cells.at({4, 3}).type);
    EXPECT_EQ("13800000001", cells.at({4, 3}).value);
}

TEST_F(CustomerOutputTest, ScreenshotsOfTheListAndTheOpenPanel) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"200", 1, u"老张", u"13800000001");
    AddPartner(u"李四", u"-20.5", 1, u"小李", u"0571-88886666");
    AddPartner(u"王五", u"1234567.8", 1, u"王经理", u"13900000002");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    page->resize(900, 600);
    // Pending resize and layout events are handled first, so that the picture shows the page at
    // its new size.
    QApplication::processEvents();
    // SaveShot checks only that an image was made and written; the layout itself is checked by the
    // geometry comparisons further down.
    SaveShot(page, "customer_list.png");
    ClickLink(page, u"张三", CCustomerDlg::ColEdit);
    ASSERT_TRUE(page->m_bPanelDisplayed);
    QApplication::processEvents();
    SaveShot(page, "customer_panel.png");
    // The panel's fields lie above the grid and inside the page.
    for (QWidget* field : std::initializer_list<QWidget*>{page->m_editName, page->m_editCurAmount,
                                                          page->m_lblInitAmount, page->m_editRemark,
                                                          page->m_btnSave, page->m_btnCancel}) {
        EXPECT_TRUE(field->isVisible());
        EXPECT_LE(field->geometry().bottom(), page->m_pGrid->geometry().top());
        EXPECT_LE(field->geometry().right(), page->width());
    }
    EXPECT_LE(page->m_pGridTotal->geometry().bottom(), page->m_btnRecReport->geometry().top());
}

TEST_F(CustomerOutputTest, AStagingThatFailsIsShownAndLeavesNothingStaged) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"200");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // The trigger rejects only the CurAmount row, so other rows may already be staged when the
    // abort comes. The zero count below shows that they are removed too.
    Db().execDML(u"create trigger fail_injected before insert on SysPrintData "
                 u"when new.KeyWordName='CurAmount' begin select raise(abort, 'injected'); end;");
    Click(page->m_btnPrint);
    // Dropped before the first check, because a failing ASSERT leaves the test at once and the
    // second print needs the table working.
    Db().execDML(u"drop trigger fail_injected");
    EXPECT_TRUE(m_runner.prints.empty());
    ASSERT_EQ(1u, m_boxes->Calls().size());
    EXPECT_EQ(CString(u"客户"), m_boxes->Calls()[0].caption);
    EXPECT_NE(-1, m_boxes->Calls()[0].text.Find(u"injected"));
    EXPECT_EQ(0, Staged());
    // The next print goes through.
    Click(page->m_btnPrint);
    // The failed attempt recorded no request, so this single one belongs to the second click.
    ASSERT_EQ(1u, m_runner.prints.size());
    EXPECT_EQ(1, m_runner.prints[0].request.m_nEntryCount);
}
