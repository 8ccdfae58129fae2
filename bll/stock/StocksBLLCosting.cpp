// CStocksBLL: moving weighted-average costing of the stock ledger.
//
// A product's run reads its rows once, in ledger order, and makes every pass in memory: the
// renumbering, the walks, and the virtual rows and carried purchases of the restarts. At
// the end it writes each row whose stored number, flags or results changed, one statement
// per row, so that the table ends as pass after pass of writes would have left it.

#include "StocksBLL.h"

#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "StockSortBreaks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// A flag read as NULL.
constexpr int kNull = INT_MIN;

CStocksBLL::CostingObserver g_observer = nullptr;
void* g_observerContext = nullptr;

// Numbered as the row query tells them.
enum class RowKind { Opening = 0, Sale = 1, Purchase = 2, Other = 3 };

// The nine result columns, in the order of the table and of the statements.
enum Value {
    InCount,
    InPrice,
    InAmount,
    OutCount,
    OutPrice,
    OutAmount,
    LastCount,
    LastPrice,
    LastAmount,
    kValueCount
};
using ValueMask = unsigned;
constexpr ValueMask Bit(Value value) {
    return 1u << value;
}
constexpr ValueMask kAllValues = (1u << kValueCount) - 1;
constexpr ValueMask kOutValues = Bit(OutPrice) | Bit(OutAmount);
constexpr ValueMask kLastValues = Bit(LastCount) | Bit(LastPrice) | Bit(LastAmount);
// What a walk computes a row from.
constexpr ValueMask kInputValues = Bit(InCount) | Bit(InAmount) | Bit(OutCount);

struct LedgerRow {
    int stockID = 0; // 0 for a virtual row of this run, which never reaches the table
    RowKind kind = RowKind::Other;
    int isSystem = 0;
    bool hasSortID = false;
    int sortID = 0;
    int isCale = kNull;
    int isCale2 = kNull;
    int isVirtual = 0;        // NULL reads 0, as the walk tests it
    int endIsVirtual = kNull; // what the row keeps at the end
    double value[kValueCount] = {};
    // Values the table holds as they are; the others were written as text ("%.08lf") and
    // are held as SQLite reads that text back.
    ValueMask exact = kAllValues;
    // Values known to be held as they are after being written as text.
    ValueMask clean = 0;
    bool written = false; // results written by a walk of this run
    // Reached by the count-following of the current walks but not yet costed: its prices
    // and amounts are those of an earlier walk (out values too once a walk would have
    // costed them).
    bool pending = false;
    bool pendingOut = false;
    // As read, to tell at the end what changed.
    bool storedHasSortID = false;
    int storedSortID = 0;
    int storedIsCale = kNull;
    int storedIsCale2 = kNull;
    int storedIsVirtual = kNull;
    double stored[kValueCount] = {};
    ValueMask storedNotNumber = 0; // NULL or text: any write changes it
    ValueMask wholeAsRead = 0;     // inputs that are whole numbers as read

    double Get(Value v) const { return value[v]; }
};

// A product's rows in ledger order, the kind told in SQL so that no text is fetched per row.
const char16_t* const kRowSelect =
    u"select StockID, SortID, case BillType when '期初' then 0 when '出货' then 1 when '进货' "
    u"then 2 else 3 end, IsSystem, IsVirtual, IsCale, IsCale2, InCount, InPrice, InAmount, "
    u"OutCount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount from Stocks where "
    u"ProductID=? order by BillDate, BillType, BillCode, StockID";

const char16_t* const kUpdateResult =
    u"update Stocks set InCount=?, InPrice=?, InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, "
    u"LastCount=?, LastPrice=?, LastAmount=?, IsCale=1 where StockID=?";
const char16_t* const kUpdateRow =
    u"update Stocks set SortID=?, IsCale=?, IsCale2=?, IsVirtual=?, InCount=?, InPrice=?, "
    u"InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, LastCount=?, LastPrice=?, LastAmount=? "
    u"where StockID=?";
const char16_t* const kUpdateFlags =
    u"update Stocks set SortID=?, IsCale=?, IsCale2=?, IsVirtual=? where StockID=?";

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

bool IsWhole(double value) {
    // Below 1e15 the conversion truncates exactly.
    return std::fabs(value) < 1e15 &&
           value == static_cast<double>(static_cast<long long>(value));
}

