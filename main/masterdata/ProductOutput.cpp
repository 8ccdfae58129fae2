// CProductDlg: deleting a product of the list, printing, exporting and importing the list.
// Print and export take the products the list shows: the same category, search text and
// zero-stock choice.

#include "ProductDlg.h"

#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QTreeWidget>

namespace {

const char16_t* const kCaption = u"货品";
const char16_t* const kNoteType = u"货品库存";

} // namespace

// The product must pass IsDeletable before the user is asked, so nobody confirms a deletion that
// is then refused. The cache and the list are refreshed only after the commit.
void CProductDlg::DeleteSelectedProduct() {
    const int col = m_pGrid->GetActiveCol();
    const int row = m_pGrid->GetActiveRow();
    if (col <= 0 || row <= 0) {
        return;
    }
    const int id = _wtoi(CUtil::GetCellText(m_pGrid, ColID, row));
    const CString stock = CUtil::GetCellText(m_pGrid, ColStock, row);
    // Chooses only the wording of the refusal below: "0.00" or an empty cell gives false, "-3"
    // gives true. Whether the product may go is decided by IsDeletable alone.
    const bool hasStock = !stock.IsEmpty() && _wtof(stock) != 0.0;
    // _wtoi gives 0 for empty or non-numeric text, so a row without a product id ends here.
    if (id <= 0) {
        return;
    }
    CProductsBLL products;
    CppSQLite3DB& db = m_context.m_db;
    bool deletable = false;
    try {
        deletable = products.IsDeletable(db, id);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::DeleteSelectedProduct %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (!deletable) {
        ShowGridTip(hasStock ? u"无法删除已发生业务的货品！" : u"货品已经发生业务，无法直接删除！",
                    row);
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的货品吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    bool deleted = false;
    try {
        CSQLiteTransaction transaction(db);
        // Any count other than one is undone. An exception skips the commit and leaves deleted
        // false, so both failures end in the same message.
        if (products.DeleteProducts(db, id) == 1) {
            transaction.commit();
            deleted = true;
        } else {
            transaction.rollback();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::DeleteSelectedProduct %s", CString(e.errorMessage()));
    }
    if (!deleted) {
        ShowMsgBox(kCaption, u"删除货品资料出错，请重试！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                   this);
        return;
    }
    m_context.UpdateProdListCache();
    // The row above becomes the active one: after deleting row 5 it is row 4. For row 1
    // m_nActiveRow keeps its value.
    if (row > 1) {
        m_nActiveRow = row - 1;
    }
    m_pGrid->setFocus();
    m_pGrid->SetActiveCell(ColCode, m_nActiveRow);
    LoadProductList(CurTypeOrAll());
    // The panel keeps its values; a later save adds them as a new product.
    m_nEditProductID = 0;
}

void CProductDlg::PrintProductList(int action) {
    CString keyword = m_strSearch;
    // The hint text and kAllProducts stand for "no search"; left in place, they would be used as a
    // search text.
    if (keyword == m_strSearchHint || keyword == kAllProducts) {
        keyword.Empty();
    }
    long count = 0;
    try {
        // One transaction for the staging rows.
        CSQLiteTransaction transaction(m_context.m_db);
        // The call hands back the number of rows in count. The request below carries the same
        // count and the same note type.
        CProductsBLL().InsertPrintProdData(m_context.m_db, keyword, CurTypeOrAll(), !m_bShowAll,
                                           kNoteType, 1, count);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::PrintProductList %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (count <= 0) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteType = kNoteType;
    request.m_strNoteFile = u"ProdStockBill.ndf";
    request.m_nAction = action;
    request.m_strCaption = u"货品库存打印";
    CDialogRunner::Current().RunNotePrint(m_context, request);
}

void CProductDlg::OnPrintCommand(int command) {
    if (command == 1210) {
        PrintProductList(4);
    } else if (command == 1211) {
        PrintProductList(1);
    }
}

void CProductDlg::OnExport() {
    // The right decides two things that must agree: what the query returns as purchase price, and
    // how that column is formatted.
    const int showInPrice = m_context.CheckRight(u"0100") ? 1 : 0;
    const CString keyword = QueryKeyword();
    try {
        long count = 0;
        CppSQLite3Query query = CProductsBLL().GetProductsByTypeID(
            m_context.m_db, CurTypeOrAll(), keyword, !m_bShowAll, count, 1, showInPrice);
        WriteLogLine(u"查询");
        const int q = m_context.m_nCountDecimal;
        const int p = m_context.m_nPriceDecimal;
        CString formats;
        // One entry per exported column, in the order of the field list below. With q = 2 and p =
        // 3 this gives "-1,-1,-1,-1,-1,2,2,3,3,3,2,2,-1": rate and stock, three prices, two
        // limits, then the remark. A column added below needs its entry here.
        formats.Format(u"-1,-1,-1,-1,-1,%d,%d,%d,%d,%d,%d,%d,-1", q, q, p, p, p, q, q);
        if (showInPrice == 0) {
            // The empty purchase price as text, so that its cells stay empty (not 0).
            formats.Format(u"-1,-1,-1,-1,-1,%d,%d,-1,%d,%d,%d,%d,-1", q, q, p, p, q, q);
        }
        WriteLogLine(u"格式");
        CString title;
        title.Format(u"货品资料_%s", m_strCurType);
        // Captions, field names and formats pair up by position, thirteen of each.
        CUtil::ExportRowsToExcelFile(
            title, query,
            u"货品代码,品名规格(必填),货品类别,主计量单位,辅助单位,换算率(辅/主),库存数量,"
            u"进货价,批发价,零售价,最高库存,最低库存,备注",
            u"ProductCode,ProductName,TypeName,UnitName,SecUnitName,Coefficient,CurStock,"
            u"InPriceEx,WholesalePrice,Price,HighLimit,LowLimit,Remark",
            formats);
        WriteLogLine(u"写数据");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::OnExport %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CProductDlg::OnImport() {
    DataImportRequest request;
    request.m_nImportType = 4;
    if (CDialogRunner::Current().RunDataImport(m_context, request, nullptr) == IDCANCEL) {
        return;
    }
    // Imported categories and products appear at once.
    const QSignalBlocker blocker(m_tree);
    // The blocker silences the tree's signals until this method returns, so clearing and refilling
    // it runs no selection handler on a half-built tree.
    m_tree->clear();
    // clear() has deleted the items, so the old pointers must go before the tree is filled again.
    m_hSelItem = nullptr;
    m_hRootItem = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kAllTypes))));
    FillTypeTree(kAllTypes, m_hRootItem);
    m_hRootItem->setExpanded(true);
    LoadProductList(CurTypeOrAll());
}
