/*
 * Chooses where a note is printed and runs the dialogs, the print and the preview around that
 * choice. Each operation builds a fresh QPrinter from the page setup, and a dialog's result is
 * copied back into the setup after the user accepts. A file name set on the access object wins
 * over the setup's file, which wins over a system printer. The access object and the preview hook
 * are process-wide and are replaced through their setters.
 */
#include "NotePrinterAccess.h"

#include "NotePainter.h"
#include "NotePreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Returned by reference so that the getter and the setter work on the same pointer; it is created
// on first use and starts out null.
std::shared_ptr<CNotePrinterAccess>& CurrentAccess() {
    static std::shared_ptr<CNotePrinterAccess> access;
    return access;
}

CQtNotePrinterAccess::PreviewShownHook& PreviewHook() {
    static CQtNotePrinterAccess::PreviewShownHook hook;
    return hook;
}

// Tries the wanted printer if the system still knows it, then the default printer, then the first
// one listed. An empty result means that no printer was found.
QString SystemPrinter(const QString& wanted) {
    if (!wanted.isEmpty() && !QPrinterInfo::printerInfo(wanted).isNull()) {
        return wanted;
    }
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty()) {
        return fallback;
    }
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.front();
}

// Where a print to a file goes when nobody chose a file yet.
QString ProposedPdfFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    return QDir(folder).filePath(QStringLiteral("打印输出.pdf"));
}

// Sees whether the user opened the paper choice of Qt's print dialog (its properties
// dialog). The dialog cannot show a paper outside its list (a voucher, a receipt roll) and
// hands back the locale's default paper in its place, so its paper counts only when the
// user looked at it.
class PaperChoiceWatch : public QObject {
public:
    // The filter sits on the application because the properties dialog is created inside Qt and
    // cannot be reached from here. The QApplication must therefore exist.
    PaperChoiceWatch() { qApp->installEventFilter(this); }
    ~PaperChoiceWatch() override { qApp->removeEventFilter(this); }
    bool Opened() const { return m_opened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The class is private to Qt, so it is matched by its name. The flag stays set once the
        // dialog was shown, even if the user then cancels it.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            watched->inherits("QPrintPropertiesDialog")) {
            m_opened = true;
        }
        // The event is only watched; returning true would swallow it.
        return false;
    }

private:
    bool m_opened = false;
};

} // namespace

std::shared_ptr<CNotePrinterAccess> GetNotePrinterAccess() {
    // Made on demand, which is also how a null passed to the setter brings the Qt access back at
    // the next call.
    if (!CurrentAccess()) {
        CurrentAccess() = std::make_shared<CQtNotePrinterAccess>();
    }
    return CurrentAccess();
}

void SetNotePrinterAccess(std::shared_ptr<CNotePrinterAccess> access) {
    CurrentAccess() = std::move(access);
}

void CQtNotePrinterAccess::SetPreviewShownHook(PreviewShownHook hook) {
    PreviewHook() = std::move(hook);
}

QString CQtNotePrinterAccess::PrinterName(const CNotePageSetup& setup) {
    if (!m_outputFile.isEmpty() || setup.PrintsToFile()) {
        return QStringLiteral("PDF");
    }
    return SystemPrinter(setup.printerName);
}

std::unique_ptr<QPrinter> CQtNotePrinterAccess::MakePrinter(const CNotePageSetup& setup) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString file = !m_outputFile.isEmpty() ? m_outputFile : setup.outputFile;
    if (!file.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    } else {
        printer->setPrinterName(SystemPrinter(setup.printerName));
    }
    // Set after the format and the printer are chosen, so that the layout is applied to the final
    // target.
    printer->setPageLayout(setup.Layout());
    return printer;
}

bool CQtNotePrinterAccess::RunPrintSetup(QWidget* parent, CNotePageSetup& setup) {
    std::unique_ptr<QPrinter> printer = MakePrinter(setup);
    if (printer->outputFileName().isEmpty() && SystemPrinter(setup.printerName).isEmpty()) {
        // No printer: the dialog opens on Qt's PDF printer.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ProposedPdfFile());
    }
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    // Must exist before the dialog runs, or the showing of the properties dialog would go unseen.
    PaperChoiceWatch paperChoice;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // With a fixed output file the destination is not the user's to choose, so the setup's own
    // file and printer stay as they were.
    if (m_outputFile.isEmpty()) {
        const bool toFile =
            printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
        setup.outputFile = toFile ? printer->outputFileName() : QString();
        // A print to a file leaves the printer name alone, so the setup still remembers it for a
        // later print on paper.
        if (!toFile) {
            setup.printerName = printer->printerName();
        }
    }
    if (paperChoice.Opened()) {
        setup.SetLayout(printer->pageLayout());
    }
    return true;
}

bool CQtNotePrinterAccess::RunPageSetup(QWidget* parent, CNotePageSetup& setup) {
    std::unique_ptr<QPrinter> printer = MakePrinter(setup);
    QPageSetupDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Here the paper is the subject of the dialog, so its layout is taken on every acceptance,
    // without the watch that RunPrintSetup needs.
    setup.SetLayout(printer->pageLayout());
    return true;
}

bool CQtNotePrinterAccess::Print(const CNoteDocument& document) {
    std::unique_ptr<QPrinter> printer = MakePrinter(document.setup);
    if (printer->outputFileName().isEmpty() && printer->printerName().isEmpty()) {
        return false; // on paper without a printer
    }
    return PaintNoteDocument(*printer, document);
}

void CQtNotePrinterAccess::Preview(QWidget* parent, const CNoteDocument& document) {
    std::unique_ptr<QPrinter> printer = MakePrinter(document.setup);
    if (printer->printerName().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat); // a preview needs no printer
    }
    // The bar's print asks where to, as the print dialog does, and keeps the pages as laid out.
    const auto print = [this, &document](QWidget* window) {
        CNotePageSetup setup = document.setup;
        if (!RunPrintSetup(window, setup)) {
            return;
        }
        // The dialog may also have changed the paper in setup, but these pages were laid out for
        // the old one. Just the destination is carried over to the copy.
        CNoteDocument chosen = document;
        chosen.setup.printerName = setup.printerName;
        chosen.setup.outputFile = setup.outputFile;
        if (!Print(chosen)) {
            QMessageBox::warning(window, QStringLiteral("打印"),
                                 QStringLiteral("打印失败！请确认打印机或文件位置。"));
        }
    };
    CNotePreviewWindow window(*printer, document, print, parent);
    if (PreviewHook()) {
        // A zero timer fires once exec below runs its event loop, when the window is already
        // shown. With the window as context, the call is dropped if the window goes first.
        QTimer::singleShot(0, &window, [&window]() {
            // Asked again because the hook may have been cleared between starting the timer and
            // its firing.
            if (PreviewHook()) {
                PreviewHook()(window);
            }
        });
    }
    // Blocks until the window closes, which keeps the printer, the callback and the document alive
    // for as long as the window refers to them.
    window.exec();
}