ValueMask WholeValues(const LedgerRow& row, ValueMask mask = kAllValues) {
    ValueMask whole = 0;
    for (int i = 0; i < kValueCount; ++i) {
        if ((mask & (1u << i)) != 0 && IsWhole(row.value[i])) {
            whole |= 1u << i;
        }
    }
    return whole;
}

// StoredValue of a value in [1, 1e15) that is not whole, from its bits: the fifteen
// significant digits rounded from the exact binary value, halves to even as the digits are
// made, then below 1e6 to eight decimals with halves up.
double StoredFromBits(double magnitude) {
    __extension__ typedef unsigned __int128 Wide;
    static constexpr std::array<uint64_t, 16> kTens = [] {
        std::array<uint64_t, 16> tens{};
        uint64_t ten = 1;
        for (uint64_t& t : tens) {
            t = ten;
            ten *= 10;
        }
        return tens;
    }();
    int exponent = 0;
    while (magnitude >= static_cast<double>(kTens[exponent + 1])) {
        ++exponent;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    // magnitude = mantissa / 2^shift, shift from 3 to 52 in this range.
    const int shift = 1075 - static_cast<int>(bits >> 52);
    const Wide product = static_cast<Wide>(mantissa) * kTens[14 - exponent];
    uint64_t digits = static_cast<uint64_t>(product >> shift);
    const Wide rest = product - (static_cast<Wide>(digits) << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) {
        ++digits;
    }
    if (exponent >= 6) {
        return static_cast<double>(digits) / static_cast<double>(kTens[14 - exponent]);
    }
    const uint64_t cut = kTens[6 - exponent];
    return static_cast<double>((digits + cut / 2) / cut) / 1e8;
}

// The value as _tstof reads its text ("%.08lf") back, as the walks have always taken the
// previous row's price, without making the text. The text is the value taken to 15
// significant digits, then to eight decimals with halves away from zero: a whole number of
// 1e-8, or of a coarser power of ten, below 2^53, so one division or product by an exact
// power of ten rounds it as strtod does.
double StoredValue(double value) {
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = std::fabs(value);
    if (IsWhole(value)) {
        return value;
    }
    if (magnitude >= 1 && magnitude < 1e15) {
        return value < 0 ? -StoredFromBits(magnitude) : StoredFromBits(magnitude);
    }
    if (magnitude < 1) {
        // Below 1 the fifteenth digit moves the value by less than 1e-15 and the product
        // below is off by less than 1e-16, so away from a half of 1e-8 both roundings fall
        // as the digits' would.
        const double scaled = magnitude * 1e8;
        const double units = std::floor(scaled);
        const double fraction = scaled - units;
        if (fraction < 0.4 || fraction > 0.6) {
            const double stored = (fraction > 0.5 ? units + 1 : units) / 1e8;
            return value < 0 ? -stored : stored;
        }
    }
    if (!(magnitude < 1e22)) {
        return _tstof(AmountText(value));
    }
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific, 14);
    // text: d.dddddddddddddde[+-]xx
    const char* exponentText = std::find(text, end.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponentText + (exponentText[1] == '+' ? 2 : 1), end.ptr, exponent);
    char digits[15];
    digits[0] = text[0];
    std::copy_n(text + 2, 14, digits + 1);
    // Significant digits down to 1e-8.
    const int keep = exponent + 9;
    long long units = 0;
    for (int i = 0; i < std::min(keep, 15); ++i) {
        units = units * 10 + (digits[i] - '0');
    }
    double stored = 0;
    if (keep >= 15) {
        const int scale = exponent - 14;
        stored = scale >= 0 ? static_cast<double>(units) * kPowers[scale]
                            : static_cast<double>(units) / kPowers[-scale];
    } else {
        if (keep >= 0 && digits[keep] >= '5') {
            ++units;
        }
        stored = static_cast<double>(units) / 1e8;
    }
    return value < 0 ? -stored : stored;
}

void Notify(CStocksBLL::CostingEvent::Kind kind, const LedgerRow& row) {
    if (g_observer != nullptr) {
        g_observer({kind, row.stockID, row.sortID, row.Get(InCount), row.Get(InAmount),
                    row.Get(OutPrice), row.Get(LastCount), row.Get(LastPrice), row.Get(LastAmount)},
                   g_observerContext);
    }
}

