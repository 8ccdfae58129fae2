#pragma once

#include "CString.h"
#include "CppSQLite3.h"
#include "SysBLL.h"

// Base-data service: units and the flat base list (BaseData), the product-type tree
// (AdvancedBaseData), read access to the industry catalogue and the chosen catalogue types,
// and the income and expense items (Project). Built on the caller's stack; every member
// takes the caller's open connection to the account set. Values enter the statements as
// bound parameters.
//
class CBaseBLL {
public:
    CBaseBLL() = default;
    virtual ~CBaseBLL() = default;

    // ---- Units and the flat base list (BaseData) ----
    // Members with an error text catch database errors: the text takes SQLite's message,
    // which is also logged, and the member returns its failure value.

    // Rows of the type whose BaseName or SearchCode ends with the text (cleaned); every row
    // of the type for an empty text. An empty query on a database error.
    CppSQLite3Query GetBaseDataByType(CppSQLite3DB& db, CString strText, int iBaseType,
                                      CString& strError);
    // Every row of the type. Throws on a database error.
    CppSQLite3Query GetAllBaseData(CppSQLite3DB& db, int iBaseType);
    // The base-unit rows, then the second-unit rows, of the products whose ProductName or
    // SearchCode equals the text (cleaned).
    CppSQLite3Query GetBaseDataByProd(CppSQLite3DB& db, CString strProduct, CString& strError);
    // 0 added, or nothing to add for an empty name; 1 when the name exists in the type
    // (strError "<name>存在") or on a database error.
    int InsertBaseData(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    // Renames the row of the old name: 0 done, 2 another row of the type has the new name,
    // 1 on a database error. A unit (type 2) rename follows into the unit columns that
    // hold the old name (UnitName, ShowUnitName, SecUnitName of products, bill lines, the
    // stock ledger, warehouse stock and customer prices), never into type names; a type-1
    // rename follows into the TypeName copies.
    // All or nothing (a savepoint inside the caller's transaction).
    int UpdateBaseData(CppSQLite3DB& db, int iBaseType, CString strOldName, CString strNewName,
                       CString& strError);
    // 0 deleted; 1 on a database error, or refused for a unit that a product, bill line,
    // stock-ledger row or customer price still uses (strError "单位已使用，无法删除!").
    int DeleteBaseDataByName(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    int DeleteBaseData(CppSQLite3DB& db, int iID, CString& strError);
    // Exact name within the type, in BaseData and in the type tree respectively.
    bool IsExist(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    bool IsTypeExist(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    // ID of the BaseData row with exactly this name in the type (the lowest when several);
    // 0 when none. Throws on a database error. Units are always found this way, never by a
    // partial match.
    int GetBaseDataID(CppSQLite3DB& db, CString strName, int iBaseType);

    // ---- The product-type tree (AdvancedBaseData) ----

    // Nodes of the type whose BaseName ends with the text, newest first.
    CppSQLite3Query GetAdBaseDataByType(CppSQLite3DB& db, CString strText, int iBaseType,
                                        CString& strError);
    // Descendants of the listed nodes (comma list of IDs), depth first: each node before
    // its children, siblings newest first; the listed nodes themselves are left out.
    // strNames receives the display names (two blanks per Level before BaseName) in the
    // same order, comma-separated, after what it held. Throws on a database error.
    CString GetBaseChildIDsByID(CppSQLite3DB& db, CString strIDs, int iBaseType, CString& strNames);
    // Children (any type) of the newest node with exactly that name; the nodes of ParentID
    // 0 when no node has it. Newest first.
    CppSQLite3Query GetADBaseChildDataByName(CppSQLite3DB& db, CString strName, int iBaseType,
                                             CString& strError);
    // 0 added; 1 when the name exists in the type (strError "类别[<name>]已经存在,请确认!")
    // or on a database error. Level is the parent's plus 1, 0 without a parent.
    int InsertADBaseData(CppSQLite3DB& db, CString strName, int iBaseType, int iParentID,
                         CString& strError);
    // 0 deleted; -1 when a node of that name has children (strError
    // "该类别存在子类别，不容许删除，请确认！") or on a database error.
    int DeleteAdBaseData(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    // Renames and moves a node and copies the new name into the local products, bill lines,
    // stock-ledger rows and customer prices of the type: 0 done, -2 another node has the
    // name, -3 the new parent is the node itself, one of its descendants or no node (a node
    // keeping its parent may keep a missing one, as the root does), -1 on a database error.
    // strError receives the descendants' display names first. All or nothing (a savepoint
    // inside the caller's transaction).
    int UpdateADBaseData(CppSQLite3DB& db, int iBaseType, int iID, int iParentID,
                         CString strNewName, CString& strError);
    // ID of a node with exactly that name; 0 when none. Throws on a database error.
    int GetADBaseDataID(CppSQLite3DB& db, CString strName, int iBaseType, CString& strError);
    // IDs of the nodes whose name ends with the text, comma-separated. Throws.
    CString GetTypeIDsByName(CppSQLite3DB& db, CString strText, int iBaseType, CString& strError);
    // BaseName of node 2 while it is the default category, else "其他类别".
    CString GetDefaultTypeName(CppSQLite3DB& db);
    // Whether the first node of that name has children. Throws.
    bool IsExistSubType(CppSQLite3DB& db, CString strName);

    // ---- Industry catalogue and the chosen catalogue types (all throw) ----

    CppSQLite3Query GetSystemProdType(CppSQLite3DB& db, int iParentID);
    int GetSystemProdTypeID(CppSQLite3DB& db, CString strTypeName);
    CppSQLite3Query GetUserSelProdType(CppSQLite3DB& db, CString strTypeName);
    bool IsExistUserSelType(CppSQLite3DB& db, CString strTypeName);
    int DeleteUserSelProdType(CppSQLite3DB& db, CString strTypeName);

    // ---- Income and expense items (Project) ----
    // Every member catches database errors: the text takes SQLite's message, which is also
    // logged. Transfer items (ProjectType 4) and contact groups (empty AccountType) are
    // never listed.

    // Items whose AccountType contains the text (both kinds for an empty text); enabled
    // ones only unless iIncludeDisabled.
    CppSQLite3Query GetProject(CppSQLite3DB& db, CString strAccountType, int iIncludeDisabled,
                               CString& strError);
    // Items whose name or search code contains the keyword; AccountType equal when given,
    // ProjectType equal when the filter is above 0. System items first, then by name.
    CppSQLite3Query GetProjectByKey(CppSQLite3DB& db, CString strKey, CString strAccountType,
                                    int iProjectType, int iIncludeDisabled, CString& strError);
    // Adds an ordinary item unless any Project row has the name: then iOutcome is 1
    // ("请输入不重复的项目名称！"), or 2 when it is a disabled item of that kind
    // ("名称在收支项目中已经存在，但已经停用，是否立即启用？"). Returns every Project row.
    CppSQLite3Query InsertProject(CppSQLite3DB& db, CString strName, CString strAccountType,
                                  int& iOutcome, CString& strError);
    // Renames the item, sets its kind and enables it, and copies name and kind into its
    // journal rows: 0 done; 1 when another row has the name, when the kind would change on
    // an item the journal uses (strError "收支项目已使用，不能更改收支类型!") or on a
    // database error. All or nothing (a savepoint inside the caller's transaction).
    int UpdateProject(CppSQLite3DB& db, int iProjectID, CString strName, CString strAccountType,
                      CString& strError);
    // 0 deleted; 1 on a database error or refused for an item the journal uses (strError
    // "收支项目已使用，无法删除!").
    int DeleteProject(CppSQLite3DB& db, int iProjectID, CString& strError);
    int DisableProject(CppSQLite3DB& db, int iProjectID, bool bDisable, CString& strError);
    // Sets IsDisable on the rows of that name that are disabled now (so it re-enables).
    int DisableProject(CppSQLite3DB& db, CString strName, bool bDisable, CString& strError);
    // Whether any journal row names the item.
    bool IsUsed(CppSQLite3DB& db, int iProjectID, CString& strError);
    // Whether a row other than iExceptID (0: none) has exactly the name, of any kind.
    bool IsExist(CppSQLite3DB& db, int iExceptID, CString strName, CString& strError);

private:
    CSysBLL m_sysBLL;
};
