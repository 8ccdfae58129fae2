// Every way a job leaves the print dialog, on a machine without printers (the default case)
// and with one: a bill, a receipt, a report and a statement printed into a PDF file chosen
// in Qt's print dialog, refused on paper without a printer, previewed, written by the PDF
// action, and printed and previewed on a present printer. Every PDF is read back with
// pdftotext, its texts in the order printed.

#include "NotePrintFixture.h"

#include "NotePreviewWindow.h"
#include "NotePrinterAccess.h"
#include "PrintDialogDriver.h"
#include "SkinBtn.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <filesystem>

namespace {

std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return output;
}

std::string PdfText(const std::filesystem::path& pdf) {
    return RunCommand("pdftotext -layout '" + pdf.string() + "' - 2>&1");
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

struct NoteKind {
    const char* name;
    const char16_t* noteType;
    const char16_t* file;
    std::vector<std::string> texts; // of the sample data, top to bottom
};

const std::vector<NoteKind>& Kinds() {
    static const std::vector<NoteKind> kinds = {
        {"bill", u"销售单", u"SaleBill.ndf", {"零售客户", "XSD19700101001", "测试货品", "壹元整"}},
        {"receipt",
         u"收款单",
         u"RecAccountBill.ndf",
         {"零售客户", "测试账户", "测试银行", "壹元整"}},
        {"report", u"销售统计报告", u"SaleBillRpt.ndf", {"(打印测试数据)", "测试货品"}},
        {"statement", u"应收对账单", u"RecAccountChecking.ndf", {"测试客户", "测试货品"}},
    };
    return kinds;
}

class NotePrintRoadsTest : public NotePrintTest {
protected:
    void SetUp() override {
        NotePrintTest::SetUp();
        std::filesystem::create_directories(m_folder.path() / "BackupNoteFiles");
        for (const auto& entry :
             std::filesystem::directory_iterator(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles")) {
            std::filesystem::copy_file(
                entry.path(), m_folder.path() / "BackupNoteFiles" / entry.path().filename(),
                std::filesystem::copy_options::overwrite_existing);
        }
        // Qt Print Support as on the machine: no printer unless a row puts the fake back.
        SetNotePrinterAccess(std::make_shared<CQtNotePrinterAccess>());
    }

    // One job of a kind on the designer's sample data, as the template centre stages it.
    void Run(const NoteKind& kind, int action) {
        auto dialog = Dialog(action, 1, kind.noteType, kind.file);
        dialog->m_bUseSampleData = 1;
        dialog->m_strCaption = CString(kind.noteType) + u"打印";
        m_ctx.m_db.execDML(u"insert into SysPrintData(EntryNo,KeyWordName,KeyWordValue,BillType,"
                           u"KeyWordType) values(-1,'x','x','x','varchar')");
        EXPECT_EQ(2, dialog->DoModal());
        EXPECT_EQ(0, Staged()); // every way out empties the staging
    }

    std::string OtherSet(const NoteKind& kind) {
        return NoteTypeText(u"OtherPrintSet", kind.noteType);
    }
    std::filesystem::path Pdf(const NoteKind& kind, const char* road) {
        return m_folder.path() / (std::string(kind.name) + "-" + road + ".pdf");
    }
};

} // namespace

TEST_F(NotePrintRoadsTest, WithoutAPrinterTheDialogOffersThePdfFileAndWritesIt) {
    for (const NoteKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        CScriptedMsgBox box;
        CPrintDialogDriver driver;
        // The first opening asks with the print dialog; its PDF file is the first choice.
        const auto first = Pdf(kind, "first");
        driver.PrintTo(first.string());
        Run(kind, NOTEPRINT_PRINT);
        ASSERT_EQ(1u, driver.Dialogs().size());
        EXPECT_NE(-1, driver.Dialogs()[0].firstChoice.indexOf(QStringLiteral("PDF")))
            << driver.Dialogs()[0].firstChoice.toStdString();
        EXPECT_EQ(driver.Dialogs()[0].firstChoice, driver.Dialogs()[0].currentChoice);
        EXPECT_TRUE(driver.Dialogs()[0].proposedFile.endsWith(QStringLiteral("打印输出.pdf")))
            << driver.Dialogs()[0].proposedFile.toStdString();
        ASSERT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ("", MissingInOrder(PdfText(first), kind.texts));
        EXPECT_TRUE(box.Calls().empty());
        const std::string stored = OtherSet(kind);

        // A second print into a file asks again, with the last file proposed, so that no
        // earlier file is overwritten unasked; the stored setup keeps its page kind.
        const auto second = Pdf(kind, "second");
        driver.PrintTo(second.string());
        Run(kind, NOTEPRINT_PRINT);
        ASSERT_EQ(2u, driver.Dialogs().size());
        EXPECT_EQ(QString::fromStdString(first.string()), driver.Dialogs()[1].proposedFile);
        ASSERT_TRUE(std::filesystem::exists(second));
        EXPECT_EQ("", MissingInOrder(PdfText(second), kind.texts));
        EXPECT_EQ(stored, OtherSet(kind));

        // Cancelled: nothing written.
        const auto before = std::filesystem::last_write_time(second);
        driver.Cancel();
        Run(kind, NOTEPRINT_PRINT);
        EXPECT_EQ(3u, driver.Dialogs().size());
        EXPECT_EQ(before, std::filesystem::last_write_time(second));
        EXPECT_TRUE(box.Calls().empty());
    }
}

TEST_F(NotePrintRoadsTest, ACancelledFirstSetupPrintsNothingStoresNothingAndAsksAgain) {
    const NoteKind& kind = Kinds()[0];
    CPrintDialogDriver driver;
    driver.Cancel();
    Run(kind, NOTEPRINT_PRINT);
    EXPECT_EQ(1u, driver.Dialogs().size());
    EXPECT_EQ("NULL", NoteTypeText(u"FPrintSetup", kind.noteType));

    // The designer still opens after a cancel; closing it stores no setup either.
    driver.Cancel();
    auto design = Dialog(NOTEPRINT_DESIGN, 1, kind.noteType, kind.file);
    QTimer::singleShot(0, design.get(), [&design]() {
        QTest::mouseClick(design->Button(IDC_NOTE_CLOSE), Qt::LeftButton);
    });
    design->DoModal();
    EXPECT_EQ(2u, driver.Dialogs().size());
    EXPECT_TRUE(design->IsEnded());
    EXPECT_EQ("NULL", NoteTypeText(u"FPrintSetup", kind.noteType));

    driver.PrintTo(Pdf(kind, "after-cancel").string());
    Run(kind, NOTEPRINT_PRINT);
    EXPECT_EQ(3u, driver.Dialogs().size());
    EXPECT_TRUE(std::filesystem::exists(Pdf(kind, "after-cancel")));
}

TEST_F(NotePrintRoadsTest, EveryRoadOfEveryKindWithAndWithoutAPrinter) {
    enum class Road { PaperNoPrinter, PreviewNoPrinter, PdfAction, PaperPrinter, PreviewPrinter };
    struct Row {
        const char* name;
        Road road;
    };
    const Row roads[] = {
        {"paper, no printer", Road::PaperNoPrinter},
        {"preview, no printer", Road::PreviewNoPrinter},
        {"PDF action, no printer", Road::PdfAction},
        {"paper, a printer", Road::PaperPrinter},
        {"preview, a printer", Road::PreviewPrinter},
    };
    for (const NoteKind& kind : Kinds()) {
        for (const Row& row : roads) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.name);
            StoreSetup(kind.noteType, u"1|1|1|0|0|2"); // a stored setup on paper
            const bool present = row.road == Road::PaperPrinter || row.road == Road::PreviewPrinter;
            std::shared_ptr<CFakeNotePrinter> fake;
            if (present) {
                fake = std::make_shared<CFakeNotePrinter>();
                SetNotePrinterAccess(fake);
            } else {
                SetNotePrinterAccess(std::make_shared<CQtNotePrinterAccess>());
            }
            CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
            QStringList bar;
            int pages = 0;
            CQtNotePrinterAccess::SetPreviewShownHook([&bar, &pages](CNotePreviewWindow& window) {
                QCoreApplication::processEvents();
                for (QAction* action : window.Bar()->actions()) {
                    if (!action->text().isEmpty()) {
                        bar << action->text();
                    }
                }
                pages = window.Preview()->pageCount();
                window.close();
            });
            const int action = row.road == Road::PaperNoPrinter || row.road == Road::PaperPrinter
                                   ? NOTEPRINT_PRINT
                               : row.road == Road::PdfAction ? NOTEPRINT_PDF
                                                             : NOTEPRINT_PREVIEW;
            Run(kind, action);
            CQtNotePrinterAccess::SetPreviewShownHook(nullptr);
            switch (row.road) {
            case Road::PaperNoPrinter:
                ASSERT_EQ(1u, box.Calls().size());
                EXPECT_EQ("您还没有安装打印机，请安装打印机！", box.Calls()[0].text.ToUtf8());
                break;
            case Road::PreviewNoPrinter:
                EXPECT_TRUE(box.Calls().empty());
                EXPECT_GE(pages, 1);
                EXPECT_EQ(QStringList({"打印", "首页", "上一页", "下一页", "末页", "放大", "缩小",
                                       "适合宽度", "整页", "关闭"}),
                          bar);
                break;
            case Road::PdfAction: {
                ASSERT_EQ(1u, box.Calls().size()); // the question to open it
                const std::string question = box.Calls()[0].text.ToUtf8();
                const std::size_t from = question.find("：") + std::string("：").size();
                const std::size_t to = question.find("。是否");
                ASSERT_NE(std::string::npos, to);
                const std::filesystem::path pdf = question.substr(from, to - from);
                EXPECT_EQ("", MissingInOrder(PdfText(pdf), kind.texts));
                std::filesystem::remove(pdf);
                break;
            }
            case Road::PaperPrinter:
                EXPECT_TRUE(box.Calls().empty());
                ASSERT_EQ(1u, fake->m_printed.size());
                EXPECT_EQ(0, fake->m_printSetupRuns); // a stored paper setup prints at once
                EXPECT_TRUE(AllTexts(fake->m_printed[0])
                                .contains(QString::fromStdString(kind.texts.back())));
                break;
            case Road::PreviewPrinter:
                EXPECT_TRUE(box.Calls().empty());
                ASSERT_EQ(1u, fake->m_previewed.size());
                EXPECT_TRUE(fake->m_printed.empty());
                break;
            }
            EXPECT_EQ("1|1|1|0|0|2", OtherSet(kind)); // the stored page kind stays
        }
    }
}

