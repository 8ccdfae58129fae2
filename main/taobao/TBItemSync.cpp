/*
 * Walks the grid rows from top to bottom and links each one that has an item to a local product.
 * Run first indexes the rows by name, then SyncRow passes a row's code to later rows of the same
 * name, counts the item and writes the link. Results go back into the shared rows, and the
 * callbacks tell the owner which row to show anew.
 */
#include "TBItemSync.h"

#include "NetDataBLL.h"

CTBItemSync::CTBItemSync(CppSQLite3DB& db, CTBGridRows& rows, const CTBCancelEvent& cancel,
                         ITBClock& clock)
    : m_db(db), m_rows(rows), m_cancel(cancel), m_clock(clock) {}

TBSyncCounts CTBItemSync::Run() {
    m_counts = TBSyncCounts();
    m_countedItems.clear();
    m_rowsOfName.clear();
    for (int row = 1; row <= m_rows.RowCount(); ++row) {
        // Built once, so that finding the rows of a name does not take a scan of the grid for each
        // row.
        const CString name = m_rows.Text(TBColName, row);
        if (!name.IsEmpty()) {
            m_rowsOfName[name.str()].push_back(row);
        }
    }
    for (int row = 1; row <= m_rows.RowCount(); ++row) {
        if (m_clock.WaitForCancel(m_cancel, 50)) {
            m_counts.cancelled = true;
            break;
        }
        if (m_rows.Text(TBColNumIid, row).IsEmpty()) {
            continue;
        }
        if (onRowStart) {
            onRowStart(row);
        }
        if (SyncRow(row) == -1) {
            m_counts.cancelled = true;
            break;
        }
    }
    return m_counts;
}

void CTBItemSync::GiveLaterRowsTheCode(int row) {
    // Rows that name the same product get one code. A row without a name names none.
    const CString code = m_rows.Text(TBColCode, row);
    const CString name = m_rows.Text(TBColName, row);
    if (code.IsEmpty() || name.IsEmpty()) {
        return;
    }
    const auto found = m_rowsOfName.find(name.str());
    if (found == m_rowsOfName.end()) {
        return;
    }
    // If rows 2, 5 and 7 share a name, row 2 gives its code to 5 and 7. Rows that already have the
    // code are neither written nor reported.
    for (int other : found->second) {
        if (other > row && m_rows.Text(TBColName, other) == name &&
            m_rows.Text(TBColCode, other) != code) {
            m_rows.SetText(TBColCode, other, code);
            if (onRowChanged) {
                onRowChanged(other);
            }
        }
    }
}

int CTBItemSync::SyncRow(int row) {
    if (m_cancel.IsSet()) {
        return -1;
    }
    // The last row has no later rows to pass a code to.
    if (row != m_rows.RowCount()) {
        if (m_rows.Text(TBColNumIid, row).IsEmpty()) {
            return 1;
        }
        GiveLaterRowsTheCode(row);
    }
    const CString numIid = m_rows.Text(TBColNumIid, row);
    if (numIid.IsEmpty()) {
        return 1;
    }
    // An item with several SKU rows counts once.
    if (m_countedItems.emplace(numIid.str(), 0).second) {
        // The state of the item's first row decides where it counts; any state but on sale counts
        // as warehouse.
        if (m_rows.Text(TBColState, row) == kTBOnSale) {
            ++m_counts.onSale;
        } else {
            ++m_counts.inStock;
        }
    }
    // Rows linked earlier are counted, but their link is not written again.
    if (m_rows.Text(TBColSync, row) == kTBLinked) {
        ++m_counts.linked;
        return 1;
    }
    CString code = m_rows.Text(TBColCode, row);
    CString name = m_rows.Text(TBColName, row);
    if (name.IsEmpty()) {
        // The shop's own data names the new product.
        code = m_rows.Text(TBColOuterId, row);
        name = m_rows.Text(TBColTitle, row);
        // Set before the link is written, so the row keeps the shop's code and name even when
        // linking fails.
        m_rows.SetText(TBColCode, row, code);
        m_rows.SetText(TBColName, row, name);
    }
    CString error;
    const int result = CNetDataBLL().UpdateTBProdQTV(m_db, numIid, m_rows.Text(TBColSkuID, row),
                                                     CString(), code, name, error);
    // A failure marks this row and the run goes on with the next.
    if (result < 0) {
        m_rows.SetText(TBColSync, row, kTBSyncFailed);
        ++m_counts.failed;
    } else {
        ++m_counts.linked;
        m_rows.SetText(TBColSync, row, kTBLinked);
    }
    if (onRowChanged) {
        onRowChanged(row);
    }
    return 1;
}

CString TBSyncSummary(const TBSyncCounts& counts) {
    const int items = counts.onSale + counts.inStock;
    CString text;
    text.Format(
        u"同步成功！本次您共同步了%d条淘宝商品信息到数据库中,其中销售中的%d条，仓库中的%d条。",
        items < 0 ? 0 : items, counts.onSale, counts.inStock);
    // Failures count rows while the totals count items: one item whose three SKU rows all fail
    // shows 1 item and 3 failures.
    if (counts.failed > 0) {
        CString failed;
        failed.Format(u"其中%d条商品信息同步失败，请稍后重新同步。", counts.failed);
        text += failed;
    }
    return text;
}
