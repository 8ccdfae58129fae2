// CStocksBLL: moving weighted-average costing of the stock ledger.
//
// A pass reads the product's rows once in ledger order, renumbers them and walks them in
// memory; only rows whose number, flags or results change are written.

#include "StocksBLL.h"

#include "SQLiteTransaction.h"
#include "ServiceSupport.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr std::u16string_view kOpeningType = u"期初";
constexpr std::u16string_view kSaleType = u"出货";
constexpr std::u16string_view kPurchaseType = u"进货";
constexpr int kVirtualRow = 2;
// Balances below this are zero; the virtual rows' prices use the finer one.
constexpr double kBalanceEpsilon = 1e-6;
constexpr double kVirtualEpsilon = 1e-7;

enum class RowKind { Opening, Sale, Purchase, Other };

struct LedgerRow {
    int stockID = 0;
    bool hasSortID = false;
    int sortID = 0;
    RowKind kind = RowKind::Other;
    int isSystem = 0;
    int isVirtual = 0;
    int isCale = 0;  // -1 for NULL
    int isCale2 = 0; // -1 for NULL
    // Marked for recalculation in memory only: the walk writes the number and the mark
    // together with the results, or flushes them before a restart.
    bool markPending = false;
    bool written = false; // results written by this walk, in memory unrounded
    double inCount = 0, inPrice = 0, inAmount = 0;
    double outCount = 0, outPrice = 0, outAmount = 0;
    double lastCount = 0, lastPrice = 0, lastAmount = 0;
};

const char16_t* const kRowSelect =
    u"select StockID, SortID, BillType, IsSystem, IsVirtual, IsCale, IsCale2, InCount, InPrice, "
    u"InAmount, OutCount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount from Stocks "
    u"where ProductID=? ";

const char16_t* const kUpdateResult =
    u"update Stocks set InCount=?, InPrice=?, InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, "
    u"LastCount=?, LastPrice=?, LastAmount=?, IsCale=1 where StockID=?";
const char16_t* const kUpdateMarkedResult =
    u"update Stocks set InCount=?, InPrice=?, InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, "
    u"LastCount=?, LastPrice=?, LastAmount=?, IsCale=1, IsCale2=0, SortID=? where StockID=?";
const char16_t* const kMarkRow = u"update Stocks set SortID=?, IsCale=0, IsCale2=0 where StockID=?";

RowKind KindOf(const char16_t* billType) {
    if (billType == nullptr) {
        return RowKind::Other;
    }
    const std::u16string_view type(billType);
    if (type == kSaleType) {
        return RowKind::Sale;
    }
    if (type == kPurchaseType) {
        return RowKind::Purchase;
    }
    return type == kOpeningType ? RowKind::Opening : RowKind::Other;
}

