/*
 * Builds a dialog on the stack, copies the request into it, runs it and copies the results back
 * before the dialog is destroyed. The fields go in before the run, since the import dialog picks
 * its texts by kind as exec() starts. Callers reach this through Current(), which gives the
 * installed runner or else one static modal runner.
 */
#include "DialogRunner.h"

#include "DataImportDlg.h"
#include "NotePrintDlg.h"

namespace {

CDialogRunner& ModalRunner() {
    static CDialogRunner runner;
    return runner;
}

// Not owned: whoever installs a runner keeps it alive until another takes its place.
CDialogRunner* g_installed = nullptr;

} // namespace

void ApplyNotePrintRequest(CNotePrintDlg& dialog, const NotePrintRequest& request) {
    dialog.m_nEntryCount = request.m_nEntryCount;
    dialog.m_nCopies = request.m_nCopies;
    dialog.m_strNoteType = request.m_strNoteType;
    dialog.m_strNoteFile = request.m_strNoteFile;
    dialog.m_nAction = request.m_nAction;
    dialog.m_strCaption = request.m_strCaption;
    dialog.m_bUseSampleData = request.m_bUseSampleData;
}

int CDialogRunner::RunNotePrint(CPageContext& context, NotePrintRequest& request) {
    CNotePrintDlg dialog(context);
    ApplyNotePrintRequest(dialog, request);
    const int result = dialog.DoModal();
    request.m_nCopies = dialog.m_nCopies;
    request.m_bTemplateSaved = dialog.m_bTemplateSaved;
    return result;
}

int CDialogRunner::RunDataImport(CPageContext& context, DataImportRequest& request,
                                 QWidget* parent) {
    CDataImportDlg dialog(context, parent);
    dialog.m_nImportType = request.m_nImportType;
    const int result = dialog.exec();
    request.m_nResult = dialog.m_nResult;
    return result;
}

CDialogRunner& CDialogRunner::Current() {
    return g_installed != nullptr ? *g_installed : ModalRunner();
}

CDialogRunner* CDialogRunner::Install(CDialogRunner* runner) {
    // Null while the modal runner was in use, so passing the returned value to Install later
    // restores that state.
    CDialogRunner* previous = g_installed;
    g_installed = runner;
    return previous;
}