void BindFlag(CppSQLite3Statement& statement, int param, int flag) {
    if (flag == kNull) {
        statement.bindNull(param);
    } else {
        statement.bind(param, flag);
    }
}

struct Balance {
    double count = 0;
    double price = 0;
    double amount = 0;
};

// A walk would take a value an earlier, count-only walk left uncosted.
struct FullWalksNeeded {};

// One product's rows and the passes over them.
class ProductRun {
public:
    ProductRun(CppSQLite3DB& db, int productID) : m_db(db), m_productID(productID) {}

    // The rows in ledger order: by date, type, code and id, or by number while a virtual
    // row is stored.
    void Read() {
        m_rows.clear();
        m_numberedUpTo = 0;
        m_firstUncalculated = 0;
        m_storedVirtual = false;
        for (CppSQLite3Query query = m_db.execQuery(kRowSelect, m_productID); !query.eof();
             query.nextRow()) {
            LedgerRow row;
            row.stockID = query.getIntField(0, 0);
            row.storedHasSortID = row.hasSortID = !query.fieldIsNull(1);
            row.storedSortID = row.sortID = query.getIntField(1, 0);
            row.kind = static_cast<RowKind>(query.getIntField(2, 3));
            row.isSystem = query.getIntField(3, 0);
            row.storedIsVirtual = row.endIsVirtual =
                query.fieldIsNull(4) ? kNull : query.getIntField(4, 0);
            row.isVirtual = query.getIntField(4, 0);
            row.storedIsCale = row.isCale = query.fieldIsNull(5) ? kNull : query.getIntField(5);
            row.storedIsCale2 = row.isCale2 = query.fieldIsNull(6) ? kNull : query.getIntField(6);
            for (int i = 0; i < kValueCount; ++i) {
                const int type = query.fieldDataType(7 + i);
                if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
                    row.storedNotNumber |= 1u << i;
                }
                row.stored[i] = row.value[i] = query.getFloatField(7 + i, 0.0);
            }
            row.wholeAsRead = WholeValues(row, kInputValues | Bit(InPrice));
            m_storedVirtual = m_storedVirtual || row.isSystem == kVirtualRow;
            m_rows.push_back(row);
        }
        if (m_storedVirtual) {
            // NULL first, as SQLite orders.
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [](const LedgerRow& a, const LedgerRow& b) {
                                 if (a.hasSortID != b.hasSortID) {
                                     return !a.hasSortID;
                                 }
                                 if (a.sortID != b.sortID) {
                                     return a.sortID < b.sortID;
                                 }
                                 return a.stockID < b.stockID;
                             });
        }
    }

    void MarkAll() {
        for (LedgerRow& row : m_rows) {
            row.isCale = 0;
            row.isCale2 = 0;
        }
    }

    bool Empty() const { return m_rows.empty(); }

    bool HasUncalculated() const {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [](const LedgerRow& row) { return row.isCale == 0; });
    }

    int PurchaseRows() const {
        return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const LedgerRow& r) {
            return r.kind == RowKind::Purchase && r.isSystem != kVirtualRow;
        }));
    }

    // UpdateFlagAfterFirst on the rows in memory. Calculated rows before the first row
    // inserted since the last numbering keep their numbers, so the numbering starts after
    // them.
    void OrderAndMark() {
        size_t first = 0;
        const size_t numbered = std::min(m_numberedUpTo, m_rows.size());
        while (first < numbered && m_rows[first].isCale == 1) {
            ++first;
        }
        int counter = 1 + 2 * static_cast<int>(first);
        bool inRange = false;
        m_firstUncalculated = m_rows.size();
        for (size_t i = first; i < m_rows.size(); ++i) {
            LedgerRow& row = m_rows[i];
            inRange = inRange || row.isCale != 1;
            if (inRange || !row.hasSortID || row.sortID <= 0) {
                row.isCale = 0;
                row.isCale2 = 0;
            }
            if (row.isCale != 1 && m_firstUncalculated == m_rows.size()) {
                m_firstUncalculated = i;
            }
            row.hasSortID = true;
            row.sortID = counter;
            counter += 2;
        }
        m_numberedUpTo = m_rows.size();
    }

    // One walk of a pass, after OrderAndMark: true when it stopped for a restart after
    // adding a virtual row.
    //
    // Without an observer a walk first follows the stock counts alone, which decide where
    // it stops and where the virtual row goes; then it costs the rows up to the next walk's
    // start, and leaves the later ones pending for the walk that passes them last (a long
    // negative run would otherwise cost its rows once for every purchase in it). The rows
    // end as the full walks leave them: where an earlier walk's out values would show
    // through, the run starts over with full walks.
    bool Walk(const Balance& opening) {
        // The calculated rows before the first uncalculated one are carried as they are: the
        // walk starts from the last of them.
        size_t begin = std::min(m_firstUncalculated, m_rows.size());
        if (begin > 0) {
            --begin;
        }
        WalkState state{opening};
        if (!m_countsFirst) {
            const size_t stop = Steps(state, begin, m_rows.size(), false);
            if (stop == m_rows.size()) {
                return false;
            }
            AddVirtual(stop, FindAnchor(stop));
            return true;
        }
        const size_t stop = FollowCounts(opening.count, begin);
        if (stop == m_rows.size()) {
            Steps(state, begin, stop, true);
            return false;
        }
        // The next walk starts at the anchor (or its virtual row); with none, at the row
        // before the purchase.
        const size_t anchor = FindAnchor(stop);
        Steps(state, begin, anchor == stop ? stop : anchor + 1, true);
        AddVirtual(stop, anchor);
        return true;
    }

    // With full walks to the end of the run (an earlier walk's values would show through).
    void UseFullWalks() {
        m_countsFirst = false;
        m_virtualRows = 0;
    }

    // The end of the product's run: its virtual rows gone, carried purchases reset and
    // the first row of a final negative run marked (UpdateNegtiveCalFlag).
    void Finish() {
        if (std::any_of(m_rows.begin(), m_rows.end(),
                        [](const LedgerRow& row) { return row.pending; })) {
            throw FullWalksNeeded();
        }
        m_deleteStoredVirtual = m_storedVirtual;
        for (LedgerRow& row : m_rows) {
            if (row.isVirtual == 1) {
                row.endIsVirtual = 0;
            }
        }
        m_rows.erase(
            std::remove_if(m_rows.begin(), m_rows.end(),
                           [](const LedgerRow& row) { return row.isSystem == kVirtualRow; }),
            m_rows.end());
        LedgerRow* firstNegative = nullptr;
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
            const double lastCount =
                (it->exact & Bit(LastCount)) ? it->Get(LastCount) : StoredValue(it->Get(LastCount));
            if (lastCount >= 0) {
                if (firstNegative != nullptr) {
                    firstNegative->isCale = 0;
                    firstNegative->isCale2 = 0;
                }
                return;
            }
            firstNegative = &*it;
        }
    }

    // Writes each row whose stored number, flags or results differ from the end state, and
    // removes virtual rows stored before the run. With seenByFullRun the rows take IsCale2 1 as the
    // all-products run sets it next. False when the table did not take a row's write (a
    // trigger ignored it).
    bool Write(bool seenByFullRun) {
        if (m_deleteStoredVirtual) {
            m_db.execDML(u"delete from Stocks where ProductID=? and IsSystem=2", m_productID);
        }
        if (m_virtualRows > 0) {
            // Virtual rows took row ids while they were stored during a run; later rows
            // keep the ids they have always had.
            m_db.execDML(u"update sqlite_sequence set seq=max(seq, (select max(StockID) from "
                         u"Stocks))+? where name='Stocks'",
                         m_virtualRows);
            m_virtualRows = 0;
        }
        CppSQLite3Statement update = m_db.compileStatement(kUpdateRow);
        CppSQLite3Statement flags = m_db.compileStatement(kUpdateFlags);
        bool taken = true;
        for (LedgerRow& row : m_rows) {
            const int isCale2 = seenByFullRun && row.isCale2 != kNull ? 1 : row.isCale2;
            const int isVirtual = row.endIsVirtual;
            const bool flagsChanged = !row.storedHasSortID || row.sortID != row.storedSortID ||
                                      row.isCale != row.storedIsCale ||
                                      isCale2 != row.storedIsCale2 ||
                                      isVirtual != row.storedIsVirtual;
            if (!flagsChanged && !(row.written && ValuesChanged(row))) {
                continue;
            }
            CppSQLite3Statement& statement = row.written ? update : flags;
            statement.bind(1, row.sortID);
            BindFlag(statement, 2, row.isCale);
            BindFlag(statement, 3, isCale2);
            BindFlag(statement, 4, isVirtual);
            int param = 5;
            if (row.written) {
                for (int i = 0; i < kValueCount; ++i, ++param) {
                    // A value its text would give back, whole or read back already, is
                    // bound as the number the table then holds (a whole one as an integer,
                    // as its text would be); the others as their text.
                    const double value = row.value[i];
                    if (IsWhole(value)) {
                        statement.bind(param, value + 0.0);
                    } else if (row.clean & (1u << i)) {
                        statement.bind(param, value);
                    } else {
                        statement.bind(param, AmountText(value));
                    }
                }
            }
            statement.bind(param, row.stockID);
            taken = statement.execDML() == 1 && taken;
        }
        return taken;
    }