std::vector<LedgerRow> ReadRows(CppSQLite3DB& db, int productID, const char16_t* order) {
    std::vector<LedgerRow> rows;
    for (CppSQLite3Query query = db.execQuery(CString(kRowSelect) + order, productID); !query.eof();
         query.nextRow()) {
        LedgerRow row;
        row.stockID = query.getIntField(0, 0);
        row.hasSortID = !query.fieldIsNull(1);
        row.sortID = query.getIntField(1, 0);
        row.kind = KindOf(query.fieldValue(2));
        row.isSystem = query.getIntField(3, 0);
        row.isVirtual = query.getIntField(4, 0);
        row.isCale = query.getIntField(5, -1);
        row.isCale2 = query.getIntField(6, -1);
        double* values[] = {&row.inCount,   &row.inPrice,   &row.inAmount,
                            &row.outCount,  &row.outPrice,  &row.outAmount,
                            &row.lastCount, &row.lastPrice, &row.lastAmount};
        for (int i = 0; i < 9; ++i) {
            *values[i] = query.getFloatField(7 + i, 0.0);
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows by SortID as they stand, for a walk after a failed renumbering.
std::vector<LedgerRow> ReadRowsBySortID(CppSQLite3DB& db, int productID) {
    return ReadRows(db, productID, u"order by SortID, StockID");
}

// UpdateFlagAfterFirst on the rows read once; the rows come back as now stored, or with
// the marks still to write when deferMarks is set.
std::vector<LedgerRow> OrderAndMark(CppSQLite3DB& db, int productID, bool deferMarks) {
    std::vector<LedgerRow> rows =
        ReadRows(db, productID, u"order by BillDate, BillType, BillCode, StockID");
    const bool hasVirtual = std::any_of(
        rows.begin(), rows.end(), [](const LedgerRow& row) { return row.isSystem == kVirtualRow; });
    if (hasVirtual) {
        // A virtual row sits between its anchor and the next row by number only; NULL first,
        // as SQLite orders.
        std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) {
            if (a.hasSortID != b.hasSortID) {
                return !a.hasSortID;
            }
            if (a.sortID != b.sortID) {
                return a.sortID < b.sortID;
            }
            return a.stockID < b.stockID;
        });
    }
    CppSQLite3Statement move = db.compileStatement(u"update Stocks set SortID=? where StockID=?");
    CppSQLite3Statement mark = db.compileStatement(kMarkRow);
    int counter = 1;
    bool inRange = false;
    for (LedgerRow& row : rows) {
        inRange = inRange || row.isCale != 1;
        const bool marked = inRange || !row.hasSortID || row.sortID <= 0;
        const bool moved = !row.hasSortID || row.sortID != counter;
        if (marked && (moved || row.isCale != 0 || row.isCale2 != 0)) {
            if (deferMarks) {
                row.markPending = true;
            } else {
                mark.bindAll(counter, row.stockID).execDML();
            }
        } else if (moved) {
            move.bindAll(counter, row.stockID).execDML();
        }
        if (marked) {
            row.isCale = 0;
            row.isCale2 = 0;
        }
        row.hasSortID = true;
        row.sortID = counter;
        counter += 2;
    }
    return rows;
}

// OrderAndMark with the failure of UpdateFlagAfterFirst: logged, false.
bool OrderAndMarkLogged(CppSQLite3DB& db, int productID, bool deferMarks,
                        std::vector<LedgerRow>& rows) {
    try {
        rows = OrderAndMark(db, productID, deferMarks);
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateFlagAfterFirst() 异常：%s", e.errorMessage());
    } catch (const std::exception&) {
        WriteLogLine(u"UpdateFlagAfterFirst() 异常.");
    }
    return false;
}

int WriteResult(CppSQLite3Statement& update, int stockID, double inCount, double inPrice,
                double inAmount, double outCount, double outPrice, double outAmount,
                double lastCount, double lastPrice, double lastAmount) {
    return update
        .bindAll(AmountText(inCount), AmountText(inPrice), AmountText(inAmount),
                 AmountText(outCount), AmountText(outPrice), AmountText(outAmount),
                 AmountText(lastCount), AmountText(lastPrice), AmountText(lastAmount), stockID)
        .execDML();
}

// The statements of a product's run, prepared once.
struct RunStatements {
    explicit RunStatements(CppSQLite3DB& db)
        : result(db.compileStatement(kUpdateResult)),
          markedResult(db.compileStatement(kUpdateMarkedResult)),
          mark(db.compileStatement(kMarkRow)) {}

    CppSQLite3Statement result;
    CppSQLite3Statement markedResult;
    CppSQLite3Statement mark;
};

// The row's nine values and IsCale 1, with its pending number and mark in the same write.
void WriteRow(RunStatements& statements, LedgerRow& row) {
    if (!row.markPending) {
        WriteResult(statements.result, row.stockID, row.inCount, row.inPrice, row.inAmount,
                    row.outCount, row.outPrice, row.outAmount, row.lastCount, row.lastPrice,
                    row.lastAmount);
    } else {
        statements.markedResult
            .bindAll(AmountText(row.inCount), AmountText(row.inPrice), AmountText(row.inAmount),
                     AmountText(row.outCount), AmountText(row.outPrice), AmountText(row.outAmount),
                     AmountText(row.lastCount), AmountText(row.lastPrice),
                     AmountText(row.lastAmount), row.sortID, row.stockID)
            .execDML();
        row.markPending = false;
    }
    row.isCale = 1;
    row.written = true;
}

// The value as the database holds it after it was written as text.
double StoredValue(double value) {
    return _tstof(AmountText(value));
}

struct Balance {
    double count = 0;
    double price = 0;
    double amount = 0;
};

// One walk of a pass over the rows in ledger order: true when it stopped for a restart
// after adding a virtual row.
bool Walk(CStocksBLL& stocks, CppSQLite3DB& db, int productID, std::vector<LedgerRow>& rows,
          bool numbered, const Balance& opening, RunStatements& statements) {
    Balance running = opening;
    // LastPrice of the row before, kept instead of re-reading it (GetLastSalePrice) while
    // the rows are numbered in walk order.
    double previousPrice = 0;
    bool previousWritten = false;
    auto lastSalePrice = [&](const LedgerRow& row) {
        if (!numbered) {
            return stocks.GetLastSalePrice(db, productID, row.sortID);
        }
        return previousWritten ? StoredValue(previousPrice) : previousPrice;
    };
    // A carried row: its stored values.
    auto carry = [&](const LedgerRow& row) {
        running = {row.lastCount, row.lastPrice, row.lastAmount};
        previousPrice = row.lastPrice;
        previousWritten = false;
    };
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        LedgerRow& row = *it;
        if (row.isCale == 1) {
            carry(row);
            continue;
        }
        if (row.isSystem == kVirtualRow || row.kind == RowKind::Opening) {
            WriteRow(statements, row);
            row.written = false; // its stored values, written back unchanged
            carry(row);
            continue;
        }
        const bool issue =
            row.kind == RowKind::Sale || (row.kind == RowKind::Purchase && row.inCount > 0);
        if (running.count > 0) {
            if (issue) {
                row.outPrice = running.price;
                row.outAmount = row.outCount * row.outPrice;
            }
        } else if (std::fabs(running.count) < kBalanceEpsilon) {
            if (issue) {
                row.outPrice = lastSalePrice(row);
                row.outAmount = row.outCount * row.outPrice;
            }
        } else if (row.kind == RowKind::Sale) {
            row.outPrice = lastSalePrice(row);
            row.outAmount = row.outCount * row.outPrice;
        } else if (row.kind == RowKind::Purchase && row.inCount > 0 && row.isVirtual == 0) {
            // The rows not reached keep their marks for the next pass; the virtual row's
            // numbers refer to this pass's numbering.
            for (auto rest = it; rest != rows.end(); ++rest) {
                if (rest->markPending) {
                    statements.mark.bindAll(rest->sortID, rest->stockID).execDML();
                }
            }
            stocks.AddVirtualData(db, row.inCount, row.inPrice, row.inAmount, row.sortID,
                                  productID);
            return true;
        }
        // Any other row at a negative balance (a carried purchase, a purchase return, a
        // purchase of quantity 0) keeps its out values and is costed by the same formulas,
        // so that every row the walk reaches ends calculated.
        row.lastCount = running.count + row.inCount - row.outCount;
        row.lastAmount = running.amount + row.inAmount - row.outAmount;
        // A count that is zero but for rounding (0.7 + 0.1 - 0.8) must not divide either:
        // the ratio of two residues is no price.
        row.lastPrice = std::fabs(row.lastCount) < kBalanceEpsilon ? lastSalePrice(row)
                                                                   : row.lastAmount / row.lastCount;
        WriteRow(statements, row);
        running = {row.lastCount, row.lastPrice, row.lastAmount};
        previousPrice = row.lastPrice;
        previousWritten = true;
    }
    return false;
}

