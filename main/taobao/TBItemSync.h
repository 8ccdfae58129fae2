#pragma once

// The sync of the item grid: every row with an item is linked to its local product (made
// when missing) in net_tbprodqtv. Works on a copy of the grid's rows taken when it starts,
// on the worker's own connection, and reports each row it changed.

#include "CString.h"
#include "CppSQLite3.h"
#include "TBClock.h"
#include "TBLinkGrid.h"

#include <functional>
#include <unordered_map>
#include <vector>

struct TBSyncCounts {
    int onSale = 0; // items counted per status (SKU rows of one item once)
    int inStock = 0;
    int linked = 0; // rows linked now or before
    int failed = 0; // rows whose link was not written
    bool cancelled = false;
};

class CTBItemSync {
public:
    // Not owned; all outlive the sync.
    CTBItemSync(CppSQLite3DB& db, CTBGridRows& rows, const CTBCancelEvent& cancel, ITBClock& clock);

    // Row r is about to be linked.
    std::function<void(int row)> onRowStart;
    // Row r's code, name or state changed in the copy.
    std::function<void(int row)> onRowChanged;

    // Every row from 1 to the last; stops at the cancel event (tested before each row).
    TBSyncCounts Run();
    // One row: 1 done or skipped, -1 cancelled.
    int SyncRow(int row);

    const TBSyncCounts& Counts() const { return m_counts; }

private:
    void GiveLaterRowsTheCode(int row);

    CppSQLite3DB& m_db;
    CTBGridRows& m_rows;
    const CTBCancelEvent& m_cancel;
    ITBClock& m_clock;
    TBSyncCounts m_counts;
    std::unordered_map<std::u16string, char> m_countedItems;
    // Rows of each non-empty name, in row order.
    std::unordered_map<std::u16string, std::vector<int>> m_rowsOfName;
};

// "同步成功！本次您共同步了…" with the counts, and the number of failed rows when there are.
CString TBSyncSummary(const TBSyncCounts& counts);
