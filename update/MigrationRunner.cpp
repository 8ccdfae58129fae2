#include "MigrationRunner.h"

#include "AccountSetDB.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "SysBLL.h"
#include "UpdateVersion.h"

#include <filesystem>

namespace lumaro_update {

namespace {

bool EndsWithSql(const CString& name) {
    return name.GetLength() >= 4 && name.Right(4).CompareNoCase(u".sql") == 0;
}

} // namespace

CMigrationRunner::CMigrationRunner(CppSQLite3DB& db, const CString& programFolder)
    : m_db(db), m_strFolder(programFolder) {}

CString CMigrationRunner::ScriptFolder() const {
    return ResolveProgramPath(m_strFolder + u"scripts\\");
}

bool CMigrationRunner::FindScripts(CStringArray& found, CString& error) const {
    const CString folder = ScriptFolder();
    std::error_code code;
    std::filesystem::directory_iterator entry(std::filesystem::path(folder.ToUtf8()), code);
    for (; !code && entry != std::filesystem::directory_iterator(); entry.increment(code)) {
        const CString name = CString::FromUtf8(entry->path().filename().string());
        std::error_code typeCode;
        // A folder named "x.sql" is no script.
        if (EndsWithSql(name) && entry->is_regular_file(typeCode)) {
            found.Add(name);
        }
    }
    if (code && code != std::errc::no_such_file_or_directory) {
        error.Format(u"CAWMainDlg::RunMigrationScripts FolderError %s", folder);
        WriteLogLine(error);
        return false;
    }
    return true;
}

bool CMigrationRunner::RunMigrationScripts(const CString& dataVersion, const Progress& progress,
                                           CString& error) {
    error.Empty();
    try {
        CStringArray found;
        if (!FindScripts(found, error)) {
            return false;
        }
        CStringArray sorted;
        CAccountSetDB::SortScriptNames(found, sorted);

        // The runner of the account set works on our connection; the usage store is not
        // touched by a script.
        CppSQLite3DB unusedWeb;
        CAccountSetDB accountSet(m_db, unusedWeb, m_strFolder);
        const CString folder = ScriptFolder();
        int step = 0;
        int position = 0;
        const int count = sorted.GetSize();
        for (int i = 0; i < count; ++i) {
            const CString& name = sorted[i];
            const CString version = name.Left(name.GetLength() - 4);
            if (CompareVersion(version, dataVersion) <= 0) {
                continue;
            }
            if (!accountSet.ExecSrciptFile(folder + name, error)) {
                return false;
            }
            // The first script that runs fixes the step for all later ones.
            if (step == 0) {
                step = 100 / (count - i);
            }
            position += step;
            if (progress && position >= 0 && position <= 100) {
                progress(position);
            }
        }
        if (progress) {
            progress(100);
        }

        const CString programVersion = CCommonTool::GetMainProgramVersion();
        if (programVersion.IsEmpty()) {
            error.Format(u"主程序%s没有版本信息", CCommonTool::GetMainProgramFile());
            WriteLogLine(error);
            return false;
        }
        CSysBLL sysBLL;
        if (sysBLL.SaveNewAppVersion(m_db, programVersion) < 1) {
            error = u"SystemInfo没有可写入版本的记录";
            WriteLogLine(error);
            return false;
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogLine(CString(u"CAWMainDlg::RunMigrationScripts Err:") + error);
        return false;
    } catch (const std::exception& e) {
        error = CString::FromUtf8(e.what());
        WriteLogLine(CString(u"CAWMainDlg::RunMigrationScripts Err:") + error);
        return false;
    }
    return true;
}

} // namespace lumaro_update