// UpdateNegtiveCalFlag on the rows of a finished walk, in ledger order, without reading
// them again.
void MarkFinalNegativeRun(CppSQLite3DB& db, const std::vector<LedgerRow>& rows) {
    int firstNegativeID = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->isSystem == kVirtualRow) {
            continue; // already deleted
        }
        const double lastCount = it->written ? StoredValue(it->lastCount) : it->lastCount;
        if (lastCount >= 0) {
            if (firstNegativeID != 0) {
                db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where StockID=?",
                           firstNegativeID);
            }
            return;
        }
        firstNegativeID = it->stockID;
    }
}

} // namespace

int CStocksBLL::CaculateCost(CppSQLite3DB& db) {
    if (db.isInTransaction()) {
        WriteLogLine(u"CaculateCost() 不能在已开始的事务中运行!");
        return -1;
    }
    int iProductID = 0;
    try {
        CStringArray arrIDs;
        GetProductIDs(db, arrIDs);
        db.execDML(u"begin transaction;");
        for (int i = 0; i < arrIDs.GetSize(); ++i) {
            iProductID = _ttoi(arrIDs[i]);
            CaculateCost(db, iProductID, false);
        }
        db.execDML(u"update Stocks set IsCale2=1 where IsCale2<1 or IsCale2>1");
        db.execDML(u"commit transaction;");
        return 1;
    } catch (const std::exception& e) {
        if (db.isInTransaction()) {
            try {
                db.execDML(u"rollback transaction;");
            } catch (const CppSQLite3Exception& rollback) {
                WriteLogFormat(u"rollback transaction; %s", rollback.errorMessage());
            }
        }
        WriteLogFormat(u"ProductID:%d CaculateCost() 异常!", iProductID);
        WriteLogLine(CString(e.what()));
        return -1;
    }
}

