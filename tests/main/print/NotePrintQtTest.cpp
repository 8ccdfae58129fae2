// Through Qt Print Support: a staged journal printed to Qt's PDF-file printer reads back
// with its values and pages (pdftotext), and the preview window of the shipped SaleBill.ndf
// on the designer's sample data is saved as a screenshot.

#include "NotePrintFixture.h"

#include "NotePainter.h"
#include "NotePreviewWindow.h"
#include "NotePrinterAccess.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPrintPreviewWidget>

#include <cstdio>

namespace {

// Returns what the command writes to its standard output, or an empty string if the pipe cannot be
// opened. Error output is included only if the command redirects it, as 2>&1 does below.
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

std::shared_ptr<CQtNotePrinterAccess> PdfFilePrinter(const std::string& path) {
    auto access = std::make_shared<CQtNotePrinterAccess>();
    access->SetOutputFileName(QString::fromStdString(path));
    // Takes the place of the fixture's fake, so jobs reach Qt's printing and m_printer records
    // nothing from here on.
    SetNotePrinterAccess(access);
    return access;
}

} // namespace

TEST_F(NotePrintTest, PrintedToAPdfFilePrinterTheValuesAndPagesReadBack) {
    const std::string pdf = m_folder.file("printed.pdf");
    PdfFilePrinter(pdf);
    StoreSetup(kJournalType, u"1|1|1|0|0|2");
    const long entries = StageJournal(2); // the opening line and three incomes
    ASSERT_EQ(4, entries);
    auto dialog = Dialog(NOTEPRINT_PRINT, entries);
    dialog->m_nCopies = 2;
    dialog->DoModal();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(0, Staged());

    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    // ￥50.00, ￥100.00 and ￥150.00 are the running balances after the three incomes.
    for (const char* expected :
         {"资金流水单", "小店", "期初结存", "￥50.00", "￥100.00", "￥150.00", "2012-03-05"}) {
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
    }
    // pdftotext ends each page with a form feed, so counting them counts the pages: two copies,
    // two pages.
    EXPECT_EQ(2, std::count(text.begin(), text.end(), '\f')) << text; // one page a copy
}

TEST_F(NotePrintTest, ThePreviewOfTheSaleBillOnSampleDataIsSaved) {
    ShipSaleBill();
    StoreSetup(u"销售单", u"1|1|1|0|0|2");
    PdfFilePrinter(m_folder.file("unused.pdf"));
    QImage shot;
    int pages = 0;
    // The hook runs inside DoModal and must close the window, or that call would not return. It
    // holds references to locals of this test, which is why it is cleared right after.
    CQtNotePrinterAccess::SetPreviewShownHook([&shot, &pages](CNotePreviewWindow& window) {
        window.Preview()->setZoomMode(QPrintPreviewWidget::FitToWidth);
        // Lets the preview lay out its pages at the new zoom before they are counted and grabbed.
        QCoreApplication::processEvents();
        pages = window.Preview()->pageCount();
        shot = window.grab().toImage();
        window.close();
    });
    auto dialog = Dialog(NOTEPRINT_PREVIEW, 1, u"销售单", u"SaleBill.ndf");
    dialog->m_bUseSampleData = 1;
    dialog->m_strCaption = u"销售单打印";
    dialog->DoModal();
    CQtNotePrinterAccess::SetPreviewShownHook(nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(1, pages);
    ASSERT_FALSE(shot.isNull());
    // QImage::save does not create missing folders.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/NotePrintPreview.png")));

    // The page itself, as printed, for a closer look.
    SetNotePrinterAccess(nullptr);
    CFakeNotePrinterScope fake;
    auto again = Dialog(NOTEPRINT_PREVIEW, 1, u"销售单", u"SaleBill.ndf");
    again->m_bUseSampleData = 1;
    again->DoModal();
    ASSERT_EQ(1u, fake->m_previewed.size());
    const QStringList texts = AllTexts(fake->m_previewed[0]);
    for (const char* expected :
         {"销 售 单", "零售客户", "XSD19700101001", "测试货品", "￥1.00", "壹元整"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(RenderNotePage(fake->m_previewed[0], 0, 150)
                    .save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/NotePrintSaleBill.png")));
}
