/*
 * Reads the enabled products as lines of the form search code|name|type, sorted by search code,
 * with local and catalogue products in separate lists. ReadProdListCache also hands back the
 * highest ProdCache rowid it saw. Passing that mark and the same mode to ClearProdListCacheUpTo
 * deletes the log rows the lists already reflect, while rows logged later have a higher rowid and
 * stay.
 */
#include "ProductsBLL.h"

#include "SQLiteTransaction.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

// The change-log rows a reload of that mode makes obsolete, as GetProdListCache clears
// them; empty for a mode that reads nothing.
const char16_t* LogFlagsOf(int iMode) {
    switch (iMode) {
    case 0:
        // Mode 0 reads both kinds, so no flag narrows the delete.
        return u"";
    case 1:
    case 9:
        return u" AND Flag IN (1,2,3)";
    case 2:
        return u" AND Flag IN (4,5)";
    default:
        // Null, not an empty text: empty would clear every row up to the mark.
        return nullptr;
    }
}

} // namespace

// Lines are appended, so the caller empties the arrays first if it wants a fresh list. An unknown
// mode leaves the arrays and llLogMark untouched.
void CProductsBLL::ReadProdListCache(CppSQLite3DB& db, CStringArray& arrLocal, CStringArray& arrNet,
                                     int iMode, long long& llLogMark) {
    const CString strSelect =
        u"select SearchCode, ProductName, TypeName, IsLocal from Products where IsDisable=0";
    CString sql;
    switch (iMode) {
    case 0:
        sql = strSelect + u" order by SearchCode";
        break;
    case 1:
        sql = strSelect + u" and IsLocal=1 order by SearchCode";
        break;
    case 2:
        sql = strSelect + u" and IsLocal=0 order by SearchCode";
        break;
    case 9:
        sql = strSelect + u" and IsLocal=1 order by SearchCode limit 50";
        break;
    default:
        return;
    }
    // One read transaction: the lines and the mark come from the same state of the file.
    CSQLiteTransaction transaction(db);
    llLogMark = db.execQuery(u"select ifnull(max(rowid), 0) from ProdCache").getInt64Field(0);
    for (CppSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow()) {
        AddProdListLine(query, arrLocal, arrNet);
    }
    transaction.commit();
}

// The query must supply search code, name, type and IsLocal in that order.
void CProductsBLL::AddProdListLine(const CppSQLite3Query& query, CStringArray& arrLocal,
                                   CStringArray& arrNet) {
    const std::u16string_view code = query.getStringField(0);
    const std::u16string_view name = query.getStringField(1);
    const std::u16string_view type = query.getStringField(2);
    std::u16string line;
    line.reserve(code.size() + name.size() + type.size() + 2);
    line.append(code).append(1, u'|').append(name).append(1, u'|').append(type);
    CStringArray& list = query.getIntField(3, 0) == 1 ? arrLocal : arrNet;
    // Moved into its place instead of copied.
    list[list.Add(CString())].str() = std::move(line);
}

void CProductsBLL::ClearProdListCacheUpTo(CppSQLite3DB& db, int iMode, long long llLogMark) {
    const char16_t* flags = LogFlagsOf(iMode);
    if (flags != nullptr) {
        db.execDML(CString(u" DELETE FROM ProdCache WHERE rowid <= ?") + flags, llLogMark);
    }
}

// The rows are read from priceDb as the caller steps through them, so it has to stay open until
// then.
CppSQLite3Query CProductsBLL::GetNetPriceFileRows(CppSQLite3DB& priceDb) {
    return priceDb.execQuery(u" SELECT * FROM Products ;");
}
