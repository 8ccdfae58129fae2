/*
 * Gives the import dialog a factory for each import kind from 1 to 7 and one routine for text
 * files; the dialog that is importing is passed in, so its own context reaches the new worker.
 */
#include "ImportWorkers.h"

#include "DataImportDlg.h"
#include "ImportBillLineWorkers.h"
#include "ImportPartnerWorkers.h"
#include "ImportProductWorkers.h"

#include <memory>

void RegisterImportWorkers() {
    CDataImportDlg::SetWorkerFactory(1, [](CDataImportDlg& dialog) {
        // The customer and supplier workers also get the dialog's m_strError, which the other
        // kinds do without.
        return std::make_unique<CImportCustomers>(dialog.Context(), dialog.m_strError);
    });
    CDataImportDlg::SetWorkerFactory(2, [](CDataImportDlg& dialog) {
        return std::make_unique<CImportSuppliers>(dialog.Context(), dialog.m_strError);
    });
    CDataImportDlg::SetWorkerFactory(3, [](CDataImportDlg& dialog) {
        return std::make_unique<CImportWholesalePrices>(dialog.Context());
    });
    CDataImportDlg::SetWorkerFactory(4, [](CDataImportDlg& dialog) {
        return std::make_unique<CImportProducts>(dialog.Context());
    });
    // Both kinds build the same worker, which is not told here which of them it serves.
    for (int kind : {5, 6}) {
        CDataImportDlg::SetWorkerFactory(kind, [](CDataImportDlg& dialog) {
            return std::make_unique<CImportBillLines>(dialog.Context());
        });
    }
    CDataImportDlg::SetWorkerFactory(7, [](CDataImportDlg& dialog) {
        return std::make_unique<CImportContacts>(dialog.Context());
    });
    CDataImportDlg::SetTextImportRoutine([](CDataImportDlg& dialog, const CString& path) {
        return ImportBillLinesFromText(dialog.Context(), path, &dialog);
    });
}