private:
    // Where a walk stands: the balance and the LastPrice of the row before
    // (GetLastSalePrice while the rows are numbered in walk order); a row this walk wrote
    // gives its price as its text reads back.
    struct WalkState {
        Balance running;
        double previousPrice = 0;
        bool previousComputed = false;

        double LastSalePrice() const {
            return previousComputed ? StoredValue(previousPrice) : previousPrice;
        }
    };

    // A row the walk takes with its stored values rather than costing it.
    static bool Carried(const LedgerRow& row) {
        return row.isCale == 1 || row.isSystem == kVirtualRow || row.kind == RowKind::Opening;
    }

    // Carries the row into the walk: its stored values settled; an uncalculated virtual or
    // opening row has them written back with IsCale 1.
    void Carry(LedgerRow& row) {
        Settle(row, kLastValues);
        if (row.isCale != 1) {
            Written(row, 0);
        }
    }

    // A restart is due at the row: a purchase that meets a negative balance and has not
    // been carried back yet.
    static bool NeedsVirtual(const LedgerRow& row, double count) {
        return !(count > 0) && !(std::fabs(count) < kBalanceEpsilon) &&
               row.kind == RowKind::Purchase && row.value[InCount] > 0 && row.isVirtual == 0;
    }

    // The row's cost is taken at the balance: a sale, or a purchase with a positive count
    // while the stock is not below zero.
    static bool Costed(const LedgerRow& row, double count) {
        if (count > 0 || std::fabs(count) < kBalanceEpsilon) {
            return row.kind == RowKind::Sale ||
                   (row.kind == RowKind::Purchase && row.value[InCount] > 0);
        }
        return row.kind == RowKind::Sale;
    }

    // Walks rows [from, to): the index of the purchase that needs a virtual row, or to.
    // After FollowCounts the rows it reached are settled already and only the pending ones
    // are costed, the others carried.
    size_t Steps(WalkState& state, size_t from, size_t to, bool followed) {
        for (size_t i = from; i < to; ++i) {
            LedgerRow& row = m_rows[i];
            if (followed ? !row.pending : Carried(row)) {
                Carry(row);
                state.running = {row.Get(LastCount), row.Get(LastPrice), row.Get(LastAmount)};
                state.previousPrice = row.Get(LastPrice);
                state.previousComputed = false;
                continue;
            }
            if (!followed) {
                Settle(row, kInputValues);
            }
            const double count = state.running.count;
            if (NeedsVirtual(row, count)) {
                return i;
            }
            double* value = row.value;
            // Any other row at a negative balance (a carried purchase, a purchase return, a
            // purchase of quantity 0) keeps its out values and is costed by the same
            // formulas, so that every row the walk reaches ends calculated.
            const bool costed = Costed(row, count);
            if (costed) {
                value[OutPrice] = count > 0 ? state.running.price : state.LastSalePrice();
                value[OutAmount] = value[OutCount] * value[OutPrice];
            } else if (!followed) {
                Settle(row, Bit(OutAmount));
            }
            value[LastCount] = count + value[InCount] - value[OutCount];
            value[LastAmount] = state.running.amount + value[InAmount] - value[OutAmount];
            // A count that is zero but for rounding (0.7 + 0.1 - 0.8) must not divide
            // either: the ratio of two residues is no price.
            value[LastPrice] = std::fabs(value[LastCount]) < kBalanceEpsilon
                                   ? state.LastSalePrice()
                                   : value[LastAmount] / value[LastCount];
            Written(row, kLastValues | (costed ? kOutValues : 0));
            row.pending = false;
            row.pendingOut = false;
            Notify(CStocksBLL::CostingEvent::RowCosted, row);
            state.running = {value[LastCount], value[LastPrice], value[LastAmount]};
            state.previousPrice = value[LastPrice];
            state.previousComputed = true;
        }
        return to;
    }

    // The walk from begin with its counts alone: each row it reaches settled, its
    // LastCount and flags as the walk leaves them, its prices and amounts left pending.
    // The index of the purchase that needs a virtual row, or the end.
    size_t FollowCounts(double count, size_t begin) {
        for (size_t i = begin; i < m_rows.size(); ++i) {
            LedgerRow& row = m_rows[i];
            if (Carried(row)) {
                if (row.pending) {
                    throw FullWalksNeeded();
                }
                Carry(row);
                count = row.Get(LastCount);
                continue;
            }
            Settle(row, kInputValues);
            if (NeedsVirtual(row, count)) {
                return i;
            }
            const bool costed = Costed(row, count);
            if (!costed) {
                if (row.pendingOut) {
                    throw FullWalksNeeded();
                }
                Settle(row, Bit(OutAmount));
            }
            row.value[LastCount] = count + row.value[InCount] - row.value[OutCount];
            CountWritten(row, costed);
            count = row.value[LastCount];
        }
        return m_rows.size();
    }

    // Brings values written earlier in the run to what the table holds for them.
    void Settle(LedgerRow& row, ValueMask mask) {
        const ValueMask settle = mask & ~row.exact;
        if (settle == 0) {
            return;
        }
        for (int i = 0; i < kValueCount; ++i) {
            if (settle & (1u << i)) {
                row.value[i] = TableValue(row.value[i]);
            }
        }
        row.exact |= settle;
        row.clean |= settle;
    }

    // The row's nine values written as text with IsCale 1; changed: the ones computed.
    void Written(LedgerRow& row, ValueMask changed) {
        row.clean &= ~changed;
        row.exact = row.clean | WholeValues(row);
        row.isCale = 1;
        row.written = true;
    }

    // Written for a row FollowCounts reached, whose LastCount alone is computed: the row
    // is left pending, and what is still to be costed is not known exact. An input is
    // changed only by settling it, which makes it clean.
    void CountWritten(LedgerRow& row, bool costed) {
        const ValueMask changed = kLastValues | (costed ? kOutValues : 0);
        row.clean &= ~changed;
        row.exact = row.clean | row.wholeAsRead |
                    WholeValues(row, Bit(LastCount) | (costed ? 0 : Bit(OutAmount)));
        row.isCale = 1;
        row.written = true;
        row.pending = true;
        row.pendingOut = row.pendingOut || costed;
    }

    bool ValuesChanged(LedgerRow& row) {
        for (int i = 0; i < kValueCount; ++i) {
            const ValueMask bit = 1u << i;
            if (row.storedNotNumber & bit) {
                return true;
            }
            const double value = row.value[i];
            // Its text is within 0.5e-8 and 15 digits of the value: farther off, it differs.
            if (!(row.exact & bit) &&
                std::fabs(value - row.stored[i]) > 1e-8 + 1e-13 * std::fabs(value)) {
                return true;
            }
            const double held = (row.exact & bit) ? value : TableValue(value);
            if (held != row.stored[i]) {
                return true;
            }
        }
        return false;
    }

    // The double the table holds once the value is written as text, as SQLite reads the
    // text: it can differ from strtod's in the last bit.
    double TableValue(double value) {
        if (IsWhole(value)) {
            return value + 0.0; // -0 is stored as the integer 0
        }
        if (!m_parsePrepared) {
            m_parse = m_db.compileStatement(u"select cast(? as real)");
            m_parsePrepared = true;
        }
        m_parse.bind(1, AmountText(value));
        return m_parse.execQuery().getFloatField(0, 0.0);
    }

    // The stock count the table holds is not below zero (the anchor test of AddVirtualData);
    // the text is read back only where its rounding could tell.
    bool NotBelowZero(LedgerRow& row) {
        const double count = row.Get(LastCount);
        if (!(row.exact & Bit(LastCount))) {
            if (count > -0.99e-6) {
                return true;
            }
            if (count >= -1.01e-6) {
                Settle(row, Bit(LastCount));
                return NotBelowZero(row);
            }
            return false;
        }
        return count > 0 || std::fabs(count) < kBalanceEpsilon;
    }

    // AddVirtualData on the rows in memory, for the purchase at index purchase and the
    // anchor FindAnchor gave.
    // The last row before the purchase whose stock was not below zero, or the purchase
    // when there is none; virtual rows and bill rows of the negative run are passed over.
    size_t FindAnchor(size_t purchase) {
        for (size_t i = purchase; i-- > 0;) {
            LedgerRow& row = m_rows[i];
            if (row.kind == RowKind::Opening || (row.isSystem == 0 && NotBelowZero(row))) {
                return i;
            }
        }
        return purchase;
    }

    void AddVirtual(size_t purchase, size_t anchor) {
        const double inCount = m_rows[purchase].Get(InCount);
        const double inPrice = m_rows[purchase].Get(InPrice);
        const double inAmount = m_rows[purchase].Get(InAmount);
        if (anchor != purchase) {
            Settle(m_rows[anchor], Bit(LastCount) | Bit(LastAmount));
            const int k = m_rows[anchor].sortID;
            const double anchorCount = m_rows[anchor].Get(LastCount);
            const double anchorAmount = m_rows[anchor].Get(LastAmount);
            const size_t next = anchor + 1;
            const bool extend = next < purchase && m_rows[next].isSystem == kVirtualRow &&
                                m_rows[next].sortID == k + 2;
            double virtualCount = 0;
            double virtualAmount = 0;
            if (extend) {
                Settle(m_rows[next], Bit(InCount) | Bit(InAmount));
                virtualCount = m_rows[next].Get(InCount);
                virtualAmount = m_rows[next].Get(InAmount);
            }
            const double count = anchorCount + inCount + virtualCount;
            const double price = std::fabs(count) < kVirtualEpsilon
                                     ? 0.0
                                     : (anchorAmount + inAmount + virtualAmount) / count;
            if (!extend) {
                LedgerRow row;
                row.kind = RowKind::Purchase;
                row.isSystem = kVirtualRow;
                row.hasSortID = true;
                row.sortID = k + 1;
                row.isCale = 0;
                row.isCale2 = 0;
                const double values[kValueCount] = {inCount, inPrice,     inAmount, 0,           0,
                                                    0,       anchorCount, price,    anchorAmount};
                for (int i = 0; i < kValueCount; ++i) {
                    row.value[i] = TableValue(values[i]);
                }
                row.clean = kAllValues;
                m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(next), row);
                m_numberedUpTo = std::min(m_numberedUpTo, next);
                ++m_virtualRows;
                ++purchase;
                Notify(CStocksBLL::CostingEvent::VirtualAdded, m_rows[next]);
            } else {
                LedgerRow& row = m_rows[next];
                row.value[InCount] = TableValue(virtualCount + inCount);
                row.value[InAmount] = TableValue(virtualAmount + inAmount);
                row.value[LastPrice] = TableValue(price);
                const ValueMask set = Bit(InCount) | Bit(InAmount) | Bit(LastPrice);
                row.exact |= set;
                row.clean |= set;
                Notify(CStocksBLL::CostingEvent::VirtualExtended, row);
            }
            // The row after the virtual one starts the next walk.
            m_rows[next + 1].isCale = 0;
            m_rows[next + 1].isCale2 = 0;
        }
        m_rows[purchase].isVirtual = 1;
        Notify(CStocksBLL::CostingEvent::PurchaseCarried, m_rows[purchase]);
    }

    CppSQLite3DB& m_db; // Not owned.
    int m_productID;
    // Walks follow the counts first; an observer sees every row of every walk costed.
    bool m_countsFirst = g_observer == nullptr;
    std::vector<LedgerRow> m_rows;
    // Rows before this index are numbered as OrderAndMark left them.
    size_t m_numberedUpTo = 0;
    // The first row OrderAndMark left uncalculated.
    size_t m_firstUncalculated = 0;
    bool m_storedVirtual = false;
    bool m_deleteStoredVirtual = false;
    int m_virtualRows = 0; // made since the last write
    CppSQLite3Statement m_parse;
    bool m_parsePrepared = false;
};

