// CBaseBLL: units, the product-type tree, the catalogue types and the income and expense
// items of the account set.

#include "BaseBLL.h"
#include "FailWith.h"
#include "ServiceSupport.h"

#include "CStringArray.h"
#include "SQLiteTransaction.h"
#include "SuperLog.h"

#include <set>
#include <vector>

namespace {

// BaseType value of the unit rows in BaseData. It switches on the in-use check in both delete
// methods and picks the unit columns that a rename in UpdateBaseData has to follow.
constexpr int kUnitBaseType = 2;
// BaseType value of the type rows. In UpdateBaseData it selects the TypeName columns; the delete
// methods make no use check for it.
constexpr int kTypeBaseType = 1;

// Fallback of GetDefaultTypeName, for when the tree has no marked default row or cannot be read.
const char16_t* const kDefaultTypeName = u"其他类别";
// Compared with the Remark of row 2 in AdvancedBaseData to tell whether that row is the default
// type. The text has to equal the stored remark exactly, so changing it here would cut the link to
// rows already stored.
const char16_t* const kDefaultTypeRemark = u"自定义类别";
const char16_t* const kUnitInUse = u"单位已使用，无法删除!";
const char16_t* const kProjectNameTaken = u"请输入不重复的项目名称！";
// Phrased as a question, unlike the other messages: InsertProject pairs it with outcome 2, where
// the caller can offer to enable the item again.
const char16_t* const kProjectDisabled = u"名称在收支项目中已经存在，但已经停用，是否立即启用？";
const char16_t* const kProjectInUse = u"收支项目已使用，无法删除!";
const char16_t* const kProjectKindInUse = u"收支项目已使用，不能更改收支类型!";

// The integers of a comma list; parts that are no integer are left out, so that they can
// never select the nodes of ParentID 0.
std::vector<int> ParseIDList(const CString& strIDs) {
    std::vector<int> ids;
    int start = 0;
    // The bound is <= so that the part after the last comma is also looked at, even when it is
    // empty. "3, x,-7," gives the parts "3", "x", "-7" and "" after trimming, and the result is
    // {3, -7}. Since start moves to end + 1, the last round sets it past the length and ends the
    // loop.
    while (start <= strIDs.GetLength()) {
        int end = strIDs.Find(u',', start);
        if (end < 0) {
            end = strIDs.GetLength();
        }
        CString part = strIDs.Mid(start, end - start);
        part.Trim();
        bool digits = !part.IsEmpty();
        for (int i = 0; i < part.GetLength(); ++i) {
            const char16_t ch = part[i];
            // A minus sign counts only as the first character and only with something behind it,
            // so "-7" passes while "-" and "7-" are dropped. Without this test _ttoi would turn
            // such text as "x" into 0, which is a real ParentID value in the tree.
            if (!((ch >= u'0' && ch <= u'9') || (i == 0 && ch == u'-' && part.GetLength() > 1))) {
                digits = false;
            }
        }
        if (digits) {
            ids.push_back(_ttoi(part));
        }
        start = end + 1;
    }
    return ids;
}

// Builds the inside of an SQL "in (...)" list: 3 gives "?,?,?" and 0 gives an empty text. The
// values themselves are bound afterwards, so the count has to equal the number of values the
// caller binds.
CString Placeholders(std::size_t count) {
    CString text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? u"?" : u",?";
    }
    return text;
}

CString IntText(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// One row of the tree as the walk needs it. ChildNodes fills it by position, so the order of the
// fields has to match the order of the selected columns.
struct TypeNode {
    int id;
    CString name;
    int level;
};

// Children of the listed nodes in the type, newest first, read whole before the walk goes
// deeper.
std::vector<TypeNode> ChildNodes(CppSQLite3DB& db, int iBaseType, const std::vector<int>& parents) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select ID, BaseName, Level from AdvancedBaseData where BaseType=? and ParentID in (" +
        Placeholders(parents.size()) + u") order by ID desc");
    statement.bind(1, iBaseType);
    for (std::size_t i = 0; i < parents.size(); ++i) {
        // Parameter 1 is BaseType, and SQLite counts parameters from 1, so the parent at index i
        // belongs at i + 2: parents {5, 9} go to parameters 2 and 3.
        statement.bind(static_cast<int>(i) + 2, parents[i]);
    }
    std::vector<TypeNode> nodes;
    for (CppSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow()) {
        nodes.push_back(
            {query.getIntField(0, 0), CString(query.getStringField(1)), query.getIntField(2, 0)});
    }
    return nodes;
}

