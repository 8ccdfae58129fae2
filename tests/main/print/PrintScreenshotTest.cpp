// Screenshots of what a user without a printer meets, with Qt's dialogs in Chinese: the
// print dialog of a first print, the preview window with its bar, and the file dialog of
// an export. Run offscreen and once more on a real X server (xvfb with openbox).

#include "DialogButtons.h"
#include "NotePrintFixture.h"

#include "NotePreviewWindow.h"
#include "NotePrinterAccess.h"
#include "OtherPrintSetDlg.h"
#include "QtTranslations.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "UtilUiHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A run on a real X server gets the suffix X11, as in PreviewWithBarX11.png, so the two runs do
// not overwrite each other's pictures. The folder is created first because saving an image does
// not create it.
QString ShotPath(const char* name) {
    const char* display = std::getenv("DISPLAY");
    const QString suffix =
        QGuiApplication::platformName() == QStringLiteral("xcb") && display != nullptr
            ? QStringLiteral("X11")
            : QString();
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    return QStringLiteral(LUMARO_SCREENSHOT_DIR "/%1%2.png").arg(QString::fromUtf8(name), suffix);
}

// Grabs the next modal dialog of type T once it is on the screen, then lets close end it.
template <typename T>
void GrabNextModal(QImage& shot, QString& title, const std::function<void(T&)>& close) {
    // This function returns before the dialog opens, so the timer lives on the heap and belongs to
    // the application. shot and title are held by reference and must outlive the dialog, while
    // close is copied into the lambda. If no dialog of type T ever appears, the timer goes on
    // ticking and shot stays null, which the callers check.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &shot, &title, close]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        // Stopped before events are processed below, otherwise another tick could grab and close
        // the same dialog again.
        timer->stop();
        timer->deleteLater();
        // Lets pending layout and painting finish, so the picture does not show a half-drawn
        // dialog.
        QCoreApplication::processEvents();
        shot = dialog->grab().toImage();
        title = dialog->windowTitle();
        close(*dialog);
    });
    timer->start();
}

class PrintScreenshotTest : public NotePrintTest {
protected:
    void SetUp() override {
        NotePrintTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no screenshots with
        // untranslated texts are taken.
        ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
        ShipSaleBill();
        // Puts in Qt's own printer access, so that the real print dialog and preview window open.
        SetNotePrinterAccess(std::make_shared<CQtNotePrinterAccess>());
    }
};

} // namespace

TEST_F(PrintScreenshotTest, ThePrintDialogThePreviewAndTheExportDialogInChinese) {
    // The first print of a bill: Qt's print dialog, on its PDF file.
    QImage printShot;
    QString printTitle;
    // Prepared before DoModal, which blocks until the print dialog has been cancelled from the
    // timer.
    GrabNextModal<QPrintDialog>(printShot, printTitle, [](QPrintDialog& dialog) {
        EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Cancel));
    });
    auto print = Dialog(NOTEPRINT_PRINT, 1, u"销售单", u"SaleBill.ndf");
    print->m_bUseSampleData = 1;
    print->DoModal();
    // A null image means that the dialog never came up.
    ASSERT_FALSE(printShot.isNull());
    EXPECT_EQ("打印设置", printTitle.toStdString());
    EXPECT_TRUE(printShot.save(ShotPath("PrintDialogNoPrinter")));

    // The preview with its bar, on a stored setup.
    StoreSetup(u"销售单", u"1|1|1|0|0|2");
    QImage previewShot;
    // The preview is caught through a hook that is handed the window once it is shown. The window
    // is resized first and the page fitted afterwards, so the page matches the final size; closing
    // it lets DoModal return.
    CQtNotePrinterAccess::SetPreviewShownHook([&previewShot](CNotePreviewWindow& window) {
        window.resize(1000, 720);
        window.Preview()->fitInView();
        QCoreApplication::processEvents();
        previewShot = window.grab().toImage();
        window.close();
    });
    auto preview = Dialog(NOTEPRINT_PREVIEW, 1, u"销售单", u"SaleBill.ndf");
    preview->m_bUseSampleData = 1;
    preview->DoModal();
    // The hook refers to the local previewShot, so it must not stay installed after this test.
    CQtNotePrinterAccess::SetPreviewShownHook(nullptr);
    ASSERT_FALSE(previewShot.isNull());
    EXPECT_TRUE(previewShot.save(ShotPath("PreviewWithBar")));

    // The file dialog of an export.
    QImage fileShot;
    QString fileTitle;
    GrabNextModal<QFileDialog>(fileShot, fileTitle, [](QFileDialog& dialog) {
        EXPECT_TRUE(PressDialogButton(dialog, QDialogButtonBox::Cancel));
    });
    SaveFileRequest request;
    request.proposedName = u"库存账单_20260101120000.xlsx";
    request.filter = u"Excel 文件(*.xlsx)|*.xlsx||";
    request.title = u"请选择导出文件的保存位置";
    // The dialog is cancelled by the timer, and a cancelled choice comes back as an empty path.
    EXPECT_TRUE(AskSaveFilePath(request, nullptr).IsEmpty());
    ASSERT_FALSE(fileShot.isNull());
    EXPECT_EQ("请选择导出文件的保存位置", fileTitle.toStdString());
    EXPECT_TRUE(fileShot.save(ShotPath("ExportFileDialog")));
}