TEST_F(NotePrintRoadsTest, AJobWritesBackOnlyWhatTheUserChanged) {
    // A setup block of another program: the control cannot use it, the job leaves it alone.
    const NoteKind& report = Kinds()[2];
    m_ctx.m_sysBll.UpdatePrintSetup(m_ctx.m_db, u"7|7|7", 25, report.noteType, 3, 4,
                                    u"1|0|1|0|255|2");
    struct Row {
        const char* name;
        int action;
    };
    for (const Row& row : {Row{"PDF action", NOTEPRINT_PDF}, Row{"preview", NOTEPRINT_PREVIEW}}) {
        SCOPED_TRACE(row.name);
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
        CQtNotePrinterAccess::SetPreviewShownHook(
            [](CNotePreviewWindow& window) { window.close(); });
        Run(report, row.action);
        CQtNotePrinterAccess::SetPreviewShownHook(nullptr);
        EXPECT_EQ("7|7|7", NoteTypeText(u"FPrintSetup", report.noteType));
        EXPECT_EQ("25", NoteTypeText(u"FEntrysPerNote", report.noteType));
        EXPECT_EQ("3", NoteTypeText(u"FLeft", report.noteType));
        EXPECT_EQ("4", NoteTypeText(u"FTop", report.noteType));
        EXPECT_EQ("1|0|1|0|255|2", OtherSet(report));
    }
}