// The end of a run that found nothing to compute: leftovers of an earlier run removed.
void FinishWithoutPass(CStocksBLL& stocks, CppSQLite3DB& db, int productID) {
    db.execDML(u"delete from Stocks where ProductID=? and IsSystem=2", productID);
    db.execDML(u"update Stocks set IsVirtual=0 where ProductID=? and IsVirtual=1", productID);
    stocks.UpdateNegtiveCalFlag(db, productID);
}

// One product's run; seenByFullRun when the all-products run sets IsCale2 1 right after.
int RunProduct(CStocksBLL& stocks, CppSQLite3DB& db, int productID, bool reset,
               bool seenByFullRun) {
    CSQLiteTransaction transaction(db);
    Balance opening;
    stocks.GetInitStock(db, opening.count, opening.price, opening.amount, productID);
    if (!reset && stocks.IsFinishCal(db, productID)) {
        FinishWithoutPass(stocks, db, productID);
        stock_sort_breaks::Recheck(db, productID);
        transaction.commit();
        return 1;
    }
    ProductRun run(db, productID);
    // Each restart carries one purchase back, so a pass beyond purchases + 1 means a loop.
    int passLimit = -1;
    int passes = 0;
    for (;;) {
        // Nothing reaches the table before Write: a run that must walk in full starts over
        // from the rows as read.
        const bool resetRead = reset;
        const int passesRead = passes;
        try {
            run.Read();
            if (reset) {
                run.MarkAll();
                reset = false;
            }
            if (passLimit < 0) {
                passLimit = 1 + run.PurchaseRows();
            }
            if (!run.HasUncalculated()) {
                FinishWithoutPass(stocks, db, productID);
                break;
            }
            do {
                if (++passes > passLimit) {
                    CString strError;
                    strError.Format(u"ProductID:%d CaculateCost() 重算超过%d遍，已停止!",
                                    productID, passLimit);
                    WriteLogLine(strError);
                    throw CppSQLite3Exception(CPPSQLITE_ERROR, strError);
                }
                run.OrderAndMark();
            } while (run.Walk(opening) || run.HasUncalculated());
            run.Finish();
        } catch (const FullWalksNeeded&) {
            run.UseFullWalks();
            reset = resetRead;
            passes = passesRead;
            continue;
        }
        // A row that did not take its write is still uncalculated in the table: the run
        // starts over from the table, within the same bound.
        if (run.Write(seenByFullRun)) {
            break;
        }
    }
    // The rows as numbered now may follow their dates again.
    stock_sort_breaks::Recheck(db, productID);
    transaction.commit();
    return 1;
}

} // namespace