int CStocksBLL::CaculateCost(CppSQLite3DB& db, int iProductID, bool bReset) {
    CSQLiteTransaction transaction(db);
    Balance opening;
    GetInitStock(db, opening.count, opening.price, opening.amount, iProductID);
    if (bReset) {
        db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where ProductID=?", iProductID);
    }
    RunStatements statements(db);
    // Each restart carries one purchase back, so a pass beyond purchases + 1 means a loop.
    int passLimit = -1;
    int passes = 0;
    bool virtualSeen = false;
    // The rows of the last walk when it went through in ledger order.
    std::vector<LedgerRow> finished;
    while (!IsFinishCal(db, iProductID)) {
        std::vector<LedgerRow> rows;
        finished.clear();
        const bool numbered = OrderAndMarkLogged(db, iProductID, true, rows);
        if (!db.isInTransaction()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, u"CaculateCost(): 事务已被数据库中止");
        }
        if (!numbered) {
            rows = ReadRowsBySortID(db, iProductID);
        }
        if (passLimit < 0) {
            passLimit =
                1 +
                static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const LedgerRow& row) {
                    return row.kind == RowKind::Purchase && row.isSystem != kVirtualRow;
                }));
        }
        if (++passes > passLimit) {
            CString strError;
            strError.Format(u"ProductID:%d CaculateCost() 重算超过%d遍，已停止!", iProductID,
                            passLimit);
            WriteLogLine(strError);
            throw CppSQLite3Exception(CPPSQLITE_ERROR, strError);
        }
        virtualSeen =
            virtualSeen || std::any_of(rows.begin(), rows.end(), [](const LedgerRow& row) {
                return row.isSystem == kVirtualRow || row.isVirtual == 1;
            });
        if (Walk(*this, db, iProductID, rows, numbered, opening, statements)) {
            virtualSeen = true;
            finished.clear();
        } else if (numbered) {
            finished = std::move(rows);
        }
    }
    // Virtual rows live only during the product's run.
    if (virtualSeen || passes == 0) {
        db.execDML(u"delete from Stocks where ProductID=? and IsSystem=2", iProductID);
        db.execDML(u"update Stocks set IsVirtual=0 where ProductID=? and IsVirtual=1", iProductID);
    }
    if (finished.empty()) {
        UpdateNegtiveCalFlag(db, iProductID);
    } else {
        MarkFinalNegativeRun(db, finished);
    }
    transaction.commit();
    return 1;
}

