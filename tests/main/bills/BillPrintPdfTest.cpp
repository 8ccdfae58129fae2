// Printing a bill from the form on a machine without a printer, through the real print
// dialog: the form stores the bill, Qt's print dialog offers its PDF file, the path typed
// into it receives the bill, read back with pdftotext; a second print of the changed bill
// updates the stored bill and asks for the file again.

#include "BillLinesTestSupport.h"
#include "CppSQLite3.h"
#include "NotePrinterAccess.h"
#include "PrintDialogDriver.h"
#include "SkinBitmapButton.h"

#include <QLabel>

#include <cstdio>
#include <filesystem>

namespace {

// What the command writes, its errors included.
std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

std::string PdfText(const std::string& pdf) {
    return RunCommand("pdftotext -layout '" + pdf + "' -");
}

// The first page's size in points as pdfinfo reads it, "W x H"; empty when unread.
std::string PdfPageSize(const std::string& pdf) {
    const std::string output = RunCommand("pdfinfo '" + pdf + "'");
    const std::size_t at = output.find("Page size:");
    if (at == std::string::npos) {
        return std::string();
    }
    std::size_t from = output.find_first_not_of(' ', at + 10);
    const std::size_t end = output.find(" pts", from);
    return end == std::string::npos ? std::string() : output.substr(from, end - from);
}

// Empty when every text is there, after the one before it; else what is missing.
std::string MissingInOrder(const std::string& text, const std::vector<std::string>& expected) {
    std::size_t from = 0;
    for (const std::string& piece : expected) {
        const std::size_t at = text.find(piece, from);
        if (at == std::string::npos) {
            return piece + " (in order) not in:\n" + text;
        }
        from = at + piece.size();
    }
    return std::string();
}

class BillPrintPdfTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        AddProduct({u"铅笔", u"QB", u"支", 1, 2, 1.5});
        AddProduct({u"可乐", u"KL", u"瓶", 2, 3, 2.5});
        AddCustomer(u"张三");
        std::filesystem::create_directories(m_folder.path() / "BackupNoteFiles");
        std::filesystem::copy_file(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles/SaleBill.ndf",
                                   m_folder.path() / "BackupNoteFiles/SaleBill.ndf",
                                   std::filesystem::copy_options::overwrite_existing);
        SetNotePrinterAccess(std::make_shared<CQtNotePrinterAccess>());
    }
    void TearDown() override {
        SetNotePrinterAccess(nullptr);
        BillLinesTest::TearDown();
    }

    std::string StoredCode() {
        CppSQLite3Query query =
            Db().execQuery(u"select BillCode from SaleBills order by SaleID desc limit 1");
        return query.eof() ? std::string() : CString(query.getStringField(0)).ToUtf8();
    }
};

} // namespace

TEST_F(BillPrintPdfTest, AStoredBillPrintsIntoThePdfFileChosenInThePrintDialog) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    form->m_editPartner->setText(QStringLiteral("张三"));
    PutLine(form, 1, u"铅笔", 2, 2);
    PutLine(form, 2, u"可乐", 1, 3);
    const int before = Bills();
    CPrintDialogDriver driver;
    const std::string first = m_folder.file("bill-first.pdf");
    driver.PrintTo(first);
    QTest::mouseClick(form->m_btnPrint, Qt::LeftButton);

    // Stored first; the form shows the stored bill's number, which the print carries.
    ASSERT_EQ(before + 1, Bills());
    const std::string code = StoredCode();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code, form->m_stcBillCode->text().toStdString());
    ASSERT_EQ(1u, driver.Dialogs().size());
    EXPECT_NE(-1, driver.Dialogs()[0].currentChoice.indexOf(QStringLiteral("PDF")));
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ("", MissingInOrder(PdfText(first),
                                 {"张三", code, "铅笔", "4.00", "可乐", "3.00", "￥7.00"}));

    // The changed bill: stored again as the same bill, and the file asked for again.
    PutLine(form, 3, u"铅笔", 1, 2);
    const std::string second = m_folder.file("bill-second.pdf");
    driver.PrintTo(second);
    QTest::mouseClick(form->m_btnPrint, Qt::LeftButton);
    EXPECT_EQ(before + 1, Bills());
    EXPECT_EQ(code, StoredCode());
    ASSERT_EQ(2u, driver.Dialogs().size());
    EXPECT_EQ(first, driver.Dialogs()[1].proposedFile.toStdString());
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ("", MissingInOrder(PdfText(second), {code, "铅笔", "可乐", "铅笔", "￥9.00"}));
}

TEST_F(BillPrintPdfTest, ATemplatePrintsOnItsOwnPaperWhateverTheLocale) {
    struct Case {
        const char* name;
        const char* receipt; // the working template the designer's 使用小票模板 leaves
        const char* pageSize;
    };
    // 241 x 140 mm across; the receipt 80 x 140 mm roll.
    const Case cases[] = {
        {"standard bill", nullptr, "683 x 397"},
        {"receipt", LUMARO_SOURCE_DIR "/resources/SamllNoteFiles/SaleBill.ndf", "227 x 397"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.receipt != nullptr) {
            std::filesystem::create_directories(m_folder.path() / "NoteFiles");
            std::filesystem::copy_file(c.receipt, m_folder.path() / "NoteFiles/SaleBill.ndf",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        CBillEditDlg* form = Form(u"销售单");
        ASSERT_NE(nullptr, form);
        form->m_editPartner->setText(QStringLiteral("张三"));
        PutLine(form, 1, u"铅笔", 2, 2);
        CPrintDialogDriver driver;
        const std::string pdf = m_folder.file(std::string(c.name) + ".pdf");
        driver.PrintTo(pdf);
        QTest::mouseClick(form->m_btnPrint, Qt::LeftButton);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(c.pageSize, PdfPageSize(pdf));
        EXPECT_EQ("", MissingInOrder(PdfText(pdf), {"铅笔", "4.00"}));
        form->OnBtnClear();
    }
}