void CStocksBLL::SetCostingObserver(CostingObserver observer, void* context) {
    g_observer = observer;
    g_observerContext = context;
}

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
            RunProduct(*this, db, iProductID, false, true);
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
    return RunProduct(*this, db, iProductID, bReset, false);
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
    try {
        ProductRun run(db, iProductID);
        run.Read();
        run.OrderAndMark();
        run.Write(false);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateFlagAfterFirst() 异常：%s", e.errorMessage());
    } catch (const std::exception&) {
        WriteLogLine(u"UpdateFlagAfterFirst() 异常.");
    }
    return -1;
}

bool CStocksBLL::IsExistVirtualData(CppSQLite3DB& db, int iProductID) {
    return db.execScalar(u"select exists(select 1 from Stocks where ProductID=? and IsSystem=2)",
                         iProductID) != 0;
}

int CStocksBLL::UpdateCaleResult(CppSQLite3DB& db, int iStockID, double inCount, double inPrice,
                                 double inAmount, double outCount, double outPrice,
                                 double outAmount, double lastCount, double lastPrice,
                                 double lastAmount) {
    return db.compileStatement(kUpdateResult)
        .bindAll(AmountText(inCount), AmountText(inPrice), AmountText(inAmount),
                 AmountText(outCount), AmountText(outPrice), AmountText(outAmount),
                 AmountText(lastCount), AmountText(lastPrice), AmountText(lastAmount), iStockID)
        .execDML();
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
