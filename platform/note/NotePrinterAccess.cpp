#include "NotePrinterAccess.h"

#include "NotePainter.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {

std::shared_ptr<CNotePrinterAccess>& CurrentAccess() {
    static std::shared_ptr<CNotePrinterAccess> access;
    return access;
}

CQtNotePrinterAccess::PreviewShownHook& PreviewHook() {
    static CQtNotePrinterAccess::PreviewShownHook hook;
    return hook;
}

} // namespace

std::shared_ptr<CNotePrinterAccess> GetNotePrinterAccess() {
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
    if (!m_outputFile.isEmpty()) {
        return QStringLiteral("PDF");
    }
    if (!setup.printerName.isEmpty() && !QPrinterInfo::printerInfo(setup.printerName).isNull()) {
        return setup.printerName;
    }
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty()) {
        return fallback;
    }
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.front();
}

std::unique_ptr<QPrinter> CQtNotePrinterAccess::MakePrinter(const CNotePageSetup& setup) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_outputFile.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_outputFile);
    } else {
        printer->setPrinterName(PrinterName(setup));
    }
    printer->setPageLayout(setup.Layout());
    return printer;
}

bool CQtNotePrinterAccess::RunPrintSetup(QWidget* parent, CNotePageSetup& setup) {
    std::unique_ptr<QPrinter> printer = MakePrinter(setup);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    if (m_outputFile.isEmpty()) {
        setup.printerName = printer->printerName();
    }
    setup.SetLayout(printer->pageLayout());
    return true;
}

bool CQtNotePrinterAccess::RunPageSetup(QWidget* parent, CNotePageSetup& setup) {
    std::unique_ptr<QPrinter> printer = MakePrinter(setup);
    QPageSetupDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    setup.SetLayout(printer->pageLayout());
    return true;
}

bool CQtNotePrinterAccess::Print(const CNoteDocument& document) {
    std::unique_ptr<QPrinter> printer = MakePrinter(document.setup);
    if (m_outputFile.isEmpty() && printer->printerName().isEmpty()) {
        return false;
    }
    return PaintNoteDocument(*printer, document);
}

void CQtNotePrinterAccess::Preview(QWidget* parent, const CNoteDocument& document) {
    std::unique_ptr<QPrinter> printer = MakePrinter(document.setup);
    QDialog window(parent);
    window.setWindowTitle(QStringLiteral("打印预览"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* preview = new QPrintPreviewWidget(printer.get(), &window);
    layout->addWidget(preview);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &window,
                     [&document](QPrinter* target) { PaintNoteDocument(*target, document); });
    window.resize(900, 700);
    preview->updatePreview();
    if (PreviewHook()) {
        QTimer::singleShot(0, &window, [&window, preview]() {
            if (PreviewHook()) {
                PreviewHook()(window, *preview);
            }
        });
    }
    window.exec();
}