TEST_F(NotePrintRoadsTest, AStagedReportPrintsIntoThePdfFileChosenInThePrintDialog) {
    // The cash journal of March as its page stages it: the opening line and three incomes.
    const long entries = StageJournal(2);
    ASSERT_EQ(4, entries);
    CScriptedMsgBox box;
    CPrintDialogDriver driver;
    const auto pdf = m_folder.path() / "journal.pdf";
    driver.PrintTo(pdf.string());
    auto dialog = Dialog(NOTEPRINT_PRINT, entries);
    dialog->DoModal();
    ASSERT_EQ(1u, driver.Dialogs().size());
    EXPECT_TRUE(box.Calls().empty());
    EXPECT_EQ(0, Staged());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The shipped journal template: shop, title, period, the lines, the totals.
    EXPECT_EQ("", MissingInOrder(PdfText(pdf),
                                 {"小店", "资金流水", "2012-03-01", "期初结存", "SR1", "￥50.00",
                                  "SR2", "￥100.00", "SR3", "￥150.00", "合计", "￥150.00"}));
}

namespace {

// A printer present beside Qt's PDF printer: prints on paper are recorded, prints into a
// file are Qt's own.
class CPrinterBesidePdf : public CQtNotePrinterAccess {
public:
    std::vector<CNoteDocument> m_onPaper;
    QString PrinterName(const CNotePageSetup& setup) override {
        return setup.PrintsToFile() ? CQtNotePrinterAccess::PrinterName(setup)
                                    : QStringLiteral("前台打印机");
    }
    bool Print(const CNoteDocument& document) override {
        if (!document.setup.PrintsToFile()) {
            m_onPaper.push_back(document);
            return true;
        }
        return CQtNotePrinterAccess::Print(document);
    }
};

} // namespace

TEST_F(NotePrintRoadsTest, WithAPrinterThePdfFileChosenInTheDialogStillGetsThePrint) {
    for (const NoteKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto access = std::make_shared<CPrinterBesidePdf>();
        SetNotePrinterAccess(access);
        CScriptedMsgBox box;
        CPrintDialogDriver driver;
        const auto pdf = Pdf(kind, "beside-a-printer");
        driver.PrintTo(pdf.string());
        Run(kind, NOTEPRINT_PRINT);
        ASSERT_EQ(1u, driver.Dialogs().size());
        EXPECT_TRUE(access->m_onPaper.empty()); // not to the printer
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ("", MissingInOrder(PdfText(pdf), kind.texts));
        EXPECT_TRUE(box.Calls().empty());
    }
}
