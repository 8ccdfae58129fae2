// CCustPriceDlg: exporting and importing the customer prices. The export takes the prices
// the filters select, as the list shows them.

#include "CustPriceDlg.h"

#include "CustPriceListDlg.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "Util.h"

void CCustPriceDlg::OnExport() {
    const CString partner = PartnerFilter();
    const CString product = ProductFilter();
    try {
        CppSQLite3Query query = CProductsBLL().GetCustPriceList(m_context.m_db, partner, product);
        CString formats;
        formats.Format(u"-1,-1,-1,%d", m_context.m_nPriceDecimal);
        CUtil::ExportRowsToExcelFile(u"大客户批发价资料", query,
                                     u"往来单位名称,品名规格,单位,大客户批发价",
                                     u"CompanyName,ProductName,UnitName,Price", formats);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustPriceDlg::OnExport %s", CString(e.errorMessage()));
        ShowMsgBox(u"客户价格", CString(e.errorMessage()), MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK,
                   this);
    }
}

void CCustPriceDlg::OnImport() {
    DataImportRequest request;
    request.m_nImportType = 3;
    if (CDialogRunner::Current().RunDataImport(m_context, request, this) == IDOK) {
        OnFind();
    }
}
