#pragma once

// The migration scripts of the tool: the "*.sql" files of the folder "scripts" in the
// program folder, sorted by version; every script newer than the account set runs on the
// caller's connection, inside the caller's transaction, and the version reached is stored
// last. No widgets: progress goes to a callback.

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"

#include <functional>

namespace lumaro_update {

class CMigrationRunner {
public:
    // Called with 0..100 after each script that ran and once with 100 at the end.
    using Progress = std::function<void(int position)>;

    // programFolder ends with its separator; the connection is the caller's.
    CMigrationRunner(CppSQLite3DB& db, const CString& programFolder);

    // True when every script newer than dataVersion ran and the version was stored.
    // False with the reason: a failing statement (other than a change already made), a
    // damaged line, an unreadable script or folder, no readable main-program version, or
    // a version that could not be stored. The caller then rolls its transaction back.
    // Never throws.
    bool RunMigrationScripts(const CString& dataVersion, const Progress& progress, CString& error);

    // The script folder with its trailing separator: "scripts" of the program folder, or
    // of the installation when the program folder has none.
    CString ScriptFolder() const;
    // The version a migrated account set is left at: the tool's built-in version (or the
    // main program's, were it older), below the main program's own update scripts.
    static CString MigratedVersion(const CString& mainVersion);
    // The names of the regular "*.sql" files of the folder, in the folder's order; false
    // when the folder exists and cannot be read. A missing folder holds no script.
    bool FindScripts(CStringArray& found, CString& error) const;

private:
    CppSQLite3DB& m_db; // Not owned.
    CString m_strFolder;
};

} // namespace lumaro_update
