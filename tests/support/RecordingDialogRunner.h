#pragma once

// A dialog runner for page tests: records every print and import request instead of
// showing the dialogs. A print request also records the rows staged in SysPrintData and,
// as the print dialog does when it closes, empties them. Optional hooks stand in for
// what the dialog would have done (an import writing rows, a changed copy count).

#include "DialogRunner.h"
#include "PageContext.h"
#include "SysBLL.h"

#include <functional>
#include <vector>

class CRecordingDialogRunner : public CDialogRunner {
public:
    struct PrintCall {
        NotePrintRequest request;
        int stagedRows = 0; // SysPrintData rows when the dialog was asked for
    };
    struct ImportCall {
        DataImportRequest request;
        QWidget* parent = nullptr;
    };

    CRecordingDialogRunner() : m_previous(CDialogRunner::Install(this)) {}
    ~CRecordingDialogRunner() override { CDialogRunner::Install(m_previous); }
    CRecordingDialogRunner(const CRecordingDialogRunner&) = delete;
    CRecordingDialogRunner& operator=(const CRecordingDialogRunner&) = delete;

    int RunNotePrint(CPageContext& context, NotePrintRequest& request) override {
        PrintCall call;
        call.request = request;
        call.stagedRows = context.m_db.execScalar(u"select count(*) from SysPrintData;");
        int result = 2;
        if (onPrint) {
            result = onPrint(context, request);
        }
        CSysBLL().DeletePrintData(context.m_db);
        prints.push_back(call);
        return result;
    }

    int RunDataImport(CPageContext& context, DataImportRequest& request, QWidget* parent) override {
        int result = 2;
        if (onImport) {
            result = onImport(context, request);
        }
        ImportCall call;
        call.request = request;
        call.parent = parent;
        imports.push_back(call);
        return result;
    }

    // Given the request as the page set it; may change m_nCopies. Returns the result.
    std::function<int(CPageContext&, NotePrintRequest&)> onPrint;
    // Given the request as the page set it; sets m_nResult. Returns the result.
    std::function<int(CPageContext&, DataImportRequest&)> onImport;

    std::vector<PrintCall> prints;
    std::vector<ImportCall> imports;

private:
    CDialogRunner* m_previous;
};
