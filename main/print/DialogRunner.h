#pragma once

// Pages open the print dialog and the import dialog through one runner: modal dialogs in
// the program, a recorder of what the page asked for in tests.

#include "CString.h"

class CNotePrintDlg;
class CPageContext;
class QWidget;

// What an opener sets on the print dialog; m_nCopies and m_bTemplateSaved are read back
// after the run.
struct NotePrintRequest {
    int m_nEntryCount = 2;
    int m_nCopies = 1;
    CString m_strNoteType; // NoteType.FNoteTypeName = SysPrintData.BillType
    CString m_strNoteFile; // "SaleBill.ndf" ...
    int m_nAction = 0;     // NOTEPRINT_DESIGN ... NOTEPRINT_PDF
    CString m_strCaption;
    int m_bUseSampleData = 0; // 1: the values come from SysPrintTestData
    int m_bTemplateSaved = 0; // read back: a save marked the note type as edited
};

// What an opener sets on the import dialog; m_nResult is read back after the run.
struct DataImportRequest {
    int m_nImportType = 0; // 1 customers ... 7 contacts
    int m_nResult = 0;     // 1 when the import added or updated something
};

// Gives a print dialog what the opener asked for.
void ApplyNotePrintRequest(CNotePrintDlg& dialog, const NotePrintRequest& request);

class CDialogRunner {
public:
    virtual ~CDialogRunner() = default;

    // Builds the print dialog without a parent and runs it; its result (2 when cancelled).
    virtual int RunNotePrint(CPageContext& context, NotePrintRequest& request);
    // Builds the import dialog over parent and runs it modally; its exec() result.
    virtual int RunDataImport(CPageContext& context, DataImportRequest& request, QWidget* parent);

    // The runner pages use: the modal one unless a test installed another.
    static CDialogRunner& Current();
    // Installs runner (not owned; nullptr restores the modal one) and returns the previous.
    static CDialogRunner* Install(CDialogRunner* runner);
};