TEST_F(PrintScreenshotTest, TheDesignerShowsTheSaleBillWithTwoObjectsSelected) {
    // The control is used on its own here, without the print dialog around it.
    CNote note;
    note.resize(1000, 620);
    ASSERT_EQ(NOTE_LOAD_OK,
              note.LoadTemplate(CString(m_folder.file("BackupNoteFiles/SaleBill.ndf"))));
    note.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
    // The first two objects of the header, the second one added with Ctrl.
    const auto& objects = note.Template().objects;
    // Both indexes used below must exist before their rectangles are asked for.
    ASSERT_GE(objects.size(), 2u);
    // A plain click selects one object and a click with Ctrl adds the second, so the selection
    // must hold two.
    QTest::mouseClick(&note, Qt::LeftButton, {}, note.ObjectRectInWidget(0).center().toPoint());
    QTest::mouseClick(&note, Qt::LeftButton, Qt::ControlModifier,
                      note.ObjectRectInWidget(1).center().toPoint());
    ASSERT_EQ(2u, note.DesignSelection().size());
    QCoreApplication::processEvents();
    const QImage shot = note.grab().toImage();
    EXPECT_TRUE(shot.save(ShotPath("NoteDesignerSaleBill")));
}

TEST_F(PrintScreenshotTest, TheDesignDialogOnTheSaleBillAndTheCashJournal) {
    // The cash journal needs its template in the test's folder as well; overwriting lets the copy
    // succeed even if the file is already there.
    std::filesystem::copy_file(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles/AccItemBill.ndf",
                               m_folder.path() / "BackupNoteFiles/AccItemBill.ndf",
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        const char16_t* type;
        const char16_t* file;
        const char* shot;
    } designs[] = {{u"销售单", u"SaleBill.ndf", "DesignerSaleBill"},
                   {kJournalType, kJournalFile, "DesignerCashJournal"}};
    for (const auto& design : designs) {
        SCOPED_TRACE(design.shot);
        StoreSetup(design.type, u"1|1|1|0|0|2");
        auto dialog = Dialog(NOTEPRINT_DESIGN, 1, design.type, design.file);
        dialog->m_bUseSampleData = 1;
        dialog->resize(1000, 720);
        dialog->OnInitDialog();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        CNote& note = dialog->m_ctrlNote;
        // Objects 2 and 3 are clicked below, so at least four must exist.
        ASSERT_GE(note.Template().objects.size(), 4u);
        QTest::mouseClick(&note, Qt::LeftButton, {}, note.ObjectRectInWidget(2).center().toPoint());
        QTest::mouseClick(&note, Qt::LeftButton, Qt::ControlModifier,
                          note.ObjectRectInWidget(3).center().toPoint());
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().toImage().save(ShotPath(design.shot)));
        // Made a CString so that the texts are compared; two pointers to equal literals need not
        // be equal.
        if (design.type == CString(u"销售单")) {
            // Its receipt form, chosen from the restore menu.
            std::filesystem::create_directories(m_folder.path() / "SamllNoteFiles");
            std::filesystem::copy_file(LUMARO_SOURCE_DIR "/resources/SamllNoteFiles/SaleBill.ndf",
                                       m_folder.path() / "SamllNoteFiles/SaleBill.ndf",
                                       std::filesystem::copy_options::overwrite_existing);
            // The click on the restore button opens a popup menu and waits for it, so the entry is
            // chosen from a timer that ticks while the menu is open.
            QTimer pick;
            pick.setInterval(10);
            QObject::connect(&pick, &QTimer::timeout, []() {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr || !menu->isVisible()) {
                    return;
                }
                for (QAction* action : menu->actions()) {
                    // The entry is found by its text and clicked at its own place in the menu,
                    // whatever its position.
                    if (action->text() == QStringLiteral("使用小票模板")) {
                        QTest::mouseClick(menu, Qt::LeftButton, {},
                                          menu->actionGeometry(action).center());
                        return;
                    }
                }
                // Without the entry the menu is closed, so the checks below fail instead of the
                // test hanging.
                menu->close();
            });
            pick.start();
            CSkinBtn* restore = dialog->Button(IDC_NOTE_MENU_RESTORE);
            QTest::mouseClick(restore, Qt::LeftButton, {}, restore->rect().center());
            pick.stop();
            EXPECT_EQ(1, dialog->m_nRestored);
            // The receipt table is at most 72 mm wide; the extra hundredth allows for rounding.
            EXPECT_LE(note.Template().table.WidthMm(), 72.01);
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialog->grab().toImage().save(ShotPath("DesignerSaleBillReceipt")));
            // Set back so that CloseNote finds no restored template.
            dialog->m_nRestored = 0;
        }
        if (design.type == kJournalType) {
            QImage otherShot;
            QString otherTitle;
            // The same order as for the print dialog: the grab is prepared first, then the click
            // opens the settings and returns once they are cancelled.
            GrabNextModal<COtherPrintSetDlg>(otherShot, otherTitle, [](COtherPrintSetDlg& other) {
                EXPECT_TRUE(PressButton(other.CancelButton()));
            });
            CSkinBtn* button = dialog->Button(IDC_NOTE_OTHERSETTINGS);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            ASSERT_FALSE(otherShot.isNull());
            EXPECT_EQ("打印设置-其他设置", otherTitle.toStdString());
            EXPECT_TRUE(otherShot.save(ShotPath("OtherPrintSettings")));
        }
        dialog->CloseNote();
    }
}