int CStocksBLL::IsHaveNewData(CppSQLite3DB& db) {
    try {
        return db.execScalar(u"select exists(select 1 from Stocks where IsCale2<1 or IsCale2>1)")
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"IsHaveNewData Err:%s", e.errorMessage());
        return 0;
    }
}

void CStocksBLL::GetProductIDs(CppSQLite3DB& db, CStringArray& arrIDs) {
    arrIDs.RemoveAll();
    // "<1 or >1" is "<>1" in a form the IsCale index serves; "+" keeps the planner from
    // walking the ProductID index for the order instead, so the sort is done here.
    std::vector<int> ids;
    for (CppSQLite3Query query = db.execQuery(u"select distinct +ProductID from Stocks where "
                                              u"IsCale<1 or IsCale>1");
         !query.eof(); query.nextRow()) {
        ids.push_back(query.getIntField(0, 0));
    }
    std::sort(ids.begin(), ids.end());
    for (const int id : ids) {
        CString strID;
        strID.Format(u"%d", id);
        arrIDs.Add(strID);
    }
}

void CStocksBLL::GetInitStock(CppSQLite3DB& db, double& count, double& price, double& amount,
                              int iProductID) {
    count = price = amount = 0;
    CppSQLite3Query query = db.execQuery(u"select LastCount, LastPrice, LastAmount from Stocks "
                                         u"where ProductID=? and IsSystem=1 limit 1",
                                         iProductID);
    if (!query.eof()) {
        count = query.getFloatField(0, 0.0);
        price = query.getFloatField(1, 0.0);
        amount = query.getFloatField(2, 0.0);
    }
}

bool CStocksBLL::IsFinishCal(CppSQLite3DB& db, int iProductID) {
    return db.execScalar(u"select exists(select 1 from Stocks where ProductID=? and IsCale=0)",
                         iProductID) == 0;
}

int CStocksBLL::UpdateFlagAfterFirst(CppSQLite3DB& db, int iProductID) {
    std::vector<LedgerRow> rows;
    return OrderAndMarkLogged(db, iProductID, false, rows) ? 1 : -1;
}

bool CStocksBLL::IsExistVirtualData(CppSQLite3DB& db, int iProductID) {
    return db.execScalar(u"select exists(select 1 from Stocks where ProductID=? and IsSystem=2)",
                         iProductID) != 0;
}

int CStocksBLL::UpdateCaleResult(CppSQLite3DB& db, int iStockID, double inCount, double inPrice,
                                 double inAmount, double outCount, double outPrice,
                                 double outAmount, double lastCount, double lastPrice,
                                 double lastAmount) {
    CppSQLite3Statement update = db.compileStatement(kUpdateResult);
    return WriteResult(update, iStockID, inCount, inPrice, inAmount, outCount, outPrice, outAmount,
                       lastCount, lastPrice, lastAmount);
}

double CStocksBLL::GetLastSalePrice(CppSQLite3DB& db, int iProductID, int iSortID) {
    CppSQLite3Query query = db.execQuery(u"select LastPrice from Stocks where ProductID=? and "
                                         u"SortID<? order by SortID desc limit 1",
                                         iProductID, iSortID);
    return query.eof() ? 0.0 : query.getFloatField(0, 0.0);
}