// One level of the depth-first walk: each child, its display name, then its own subtree.
// seen holds the given and the collected nodes, so a damaged tree with a cycle still ends.
CString WalkTypeTree(CppSQLite3DB& db, int iBaseType, const std::vector<int>& parents,
                     std::set<int>& seen, CString& strNames) {
    // The IDs come back as the return value, while the names gather in strNames, which all levels
    // of the recursion share. If node 1 has the children 3 "A" and 5 "B" at level 1, and 3 has the
    // child 4 "C" at level 2, a walk from 1 returns "5,3,4" and leaves "  B,  A,    C" in
    // strNames. Both lists keep the same order, and text that strNames held before stays in front.
    CString strCollected;
    for (const TypeNode& node : ChildNodes(db, iBaseType, parents)) {
        // insert reports false for a node already met, which is then left out with its subtree. As
        // seen starts with the given nodes, they are not part of the result, even if one given
        // node is a child of another; its own children are still found, because the top query asks
        // for the children of all given nodes at once.
        if (!seen.insert(node.id).second) {
            continue;
        }
        strCollected += IntText(node.id) + u",";
        CString strDisplay;
        // The indent comes from the stored Level, two spaces for each, and not from the depth of
        // the recursion. A node therefore looks the same whichever ancestor the walk started from.
        for (int i = 0; i < node.level; ++i) {
            strDisplay += u"  ";
        }
        strDisplay += node.name;
        // The level below may have left a comma at the end; removing it before adding one keeps an
        // empty name from slipping in between two nodes.
        strNames.TrimRight(u',');
        strNames += u"," + strDisplay;
        const CString strBelow = WalkTypeTree(db, iBaseType, {node.id}, seen, strNames);
        if (!strBelow.IsEmpty()) {
            strCollected += strBelow + u",";
            strNames += u",";
        }
    }
    // Every level trims before it returns, so a caller can test the result with IsEmpty and add
    // its own comma without doubling it.
    strCollected.TrimRight(u',');
    strNames.TrimRight(u',');
    strNames.TrimLeft(u',');
    return strCollected;
}

// Serves both BaseData and AdvancedBaseData, which share the BaseName and BaseType columns. A
// table name cannot be a bound parameter, so it is joined into the SQL; callers pass it as a
// literal, while the name and type stay bound.
int CountBaseData(CppSQLite3DB& db, const char16_t* table, const CString& strName, int iBaseType) {
    CppSQLite3Statement statement = db.compileStatement(CString(u"select count(*) from ") + table +
                                                        u" where BaseName=? and BaseType=?");
    statement.bind(1, strName);
    statement.bind(2, iBaseType);
    return ScalarInt(statement);
}

// A unit is in use while any product, bill line, stock-ledger row, warehouse stock row or
// customer price names it or carries its ID.
bool IsUnitUsed(CppSQLite3DB& db, int iID, const CString& strName) {
    // ?1 and ?2 are numbered so that one bound ID and one bound name serve all the subqueries. The
    // test ?1>0 stops an ID of 0 from matching rows whose unit ID is 0; the name is compared in
    // any case, so a row that holds just the unit's text also counts as use.
    CppSQLite3Statement statement = db.compileStatement(
        u"select exists(select 1 from Products where (?1>0 and (UnitID=?1 or SecUnitID=?1)) "
        u"or UnitName=?2 or SecUnitName=?2) "
        u"or exists(select 1 from SaleBillItems where (?1>0 and (UnitID=?1 or ShowUnitID=?1)) "
        u"or UnitName=?2 or ShowUnitName=?2) "
        u"or exists(select 1 from PurBillItems where (?1>0 and (UnitID=?1 or ShowUnitID=?1)) "
        u"or UnitName=?2 or ShowUnitName=?2) "
        u"or exists(select 1 from Stocks where (?1>0 and UnitID=?1) or UnitName=?2) "
        u"or exists(select 1 from ProductStock where (?1>0 and UnitID=?1) or UnitName=?2) "
        u"or exists(select 1 from CompPrice where (?1>0 and UnitID=?1) or UnitName=?2)");
    statement.bind(1, iID);
    statement.bind(2, strName);
    return ScalarInt(statement) != 0;
}

// Replaces a stored copy of a name, matching on the old text and not on an ID. Table and column
// are joined into the SQL and come from literals in UpdateBaseData. Errors are thrown on, so that
// the caller does not get as far as its commit.
void RenameColumn(CppSQLite3DB& db, const char16_t* table, const char16_t* column,
                  const CString& strOldName, const CString& strNewName) {
    CppSQLite3Statement statement = db.compileStatement(CString(u"update ") + table + u" set " +
                                                        column + u"=? where " + column + u"=?");
    statement.bind(1, strNewName);
    statement.bind(2, strOldName);
    statement.execDML();
}

// Counts items of this name over all account types, disabled ones included. UpdateProject passes
// the item's own ID so that keeping its name is no clash; InsertProject passes 0, as a new item
// has no ID to leave out.
int CountProjectNamed(CppSQLite3DB& db, int iExceptID, const CString& strName) {
    CppSQLite3Statement statement =
        db.compileStatement(u"select count(*) from Project where ProjectName=? and ProjectID<>?");
    statement.bind(1, strName);
    statement.bind(2, iExceptID);
    return ScalarInt(statement);
}

