#include "MigrationRunner.h"

#include "AccountSetDB.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "MigrationTexts.h"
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
    const CString folder = ResolveProgramPath(m_strFolder + u"scripts\\");
    if (PathIsDirectory(folder)) {
        return folder;
    }
    // A data folder of its own may lack the resource folders: the installation ships them.
    const CString shipped = ResolveProgramPath(GetInstallFolder() + u"scripts/");
    return PathIsDirectory(shipped) ? shipped : folder;
}

CString CMigrationRunner::MigratedVersion(const CString& mainVersion) {
    return CompareVersion(mainVersion, g_strBuiltinVersion) < 0 ? mainVersion : g_strBuiltinVersion;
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
            CString detail;
            if (!accountSet.ExecSrciptFile(folder + name, detail)) {
                WriteLogLine(detail);
                error.Format(u"迁移脚本%s执行失败", name);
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

        // The tool lies beside the main program, in the installation.
        const CString programVersion = CCommonTool::GetMainProgramVersion();
        if (programVersion.IsEmpty()) {
            error.Format(u"主程序%s没有版本信息",
                         CCommonTool::GetMainProgramFile());
            WriteLogLine(error);
            return false;
        }
        // The version the scripts brought the data to, not the main program's: the main
        // program runs its own later update scripts at its next start.
        CSysBLL sysBLL;
        if (sysBLL.SaveNewAppVersion(m_db, MigratedVersion(programVersion)) < 1) {
            error = u"SystemInfo没有可写入版本的记录";
            WriteLogLine(error);
            return false;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"CAWMainDlg::RunMigrationScripts Err:") + e.databaseMessage());
        error = DatabaseErrorText(e);
        return false;
    } catch (const std::exception& e) {
        WriteLogLine(CString(u"CAWMainDlg::RunMigrationScripts Err:") +
                     CString::FromUtf8(e.what()));
        error = u"升级数据库异常!";
        return false;
    }
    return true;
}

} // namespace lumaro_update