void CStocksBLL::AddVirtualData(CppSQLite3DB& db, double inCount, double inPrice, double inAmount,
                                int iSortID, int iProductID) {
    bool bAnchor = false;
    int k = 0;
    double anchorCount = 0;
    double anchorAmount = 0;
    CString strAnchorDate;
    {
        // The last row before the purchase whose stock was not below zero; virtual rows and
        // bill rows of the negative run are passed over.
        CppSQLite3Query query = db.execQuery(
            u"select SortID, IsSystem, BillType, LastCount, LastAmount, BillDate from Stocks "
            u"where ProductID=? and SortID<? order by SortID desc",
            iProductID, iSortID);
        for (; !query.eof(); query.nextRow()) {
            const double lastCount = query.getFloatField(3, 0.0);
            const bool billRow = query.getIntField(1, 0) == 0 &&
                                 (lastCount > 0 || std::fabs(lastCount) < kBalanceEpsilon);
            if (billRow || KindOf(query.fieldValue(2)) == RowKind::Opening) {
                bAnchor = true;
                k = query.getIntField(0, 0);
                anchorCount = lastCount;
                anchorAmount = query.getFloatField(4, 0.0);
                strAnchorDate = query.getStringField(5);
                break;
            }
        }
    }
    if (bAnchor) {
        int iVirtualID = 0;
        double virtualCount = 0;
        double virtualAmount = 0;
        {
            CppSQLite3Query query =
                db.execQuery(u"select StockID, InCount, InAmount from Stocks where ProductID=? and "
                             u"IsSystem=2 and SortID=? and SortID<? limit 1",
                             iProductID, k + 2, iSortID);
            if (!query.eof()) {
                iVirtualID = query.getIntField(0, 0);
                virtualCount = query.getFloatField(1, 0.0);
                virtualAmount = query.getFloatField(2, 0.0);
            }
        }
        const double count = anchorCount + inCount + virtualCount;
        const double price = std::fabs(count) < kVirtualEpsilon
                                 ? 0.0
                                 : (anchorAmount + inAmount + virtualAmount) / count;
        const char16_t* const restart =
            u"update Stocks set IsCale=0, IsCale2=0 where ProductID=? and SortID=?";
        if (iVirtualID == 0) {
            db.execDML(u"insert into Stocks (ProductID, BillType, BillDate, SortID, InCount, "
                       u"InPrice, InAmount, LastCount, LastPrice, LastAmount, IsSystem, IsCale, "
                       u"CreateDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 0, ?)",
                       iProductID, CString(kPurchaseType), strAnchorDate, k + 1,
                       AmountText(inCount), AmountText(inPrice), AmountText(inAmount),
                       AmountText(anchorCount), AmountText(price), AmountText(anchorAmount),
                       strAnchorDate);
            db.execDML(restart, iProductID, k + 2);
        } else {
            db.execDML(u"update Stocks set InCount=?, InAmount=?, LastPrice=? where StockID=?",
                       AmountText(virtualCount + inCount), AmountText(virtualAmount + inAmount),
                       AmountText(price), iVirtualID);
            db.execDML(restart, iProductID, k + 4);
        }
    }
    db.execDML(u"update Stocks set IsVirtual=1 where ProductID=? and SortID=?", iProductID,
               iSortID);
}

void CStocksBLL::UpdateNegtiveCalFlag(CppSQLite3DB& db, int iProductID) {
    int iFirstNegativeID = 0;
    bool bFound = false;
    {
        CppSQLite3Query query = db.execQuery(u"select StockID, LastCount from Stocks where "
                                             u"ProductID=? order by SortID desc, StockID desc",
                                             iProductID);
        for (; !query.eof(); query.nextRow()) {
            if (query.getFloatField(1, 0.0) >= 0) {
                bFound = iFirstNegativeID != 0;
                break;
            }
            iFirstNegativeID = query.getIntField(0, 0);
        }
    }
    if (bFound) {
        db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where StockID=?", iFirstNegativeID);
    }
}