// Use is decided by ProjectID in the journal table Account, not by the item's name. This helper
// lets exceptions through, so UpdateProject and DeleteProject stop with an error instead of taking
// a failed query for "not used".
bool IsProjectUsed(CppSQLite3DB& db, int iProjectID) {
    CppSQLite3Statement statement =
        db.compileStatement(u"select exists(select 1 from Account where ProjectID=?)");
    statement.bind(1, iProjectID);
    return ScalarInt(statement) != 0;
}

} // namespace

// ---- Units and the flat base list ----

CppSQLite3Query CBaseBLL::GetBaseDataByType(CppSQLite3DB& db, CString strText, int iBaseType,
                                            CString& strError) {
    CSysBLL::GetSafeString(strText);
    try {
        // The wildcard stands only in front, so the text has to be the end of the name or of the
        // search code: "g" finds "kg" but not "gram". An empty text leaves "%", which lists all
        // rows of the type that have a name or a search code.
        return db.execQuery(
            u"select * from BaseData where (BaseName like ? or SearchCode like ?) and BaseType=?",
            u"%" + strText, u"%" + strText, iBaseType);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Has no catch, unlike GetBaseDataByType: a database error reaches the caller as a
// CppSQLite3Exception.
CppSQLite3Query CBaseBLL::GetAllBaseData(CppSQLite3DB& db, int iBaseType) {
    return db.execQuery(u" SELECT * FROM  BaseData WHERE BaseType=? ", iBaseType);
}

// Finds products by exact name or search code and returns the BaseData rows of their units.
// UnitOrder is 0 for UnitID and 1 for SecUnitID, and it sorts before the product. If product 7 has
// kg and box and product 9 has just kg, the rows are kg, kg, box. The outer column list drops the
// two sorting columns, and the inner joins leave out a unit ID that has no row in BaseData.
CppSQLite3Query CBaseBLL::GetBaseDataByProd(CppSQLite3DB& db, CString strProduct,
                                            CString& strError) {
    CSysBLL::GetSafeString(strProduct);
    try {
        // Base units first, then second units; duplicates stay.
        return db.execQuery(
            u"select ID, BaseName, SearchCode, BaseType, UserID, UserName, CreateDate, "
            u"LastUpdateDate, Remark from ("
            u"select 0 as UnitOrder, p.ProductID as ProductOrder, b.* from Products p "
            u"join BaseData b on b.ID=p.UnitID where p.ProductName=?1 or p.SearchCode=?1 "
            u"union all "
            u"select 1, p.ProductID, b.* from Products p "
            u"join BaseData b on b.ID=p.SecUnitID where p.ProductName=?1 or p.SearchCode=?1) "
            u"order by UnitOrder, ProductOrder",
            strProduct);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Returns 0 when the row is added and also for an empty name, which adds nothing; returns 1 for a
// name that exists in the same type or for a database error. The same name may stand once under
// each BaseType, since the check covers both columns.
int CBaseBLL::InsertBaseData(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError) {
    if (strName.IsEmpty()) {
        return 0;
    }
    try {
        if (CountBaseData(db, u"BaseData", strName, iBaseType) > 0) {
            strError = strName + u"存在";
            return 1;
        }
        // GetBaseDataByType and the product searches also look at SearchCode, so it is worked out
        // from the name at insert. One time value is used for both date columns, which makes a new
        // row show equal creation and update times.
        CString strSearchCode;
        m_sysBLL.GetFirstPY(strName, strSearchCode);
        const CString strNow = m_sysBLL.GetTimeNowLong();
        db.execDML(u"insert into BaseData (BaseName, SearchCode, BaseType, UserID, UserName, "
                   u"CreateDate, LastUpdateDate, Remark) values (?, ?, ?, '0', '', ?, ?, '')",
                   strName, strSearchCode, iBaseType, strNow, strNow);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// Returns 0 when done, 2 when another row of the type has the new name and 1 on a database error.
// The row is addressed by its old name, so its ID has to be read before anything is renamed.
int CBaseBLL::UpdateBaseData(CppSQLite3DB& db, int iBaseType, CString strOldName,
                             CString strNewName, CString& strError) {
    try {
        const int iID = GetBaseDataID(db, strOldName, iBaseType);
        // CountBaseData would also count the row itself. With ID<>? a row may be saved under the
        // name it already has.
        CppSQLite3Statement taken = db.compileStatement(
            u"select count(*) from BaseData where BaseType=? and BaseName=? and ID<>?");
        taken.bind(1, iBaseType);
        taken.bind(2, strNewName);
        taken.bind(3, iID);
        if (ScalarInt(taken) > 0) {
            return 2;
        }
        // Other tables hold their own copies of the name, so the base row and the copies have to
        // change together. Commit comes after the last update; an exception on the way skips it.
        CSQLiteTransaction transaction(db);
        db.execDML(u"update BaseData set BaseName=? where ID=?", strNewName, iID);
        if (iBaseType == kUnitBaseType) {
            // Units live in the unit columns only; a type that happens to share the name
            // keeps it.
            RenameColumn(db, u"Products", u"UnitName", strOldName, strNewName);
            RenameColumn(db, u"Products", u"SecUnitName", strOldName, strNewName);
            RenameColumn(db, u"SaleBillItems", u"UnitName", strOldName, strNewName);
            RenameColumn(db, u"SaleBillItems", u"ShowUnitName", strOldName, strNewName);
            RenameColumn(db, u"PurBillItems", u"UnitName", strOldName, strNewName);
            RenameColumn(db, u"PurBillItems", u"ShowUnitName", strOldName, strNewName);
            RenameColumn(db, u"Stocks", u"UnitName", strOldName, strNewName);
            RenameColumn(db, u"ProductStock", u"UnitName", strOldName, strNewName);
            RenameColumn(db, u"CompPrice", u"UnitName", strOldName, strNewName);
        } else if (iBaseType == kTypeBaseType) {
            // These copies are found by the old type name. UpdateADBaseData, which renames nodes
            // of the tree, goes by TypeID instead.
            RenameColumn(db, u"Products", u"TypeName", strOldName, strNewName);
            RenameColumn(db, u"SaleBillItems", u"TypeName", strOldName, strNewName);
            RenameColumn(db, u"PurBillItems", u"TypeName", strOldName, strNewName);
            RenameColumn(db, u"Stocks", u"TypeName", strOldName, strNewName);
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// Deletes all rows with this name and type, so for units each matching ID is checked first and a
// single one in use stops the whole delete. When no row matches, nothing is deleted and the result
// is still 0.
int CBaseBLL::DeleteBaseDataByName(CppSQLite3DB& db, CString strName, int iBaseType,
                                   CString& strError) {
    try {
        if (iBaseType == kUnitBaseType) {
            // The IDs are read completely before the checks, so the select on BaseData has run to
            // its end when IsUnitUsed starts its own queries.
            std::vector<int> ids;
            CppSQLite3Statement rows =
                db.compileStatement(u"select ID from BaseData where BaseName=? and BaseType=?");
            rows.bind(1, strName);
            rows.bind(2, iBaseType);
            for (CppSQLite3Query query = rows.execQuery(); !query.eof(); query.nextRow()) {
                ids.push_back(query.getIntField(0, 0));
            }
            for (const int iID : ids) {
                if (IsUnitUsed(db, iID, strName)) {
                    strError = kUnitInUse;
                    return 1;
                }
            }
        }
        db.execDML(u"delete from BaseData where BaseName=? and BaseType=?", strName, iBaseType);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// The caller knows only the ID, while the use check also needs the name and must run for units
// alone, so both are read from the row first. An ID without a row deletes nothing and returns 0.
int CBaseBLL::DeleteBaseData(CppSQLite3DB& db, int iID, CString& strError) {
    try {
        CppSQLite3Query query =
            db.execQuery(u"select BaseName, BaseType from BaseData where ID=?", iID);
        // The eof test has to come first: the fields can be read only when there is a row.
        if (!query.eof() && query.getIntField(1, 0) == kUnitBaseType &&
            IsUnitUsed(db, iID, CString(query.getStringField(0)))) {
            strError = kUnitInUse;
            return 1;
        }
        // Closes the read before the delete on the same table.
        query.finalize();
        db.execDML(u"delete from BaseData where ID=?", iID);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// False means either "no such row" or a database error, which the catch hands to FailWith together
// with strError. A caller that must tell the two apart has to look at strError.
bool CBaseBLL::IsExist(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError) {
    try {
        return CountBaseData(db, u"BaseData", strName, iBaseType) > 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return false;
    }
}

// The same check as IsExist, made on the tree table AdvancedBaseData. InsertADBaseData runs the
// count itself, so a failure there ends the insert and is not read as "name is free".
bool CBaseBLL::IsTypeExist(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError) {
    try {
        return CountBaseData(db, u"AdvancedBaseData", strName, iBaseType) > 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return false;
    }
}

// With several rows of the same name and type the lowest ID wins, which makes the answer stable.
// Exceptions pass through; UpdateBaseData catches them in its own try block.
int CBaseBLL::GetBaseDataID(CppSQLite3DB& db, CString strName, int iBaseType) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select ID from BaseData where BaseName=? and BaseType=? order by ID limit 1");
    statement.bind(1, strName);
    statement.bind(2, iBaseType);
    return ScalarInt(statement);
}

// ---- The product-type tree ----

CppSQLite3Query CBaseBLL::GetAdBaseDataByType(CppSQLite3DB& db, CString strText, int iBaseType,
                                              CString& strError) {
    try {
        // Searches by the end of the name like GetBaseDataByType, but leaves SearchCode out and
        // lists the newest nodes first.
        return db.execQuery(u"select * from AdvancedBaseData where BaseName like ? and BaseType=? "
                            u"order by ID desc",
                            u"%" + strText, iBaseType);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Returns the IDs of all descendants of the listed nodes, without the nodes themselves, and
// appends their indented names to strNames. To walk the whole tree a caller has to pass "0"
// explicitly, as an empty list gives an empty result.
CString CBaseBLL::GetBaseChildIDsByID(CppSQLite3DB& db, CString strIDs, int iBaseType,
                                      CString& strNames) {
    const std::vector<int> given = ParseIDList(strIDs);
    // With nothing to look for, no query is run. strNames still gets its outer commas removed,
    // just as the walk would do.
    if (given.empty()) {
        strNames.TrimRight(u',');
        strNames.TrimLeft(u',');
        return CString();
    }
    // Starting with the given nodes keeps them out of the result and stops a cycle that leads back
    // to one of them.
    std::set<int> seen(given.begin(), given.end());
    return WalkTypeTree(db, iBaseType, given, seen, strNames);
}

// max(ID) over no rows is null, which ifnull turns into 0, so an unknown name lists the nodes of
// ParentID 0. If the name occurs more than once in the type, the children of the newest node are
// listed, whereas GetADBaseDataID answers with the oldest.
CppSQLite3Query CBaseBLL::GetADBaseChildDataByName(CppSQLite3DB& db, CString strName, int iBaseType,
                                                   CString& strError) {
    try {
        return db.execQuery(
            u"select * from AdvancedBaseData where ParentID=ifnull((select max(ID) from "
            u"AdvancedBaseData where BaseName=? and BaseType=?), 0) order by ID desc",
            strName, iBaseType);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Names are unique within a BaseType over the whole tree, not just among the children of one
// parent, because the check takes no account of iParentID.
int CBaseBLL::InsertADBaseData(CppSQLite3DB& db, CString strName, int iBaseType, int iParentID,
                               CString& strError) {
    try {
        if (CountBaseData(db, u"AdvancedBaseData", strName, iBaseType) > 0) {
            strError = u"类别[" + strName + u"]已经存在,请确认!";
            return 1;
        }
        // Level is stored and not worked out on reading: one more than the parent's, or 0 if
        // iParentID has no row. Under a parent of level 1 the new node gets 2, and WalkTypeTree
        // indents it by four spaces.
        int iLevel = 0;
        CppSQLite3Query query =
            db.execQuery(u"select Level from AdvancedBaseData where ID=?", iParentID);
        if (!query.eof()) {
            iLevel = query.getIntField(0, 0) + 1;
        }
        query.finalize();
        CString strSearchCode;
        m_sysBLL.GetFirstPY(strName, strSearchCode);
        const CString strNow = m_sysBLL.GetTimeNowLong();
        db.execDML(
            u"insert into AdvancedBaseData (BaseName, SearchCode, BaseType, UserID, UserName, "
            u"CreateDate, LastUpdateDate, Remark, ParentID, Level) "
            u"values (?, ?, ?, '0', '', ?, ?, '', ?, ?)",
            strName, strSearchCode, iBaseType, strNow, strNow, iParentID, iLevel);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// A node with children is refused, since deleting it would leave them with a ParentID that has no
// row. The count covers the children of all nodes with this name and type, the same set the delete
// removes. Both a refusal and a database error return -1, where the BaseData methods return 1.
int CBaseBLL::DeleteAdBaseData(CppSQLite3DB& db, CString strName, int iBaseType,
                               CString& strError) {
    try {
        CppSQLite3Statement children = db.compileStatement(
            u"select count(*) from AdvancedBaseData where ParentID in (select ID from "
            u"AdvancedBaseData where BaseName=? and BaseType=?)");
        children.bind(1, strName);
        children.bind(2, iBaseType);
        if (ScalarInt(children) > 0) {
            strError = u"该类别存在子类别，不容许删除，请确认！";
            return -1;
        }
        db.execDML(u"delete from AdvancedBaseData where BaseName=? and BaseType=?", strName,
                   iBaseType);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return -1;
    }
}

// Returns 0 when done, -1 on a database error, -2 when another node of the type has the name and
// -3 when the parent is not allowed. All checks come before the transaction, so a refused change
// has written nothing.
int CBaseBLL::UpdateADBaseData(CppSQLite3DB& db, int iBaseType, int iID, int iParentID,
                               CString strNewName, CString& strError) {
    try {
        // A node never moves under itself or under one of its descendants.
        const CString strBelow = GetBaseChildIDsByID(db, IntText(iID), iBaseType, strError);
        CStringArray parts;
        m_sysBLL.splitString(strBelow, ',', parts);
        // strBelow holds the IDs of all descendants. If node 3 has the child 4, moving 3 under 4
        // finds 4 in the list and returns -3; otherwise the two would point at each other and drop
        // out of the tree.
        for (int i = 0; i < parts.GetSize(); ++i) {
            if (_ttoi(parts[i]) == iParentID) {
                return -3;
            }
        }
        // Needs its own test, because GetBaseChildIDsByID leaves the given node out of its list.
        if (iParentID == iID) {
            return -3;
        }
        // Nor under a parent that is no node; a node that stays where it is may keep a
        // missing parent (the root has none).
        CppSQLite3Query currentQuery =
            db.execQuery(u"select ParentID from AdvancedBaseData where ID=?", iID);
        // A node without a row also counts as moving, so its parent gets checked too. eof is
        // tested first, as ParentID can be read only from an existing row.
        const bool moves = currentQuery.eof() || currentQuery.getIntField(0, 0) != iParentID;
        currentQuery.finalize();
        if (moves) {
            // The parent has to belong to the same BaseType; an ID that exists under another type
            // is refused like a missing one.
            CppSQLite3Statement parent = db.compileStatement(
                u"select count(*) from AdvancedBaseData where ID=? and BaseType=?");
            parent.bind(1, iParentID);
            parent.bind(2, iBaseType);
            if (ScalarInt(parent) == 0) {
                return -3;
            }
        }
        CppSQLite3Statement taken = db.compileStatement(
            u"select count(*) from AdvancedBaseData where BaseType=? and BaseName=? and ID<>?");
        taken.bind(1, iBaseType);
        taken.bind(2, strNewName);
        taken.bind(3, iID);
        if (ScalarInt(taken) > 0) {
            return -2;
        }

        CString strSearchCode;
        m_sysBLL.GetFirstPY(strNewName, strSearchCode);
        // The node and the type names copied into other tables change together. iParentID is bound
        // twice, once as the new ParentID and once to look up the parent's Level. Moving under a
        // parent of level 1 sets Level to 2; if the parent has no row, the subquery is null and
        // ifnull keeps the present Level.
        CSQLiteTransaction transaction(db);
        // Descendants keep their own Level.
        db.execDML(u"update AdvancedBaseData set BaseName=?, SearchCode=?, ParentID=?, "
                   u"Level=ifnull((select p.Level+1 from AdvancedBaseData p where p.ID=?), Level) "
                   u"where ID=?",
                   strNewName, strSearchCode, iParentID, iParentID, iID);
        // Catalogue products keep the catalogue's name.
        const char16_t* const cascades[] = {
            u"update Products set TypeName=? where TypeID=? and IsLocal=1",
            u"update SaleBillItems set TypeName=? where TypeID=?",
            u"update PurBillItems set TypeName=? where TypeID=?",
            u"update Stocks set TypeName=? where TypeID=?",
            u"update CompPrice set TypeName=? where TypeID=?",
        };
        // All the statements share one binding order, the new name first and the type's ID second.
        // One added to the list has to keep it.
        for (const char16_t* sql : cascades) {
            CppSQLite3Statement statement = db.compileStatement(sql);
            statement.bind(1, strNewName);
            statement.bind(2, iID);
            statement.execDML();
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return -1;
    }
}

// If the name occurs more than once, the lowest ID is taken. There is no try block, so database
// errors reach the caller as exceptions.
int CBaseBLL::GetADBaseDataID(CppSQLite3DB& db, CString strName, int iBaseType,
                              CString& /*strError*/) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select ID from AdvancedBaseData where BaseName=? and BaseType=? order by ID limit 1");
    statement.bind(1, strName);
    statement.bind(2, iBaseType);
    return ScalarInt(statement);
}

// Collects the matching IDs in rising order as a comma list such as "2,5,9", the form
// GetBaseChildIDsByID accepts. No match gives an empty text. The search text has to be the end of
// the name, as in GetAdBaseDataByType.
CString CBaseBLL::GetTypeIDsByName(CppSQLite3DB& db, CString strText, int iBaseType,
                                   CString& /*strError*/) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select ID from AdvancedBaseData where BaseName like ? and BaseType=? order by ID");
    statement.bind(1, u"%" + strText);
    statement.bind(2, iBaseType);
    CString strIDs;
    for (CppSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow()) {
        if (!strIDs.IsEmpty()) {
            strIDs += u",";
        }
        strIDs += IntText(query.getIntField(0, 0));
    }
    return strIDs;
}

// The default type is row 2, recognised by its Remark and not by its name. UpdateADBaseData does
// not write Remark, so after a rename this method returns the new name.
CString CBaseBLL::GetDefaultTypeName(CppSQLite3DB& db) {
    try {
        CppSQLite3Query query =
            db.execQuery(u"select BaseName, Remark from AdvancedBaseData where ID=2");
        if (!query.eof() && CString(query.getStringField(1)) == kDefaultTypeRemark) {
            return CString(query.getStringField(0));
        }
    } catch (const CppSQLite3Exception&) {
        // The pages always need a name to show: an unreadable tree gives the built-in one.
        return kDefaultTypeName;
    }
    return kDefaultTypeName;
}

// Looks at direct children only, and of several nodes with the name it takes the one with the
// lowest ID, whatever its BaseType. For an unknown name the inner select is null; a comparison
// with null is not true in SQL, so the answer is false.
bool CBaseBLL::IsExistSubType(CppSQLite3DB& db, CString strName) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select exists(select 1 from AdvancedBaseData where ParentID=(select ID from "
        u"AdvancedBaseData where BaseName=? order by ID limit 1))");
    statement.bind(1, strName);
    return ScalarInt(statement) != 0;
}

// ---- Industry catalogue and the chosen catalogue types ----

CppSQLite3Query CBaseBLL::GetSystemProdType(CppSQLite3DB& db, int iParentID) {
    // Gives one level of the catalogue; a deeper level needs another call with the ID of a row
    // returned here.
    return db.execQuery(u"select * from SystemProdType where ParentID=? order by ID", iParentID);
}

int CBaseBLL::GetSystemProdTypeID(CppSQLite3DB& db, CString strTypeName) {
    CppSQLite3Statement statement =
        db.compileStatement(u"select ID from SystemProdType where TypeName=? order by ID limit 1");
    statement.bind(1, strTypeName);
    return ScalarInt(statement);
}

// Returns at most one row, the oldest with this name. IsImport is not looked at here, so a row can
// come back for a type that IsExistUserSelType reports as false.
CppSQLite3Query CBaseBLL::GetUserSelProdType(CppSQLite3DB& db, CString strTypeName) {
    return db.execQuery(u"select * from UserSelProdType where TypeName=? order by ID limit 1",
                        strTypeName);
}

bool CBaseBLL::IsExistUserSelType(CppSQLite3DB& db, CString strTypeName) {
    CppSQLite3Statement statement = db.compileStatement(
        u"select exists(select 1 from UserSelProdType where TypeName=? and IsImport=1)");
    statement.bind(1, strTypeName);
    return ScalarInt(statement) != 0;
}

// Passes on the result of execDML, the number of deleted rows, and not the 0 or 1 status of the
// other delete methods. 0 therefore means that nothing had this name.
int CBaseBLL::DeleteUserSelProdType(CppSQLite3DB& db, CString strTypeName) {
    return db.execDML(u"delete from UserSelProdType where TypeName=?", strTypeName);
}

// ---- Income and expense items ----

CppSQLite3Query CBaseBLL::GetProject(CppSQLite3DB& db, CString strAccountType, int iIncludeDisabled,
                                     CString& strError) {
    try {
        // The account type is matched anywhere in the column, so an empty text selects all kinds.
        // Items of ProjectType 4 and items without an account type are left out whatever the
        // caller asks for.
        CString sql = u"select * from Project where AccountType like ? and ProjectType<>4 and "
                      u"AccountType<>''";
        if (iIncludeDisabled == 0) {
            sql += u" and IsDisable=0";
        }
        return db.execQuery(sql, u"%" + strAccountType + u"%");
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// An empty key, an empty account type or a project type of 0 or less each switches its filter off.
// Unlike in GetProject, a given account type has to match exactly.
CppSQLite3Query CBaseBLL::GetProjectByKey(CppSQLite3DB& db, CString strKey, CString strAccountType,
                                          int iProjectType, int iIncludeDisabled,
                                          CString& strError) {
    CSysBLL::GetSafeString(strKey);
    CSysBLL::GetSafeString(strAccountType);
    try {
        // Numbered parameters keep their place when a condition is left out. With no account type
        // and project type 3, ?2 is missing from the text and the 3 still goes to ?3; with plain
        // question marks it would slip to position 2.
        CString sql = u"select * from Project where (ProjectName like ?1 or SearchCode like ?1) "
                      u"and ProjectType<>4 and AccountType<>''";
        if (!strAccountType.IsEmpty()) {
            sql += u" and AccountType=?2";
        }
        if (iIncludeDisabled == 0) {
            sql += u" and IsDisable=0";
        }
        if (iProjectType > 0) {
            sql += u" and ProjectType=?3";
        }
        sql += u" order by IsSystem desc, ProjectName";
        CppSQLite3Statement statement = db.compileStatement(sql);
        statement.bind(1, u"%" + strKey + u"%");
        // This test and the one for iProjectType below repeat the tests used while building the
        // text. They have to stay alike, since a value may be bound only if its parameter is in
        // the statement.
        if (!strAccountType.IsEmpty()) {
            statement.bind(2, strAccountType);
        }
        if (iProjectType > 0) {
            statement.bind(3, iProjectType);
        }
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Returns the full item list whether or not an item was added, so the result is told by iOutcome:
// 1 for a name that is taken, 2 if a disabled item of the same account type holds it. iOutcome is
// written only when the name is taken, so the caller has to set its starting value.
CppSQLite3Query CBaseBLL::InsertProject(CppSQLite3DB& db, CString strName, CString strAccountType,
                                        int& iOutcome, CString& strError) {
    try {
        if (CountProjectNamed(db, 0, strName) > 0) {
            strError = kProjectNameTaken;
            iOutcome = 1;
            // Outcome 1 and its message are set first and replaced only if a disabled item matches
            // in both name and account type. A disabled item of another kind leaves the outcome at
            // 1.
            CppSQLite3Statement disabled = db.compileStatement(
                u"select count(*) from Project where ProjectName=? and IsDisable=1 and "
                u"AccountType=?");
            disabled.bind(1, strName);
            disabled.bind(2, strAccountType);
            if (ScalarInt(disabled) > 0) {
                strError = kProjectDisabled;
                iOutcome = 2;
            }
        } else {
            CString strSearchCode;
            m_sysBLL.GetFirstPY(strName, strSearchCode);
            const CString strNow = m_sysBLL.GetTimeNowLong();
            // New items get ProjectType 3 and start enabled, so GetProject lists them as long as
            // their account type is not empty.
            db.execDML(u"insert into Project (ProjectName, ProjectType, AccountType, SearchCode, "
                       u"IsDisable, IsDelete, IsSystem, SyncState, UserID, UserName, CreateDate, "
                       u"LastUpdateDate) values (?, 3, ?, ?, 0, 0, 0, 0, 0, '', ?, ?)",
                       strName, strAccountType, strSearchCode, strNow, strNow);
        }
        // Unlike GetProject this list has no filter: it also holds disabled items and those of
        // ProjectType 4.
        return db.execQuery(u"select * from [Project] order by projectID asc");
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

int CBaseBLL::UpdateProject(CppSQLite3DB& db, int iProjectID, CString strName,
                            CString strAccountType, CString& strError) {
    try {
        if (CountProjectNamed(db, iProjectID, strName) > 0) {
            strError = kProjectNameTaken;
            return 1;
        }
        // The journal, its monthly totals and the account balances were booked under the
        // item's kind: while the journal uses the item, the kind stays.
        if (IsProjectUsed(db, iProjectID)) {
            // Reads both kinds in one row: the item's own and that of its first journal entry by
            // FID. ?1 stands in both subqueries and is bound once. The requested kind has to equal
            // both; with "A" in both places, "A" passes and "B" is refused, while the name may
            // still change.
            CppSQLite3Query query = db.execQuery(
                u"select (select AccountType from Project where ProjectID=?1), (select "
                u"AccountType from Account where ProjectID=?1 order by FID limit 1)",
                iProjectID);
            const CString strItemKind(query.getStringField(0));
            const CString strJournalKind(query.getStringField(1));
            query.finalize();
            if (strAccountType != strItemKind || strAccountType != strJournalKind) {
                strError = kProjectKindInUse;
                return 1;
            }
        }
        CString strSearchCode;
        m_sysBLL.GetFirstPY(strName, strSearchCode);
        // Journal rows carry copies of the item's name and kind, so the item and its rows are
        // updated in one transaction. The update also sets IsDisable to 0, which means that saving
        // a disabled item enables it again.
        CSQLiteTransaction transaction(db);
        db.execDML(u"update Project set ProjectName=?, SearchCode=?, AccountType=?, IsDisable=0 "
                   u"where ProjectID=?",
                   strName, strSearchCode, strAccountType, iProjectID);
        db.execDML(u"update Account set ProjectName=?, AccountType=? where ProjectID=?", strName,
                   strAccountType, iProjectID);
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// An item with journal rows is kept, as they refer to it by ProjectID. An ID without a row deletes
// nothing and returns 0.
int CBaseBLL::DeleteProject(CppSQLite3DB& db, int iProjectID, CString& strError) {
    try {
        if (IsProjectUsed(db, iProjectID)) {
            strError = kProjectInUse;
            return 1;
        }
        db.execDML(u"delete from Project where ProjectID=?", iProjectID);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// Sets the flag either way and returns 0 even if no item has the ID. Journal rows are not touched,
// so this also works for items that DeleteProject refuses.
int CBaseBLL::DisableProject(CppSQLite3DB& db, int iProjectID, bool bDisable, CString& strError) {
    try {
        db.execDML(u"update Project set IsDisable=? where ProjectID=?", bDisable ? 1 : 0,
                   iProjectID);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

int CBaseBLL::DisableProject(CppSQLite3DB& db, CString strName, bool bDisable, CString& strError) {
    try {
        db.execDML(u"update Project set IsDisable=? where ProjectName=? and IsDisable=1",
                   bDisable ? 1 : 0, strName);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// The public form of IsProjectUsed, which catches the exception. False may therefore also stand
// for a failed query.
bool CBaseBLL::IsUsed(CppSQLite3DB& db, int iProjectID, CString& strError) {
    try {
        return IsProjectUsed(db, iProjectID);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return false;
    }
}

// Checks item names in Project, whereas the other IsExist looks at BaseData. The two overloads
// differ only in the order of the integer and the text, so swapping those arguments in a call
// changes the table that is searched.
bool CBaseBLL::IsExist(CppSQLite3DB& db, int iExceptID, CString strName, CString& strError) {
    try {
        return CountProjectNamed(db, iExceptID, strName) > 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return false;
    }
}
