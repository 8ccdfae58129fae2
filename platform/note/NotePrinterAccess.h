#pragma once

// The one way from a note to the printers: which printer there is, the printer and page
// setup dialogs, printing and the modal preview. Production uses Qt Print Support; tests
// put in a fake that names a printer (or none), answers the dialogs and records pages.

#include "NoteLayout.h"
#include "NotePageSetup.h"

#include <QString>

#include <functional>
#include <memory>

class CNotePreviewWindow;
class QPrinter;
class QWidget;

class CNotePrinterAccess {
public:
    virtual ~CNotePrinterAccess() = default;

    // The printer a print with this setup goes to: Qt's PDF printer for a setup that prints
    // to a file; empty when the setup prints on paper and the system has no printer.
    virtual QString PrinterName(const CNotePageSetup& setup) = 0;
    // The printer setup dialog (printer or PDF file, paper, orientation): true when the user
    // accepted it, with setup changed to the choice. Without a system printer the PDF file
    // is its first choice.
    virtual bool RunPrintSetup(QWidget* parent, CNotePageSetup& setup) = 0;
    // The page setup dialog (paper, orientation, margins), as RunPrintSetup.
    virtual bool RunPageSetup(QWidget* parent, CNotePageSetup& setup) = 0;
    // Prints the pages on the setup's printer or into its PDF file; false when the printer
    // or the file cannot be used.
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
    using PreviewShownHook = std::function<void(CNotePreviewWindow& window)>;
    static void SetPreviewShownHook(PreviewShownHook hook);

    // Prints into this PDF file whatever the setup says (Qt's PDF-file printer).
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
