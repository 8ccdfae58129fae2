#pragma once

// Opening of the account set: both database files of the program folder, the schema pass
// that creates every missing table with its indexes and seed rows, the rebuild of the
// industry catalogue and the update scripts that bring an older account set up to the
// program's version. No widgets: the main window owns the connections and calls this.

#include "CString.h"
#include "CStringArray.h"
#include "CommonTool.h"
#include "CppSQLite3.h"
#include "SysBLL.h"

class CAccountSetDB {
public:
    // appDir is the program folder with its trailing separator; both connections are
    // the caller's and stay open after OpenDataBase.
    CAccountSetDB(CppSQLite3DB& db, CppSQLite3DB& dbWeb, const CString& appDir);
    // Works in the program folder (GetProgramFolder).
    CAccountSetDB(CppSQLite3DB& db, CppSQLite3DB& dbWeb);

    // The shop name that the print sample rows carry; empty at start-up.
    void SetShopName(const CString& shopName) { m_strShopName = shopName; }

    // Opens data.lmr and web.info, runs the schema pass, rebuilds the catalogue and runs
    // the newer update scripts. Stops at the first step that fails: false, with the
    // reason in strError (already logged). The caller must not go on with the account set.
    bool OpenDataBase(CString& strError);

    // The schema pass over both open connections. Each missing table is created with its
    // indexes and seed rows as a whole or not at all; a table that fails is left out,
    // the others are still created. False when any table failed or a transaction could
    // not begin or commit.
    bool CreateTable(CString& strError);

    // Drops and rebuilds SystemProdType in one transaction: on a failure the previous
    // catalogue stays and false is returned.
    bool CreatProdTypeTable(CString& strError);

    // Compares two dotted versions part by part as numbers (four parts; a fifth is
    // ignored): 1 first higher, 0 equal, -1 first lower, -99 when a text has fewer than
    // three characters.
    static int CompareVersion(CString strFirst, CString strSecond);
    // As CompareVersion over five parts without the length check; -1 when the first is
    // lower, else 1 (equal versions give 1).
    static int CompareScriptVersion(CString strFirst, CString strSecond);
    // "2.1.0.3.sql" becomes "2.1.0.3.0.sql"; other names stay as they are.
    static CString NormalizeScriptName(CString strName);
    // Insertion sort of script names into ascending version order; equal versions keep
    // the order in which they were found.
    static void SortScriptNames(CStringArray& arrFound, CStringArray& arrSorted);
    static void InsertScriptName(CStringArray& arrSorted, CString& strName);

    // Runs the statements of one update script on the account set. Errors meaning the
    // change is already there (a duplicate column, an existing table or index) are
    // logged and passed over; any other failure stops the script: false with the reason.
    // Opens no transaction: RunUpdateScripts holds one around every script.
    bool ExecSrciptFile(CString strPath, CString& strError);

    // Runs, in version order and inside one transaction, every script of UpdateScripts
    // newer than strStoredVersion and not newer than the program, then stores the
    // program's version. A failing script rolls back the whole run, so the stored
    // version stays where it was; false with the reason.
    bool RunUpdateScripts(CString strStoredVersion, CString& strError);

    // The folder of the update scripts, with its trailing separator.
    CString GetScriptFolder() const;

private:
    CppSQLite3DB& m_db;    // data.lmr; not owned.
    CppSQLite3DB& m_dbWeb; // web.info; not owned.
    CString m_strAppDir;
    CString m_strShopName;
    CSysBLL m_sysBLL;
    CCommonTool m_commonTool;
};
