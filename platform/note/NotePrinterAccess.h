#pragma once

// The one way from a note to the printers: which printer there is, the printer and page
// setup dialogs, printing and the modal preview. Production uses Qt Print Support; tests
// put in a fake that names a printer (or none), answers the dialogs and records pages.

#include "NoteLayout.h"
#include "NotePageSetup.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPrintPreviewWidget;
class QPrinter;
class QWidget;

class CNotePrinterAccess {
public:
    virtual ~CNotePrinterAccess() = default;

    // The printer a print with this setup goes to; empty when the system has none.
    virtual QString PrinterName(const CNotePageSetup& setup) = 0;
    // The printer setup dialog (printer, paper, orientation): true when the user accepted
    // it, with setup changed to the choice.
    virtual bool RunPrintSetup(QWidget* parent, CNotePageSetup& setup) = 0;
    // The page setup dialog (paper, orientation, margins), as RunPrintSetup.
    virtual bool RunPageSetup(QWidget* parent, CNotePageSetup& setup) = 0;
    // Prints the pages on the setup's printer; false when the printer cannot be used.
    virtual bool Print(const CNoteDocument& document) = 0;
    // Shows the pages in a modal preview window until the user closes it.
    virtual void Preview(QWidget* parent, const CNoteDocument& document) = 0;
};

// The access every new note starts with: Qt Print Support unless one was set.
std::shared_ptr<CNotePrinterAccess> GetNotePrinterAccess();
// Null puts Qt Print Support back.
void SetNotePrinterAccess(std::shared_ptr<CNotePrinterAccess> access);

class CQtNotePrinterAccess : public CNotePrinterAccess {
public:
    // Called once the preview window is on the screen; it may close the window.
    using PreviewShownHook = std::function<void(QDialog& window, QPrintPreviewWidget& preview)>;
    static void SetPreviewShownHook(PreviewShownHook hook);

    // Prints into this PDF file instead of a system printer (Qt's PDF-file printer).
    void SetOutputFileName(const QString& path) { m_outputFile = path; }

    QString PrinterName(const CNotePageSetup& setup) override;
    bool RunPrintSetup(QWidget* parent, CNotePageSetup& setup) override;
    bool RunPageSetup(QWidget* parent, CNotePageSetup& setup) override;
    bool Print(const CNoteDocument& document) override;
    void Preview(QWidget* parent, const CNoteDocument& document) override;

private:
    std::unique_ptr<QPrinter> MakePrinter(const CNotePageSetup& setup);

    QString m_outputFile;
};
