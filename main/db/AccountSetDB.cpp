/*
 * Brings an account set to the state this program needs when it is opened: both databases opened,
 * missing tables made and seeded, the product-type catalogue rebuilt, and update scripts run when
 * the stored version is behind the program's. The order matters, since the scripts run on a
 * database that already has its tables. The passes write in transactions whose guard rolls back
 * unless commit is reached, and they report the reason in strError with a copy in the log. The
 * free functions at the top parse versions, render statements for the log and read script files.
 */
#include "AccountSetDB.h"

#include "BackupTemporaries.h"
#include "DebtTotals.h"
#include "LogLine.h"
#include "ProdTypeCatalogue.h"
#include "ProgramFolder.h"
#include "SQLiteTransaction.h"
#include "SchemaTables.h"
#include "StockNames.h"
#include "StockSortBreaks.h"
#include "Util.h"
#include "WebSettings.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Value of one version part: its leading decimal digits, after blanks and a sign; 0 when
// there are none. Large values saturate instead of overflowing.
long long VersionPartValue(const CString& part) {
    // Reading stops at the first character that is no digit, so -12b gives -12 and an empty part
    // gives 0.
    const std::u16string& text = part.str();
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        const int digit = text[pos] - u'0';
        // Tests before multiplying, so nothing overflows: value * 10 + digit fits exactly when
        // value is at most (LLONG_MAX - digit) / 10. With a maximum of 127 and the digit 8 that
        // bound is 11, so 11 becomes 118 and 12 saturates. A saturated value stays at the maximum
        // with further digits, and its negative still fits.
        value = value > (LLONG_MAX - digit) / 10 ? LLONG_MAX : value * 10 + digit;
    }
    return negative ? -value : value;
}

// The first count parts of a dotted version, each text split at its own dots; missing
// parts are 0.
std::vector<long long> ParseVersion(const CString& version, std::size_t count) {
    // Parts beyond count are ignored and missing ones stay 0: 3.2 read with a count of 4 gives 3,
    // 2, 0, 0, which makes it equal to 3.2.0.0.
    std::vector<long long> parts(count, 0);
    int start = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const int dot = version.Find(u'.', start);
        const CString piece = dot < 0 ? version.Mid(start) : version.Mid(start, dot - start);
        parts[index] = VersionPartValue(piece);
        if (dot < 0) {
            break;
        }
        start = dot + 1;
    }
    return parts;
}

// The first part that differs decides, by number and not by text, so 3.10 comes after 3.9.
int ComparePartByPart(const CString& first, const CString& second, std::size_t count) {
    const std::vector<long long> a = ParseVersion(first, count);
    const std::vector<long long> b = ParseVersion(second, count);
    for (std::size_t index = 0; index < count; ++index) {
        if (a[index] != b[index]) {
            return a[index] < b[index] ? -1 : 1;
        }
    }
    return 0;
}

bool EndsWithNoCase(const CString& text, const char16_t* suffix) {
    const CString tail(suffix);
    return text.GetLength() >= tail.GetLength() &&
           text.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

// SQLite's messages for a change that an earlier run already made.
bool MeansAlreadyDone(const CString& message) {
    // SQLite gives these errors its general code, so the wording has to tell them apart, as in
    // "table Bill already exists". The message must begin with the expected words; others count as
    // real failures.
    const CString lower = CString(message).MakeLower();
    return lower.Find(u"duplicate column name") == 0 ||
           ((lower.Find(u"table ") == 0 || lower.Find(u"index ") == 0) &&
            EndsWithNoCase(lower, u" already exists"));
}

// The statement with its values written in, for the log.
CString StatementWithValues(const CString& sql, const std::vector<CString>& values) {
    // Each ? takes the next value, and values are not scanned again, so one that contains a ?
    // stays whole. VALUES (?, ?) with 5 and 'a' reads VALUES (5, 'a').
    CString result;
    std::size_t next = 0;
    for (int i = 0; i < sql.GetLength(); ++i) {
        const char16_t ch = sql.GetAt(i);
        if (ch == u'?' && next < values.size()) {
            result += values[next++];
        } else {
            result += ch;
        }
    }
    return result;
}

CString Quoted(const CString& text) {
    CString quoted(text);
    quoted.Replace(u"'", u"''");
    return u"'" + quoted + u"'";
}

// Binds one seed row to the insert and returns its values as SQL literals for the log.
std::vector<CString> BindSeedRow(CppSQLite3Statement& insert, const SeedRow& row,
                                 const SeedContext& context) {
    std::vector<CString> shown;
    for (std::size_t index = 0; index < row.size(); ++index) {
        const SeedValue& value = row[index];
        // SQLite numbers parameters from 1. A row must list its values in the order of the
        // insert's placeholders.
        const int param = static_cast<int>(index) + 1;
        if (value.kind == SeedValue::Kind::Integer) {
            insert.bind(param, value.number);
            CString number;
            number.Format(u"%d", value.number);
            shown.push_back(number);
        } else {
            const CString text = SeedValueText(value, context);
            insert.bind(param, text);
            shown.push_back(Quoted(text));
        }
    }
    return shown;
}

// Address of a web function of the function centre; its host is a web-service setting.
CString FunctionPageUrl(const char16_t* key, const char16_t* host, const char16_t* pathAndQuery) {
    return u"http://" + CWebSettings::GetString(key, host) + pathAndQuery;
}

// Reads a UTF-16 little-endian file: a leading FF FE or FE FF is skipped as a byte-order
// mark. False when the file cannot be read.
bool ReadUtf16File(const CString& path, std::u16string& text) {
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    std::size_t pos = 0;
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            pos = 2;
        }
    }
    text.clear();
    text.reserve((bytes.size() - pos) / 2);
    // Units are read low byte first: the bytes 2D 4E give U+4E2D. A single byte left at the end is
    // dropped because the loop needs a pair.
    for (; pos + 1 < bytes.size(); pos += 2) {
        const auto low = static_cast<unsigned char>(bytes[pos]);
        const auto high = static_cast<unsigned char>(bytes[pos + 1]);
        text.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return true;
}

// A script line must be Base64 of the standard alphabet, padded to whole groups; the
// line's closing carriage return is no part of it.
bool IsBase64Line(const std::u16string& line) {
    // The carriage return has to go before the length test: QUI= with a carriage return has five
    // characters, of which four count. Empty text passes, as 0 is a whole number of groups.
    std::size_t length = line.size();
    if (length > 0 && line[length - 1] == u'\r') {
        --length;
    }
    if (length % 4 != 0) {
        return false;
    }
    std::size_t padding = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t ch = line[i];
        if (ch == u'=') {
            ++padding;
            continue;
        }
        const bool inAlphabet = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                                (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'/';
        // Once a = has been seen, only more of them may follow, so QQ=A is refused.
        if (!inAlphabet || padding > 0) {
            return false;
        }
    }
    return padding <= 2;
}

} // namespace

// File and folder names are appended to appDir directly, so it must end with its separator.
CAccountSetDB::CAccountSetDB(CppSQLite3DB& db, CppSQLite3DB& dbWeb, const CString& appDir)
    : m_db(db), m_dbWeb(dbWeb), m_strAppDir(appDir) {}

CAccountSetDB::CAccountSetDB(CppSQLite3DB& db, CppSQLite3DB& dbWeb)
    : CAccountSetDB(db, dbWeb, GetProgramFolder()) {}

bool CAccountSetDB::OpenDataBase(CString& strError) {
    strError.Empty();
    const CString strDataPath = m_strAppDir + u"data.lmr";
    const CString strWebPath = m_strAppDir + u"web.info";
    // Copies that a crash or a kill cut short.
    backup_temporaries::RemoveLeftovers(m_strAppDir);
    try {
        // A file copied from read-only media must still be writable.
        m_commonTool.ClearReadOnly(strDataPath);
        m_db.open(strDataPath);
        // A bill's postings nest savepoints in its transaction; their journals stay in memory
        // instead of a temporary file written with every page they touch.
        m_db.execDML(u"PRAGMA temp_store = MEMORY;");
        m_dbWeb.open(strWebPath);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return false;
    }

    if (!CreateTable(strError) || !CreatProdTypeTable(strError)) {
        return false;
    }

    try {
        // Both versions get one more part: 3.2.1 becomes 3.2.1.0. An empty stored version becomes
        // .0, shorter than the three characters CompareVersion wants; it answers -99, and no
        // script runs.
        CString strAppVersion;
        strAppVersion.Format(u"%s.0", m_commonTool.GetFileVersion());
        // Nothing writes the version between the comparison and the scripts: read it once.
        const CString strStoredVersion = m_sysBLL.GetAppVersion(m_db);
        CString strDataVersion;
        strDataVersion.Format(u"%s.0", strStoredVersion);
        if (CompareVersion(strAppVersion, strDataVersion) > 0) {
            return RunUpdateScripts(strStoredVersion, strError);
        }
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        WriteLogLine(strError);
        return false;
    }
    return true;
}

// Works through the schema in its listed order. A table that fails is rolled back alone and noted,
// the loop goes on with the others, and those are committed although the result is then false.
bool CAccountSetDB::CreateTable(CString& strError) {
    strError.Empty();
    // Made at the first seeded table: on a usual start every table exists, and the page
    // addresses would read the web-service settings file for nothing.
    std::optional<SeedContext> context;
    auto seedContext = [&]() -> const SeedContext& {
        if (!context) {
            context.emplace();
            context->startDate = m_sysBLL.GetSysStartDate();
            context->now = m_sysBLL.GetTimeNowLong();
            context->programVersion = m_commonTool.GetFileVersion();
            context->shopName = m_strShopName;
            context->parcelPageUrl = FunctionPageUrl(u"ParcelQueryHost", u"www.kuaidi100.com",
                                                     u"/frame/app/index.html?canvas_pos=1");
            context->invoicePageUrl =
                FunctionPageUrl(u"InvoiceQueryHost", u"www.lumaro.invalid", u"/app.html?from=1");
        }
        return *context;
    };

    bool bAllCreated = true;
    try {
        CSQLiteTransaction dataTransaction(m_db);
        CSQLiteTransaction webTransaction(m_dbWeb);
        // Sums whose triggers are gone are built again below.
        debt_totals::DropWhenBroken(m_db);
        stock_names::DropWhenBroken(m_db);
        stock_sort_breaks::DropWhenBroken(m_db);
        for (const SchemaTable& table : AccountSetSchema()) {
            CppSQLite3DB& db = table.file == SchemaFile::Web ? m_dbWeb : m_db;
            // A table that exists is left as it is, with neither seed rows nor indexes added, so
            // changed seeds do not reach an existing account set from here.
            if (db.tableExists(table.name)) {
                continue;
            }
            // Kept at the statement about to run, so that the catch below can name the one that
            // failed.
            CString strStatement;
            try {
                // One savepoint per table: a table comes with its indexes and seed rows,
                // or not at all.
                CSQLiteTransaction tableTransaction(db);
                strStatement = table.createSql;
                db.execDML(strStatement);
                for (const CString& sql : table.afterCreate) {
                    strStatement = sql;
                    db.execDML(strStatement);
                }
                if (!table.seeds.empty()) {
                    strStatement = table.insertSql;
                    CppSQLite3Statement insert = db.compileStatement(table.insertSql);
                    const SeedContext& rowContext = seedContext();
                    for (const SeedRow& row : table.seeds) {
                        const std::vector<CString> values = BindSeedRow(insert, row, rowContext);
                        strStatement = StatementWithValues(table.insertSql, values);
                        insert.execDML();
                    }
                    insert.finalize();
                }
                tableTransaction.commit();
            } catch (const CppSQLite3Exception& e) {
                CString strLog;
                strLog.Format(u"CreateTable Err:\r\n%s,\r\n%s", strStatement, e.errorMessage());
                WriteLogLine(strLog);
                if (!strError.IsEmpty()) {
                    strError += u"\r\n";
                }
                strError += strLog;
                bAllCreated = false;
            }
        }
        dataTransaction.commit();
        // The two files commit separately. Should the second commit fail, the data tables are kept
        // already; the next run finds them and makes only what is missing.
        webTransaction.commit();
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"CreateTable Err:\r\n%s", e.errorMessage());
        WriteLogLine(strLog);
        strError = strLog;
        return false;
    }
    return bAllCreated;
}

// Drops and refills SystemProdType on each call, so changes made to that table elsewhere do not
// last past the next opening. Drop, creation and rows are one transaction.
bool CAccountSetDB::CreatProdTypeTable(CString& strError) {
    strError.Empty();
    const CString strCreateDate = m_sysBLL.GetSysStartDate();
    const CString strInsert = u"INSERT INTO SystemProdType (TypeName, SearchCode, ParentID, Code, "
                              u"CreateDate) VALUES (?, ?, ?, ?, ?)";
    CString strStatement;
    try {
        CSQLiteTransaction transaction(m_db);
        if (m_db.tableExists(u"SystemProdType")) {
            strStatement = u"DROP table SystemProdType";
            m_db.execDML(strStatement);
        }
        strStatement = kCreateSystemProdTypeSql;
        m_db.execDML(strStatement);

        CppSQLite3Statement insert = m_db.compileStatement(strInsert);
        // One compiled insert serves all rows. Each call must bind all five parameters, because
        // SQLite keeps a binding until it is replaced and the value of the row before would stay.
        auto insertRow = [&](const CString& typeName, const CString& searchCode, int parentID,
                             const CString& code) {
            insert.bind(1, typeName);
            insert.bind(2, searchCode);
            insert.bind(3, parentID);
            insert.bind(4, code);
            insert.bind(5, strCreateDate);
            CString strParent;
            strParent.Format(u"%d", parentID);
            strStatement =
                StatementWithValues(strInsert, {Quoted(typeName), Quoted(searchCode), strParent,
                                                Quoted(code), Quoted(strCreateDate)});
            insert.execDML();
        };
        // Industries are the top level, marked by ParentID 0, and go in before the types, which
        // carry the number of their parent from the catalogue.
        for (const CatalogueIndustry& industry : CatalogueIndustries()) {
            CString strName(industry.typeName);
            CString strSearchCode;
            m_sysBLL.GetFirstPY(strName, strSearchCode);
            insertRow(strName, strSearchCode, 0, industry.code);
        }
        for (const CatalogueProdType& type : CatalogueProdTypes()) {
            CString strName(type.typeName);
            CString strSearchCode;
            if (strName == u"彩妆/香水/美发") {
                strSearchCode = u"HFYP1";
            } else {
                m_sysBLL.GetFirstPY(strName, strSearchCode);
            }
            insertRow(strName, strSearchCode, type.parentID, type.code);
        }
        insert.finalize();
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        // The guard has rolled back: the drop too, so the previous catalogue is kept.
        CString strLog;
        strLog.Format(u"CreatProdTypeTable Err:\r\n%s,\r\n%s", strStatement, e.errorMessage());
        WriteLogLine(strLog);
        strError = strLog;
        return false;
    }
    return true;
}

// Gives -1, 0 or 1, or -99 when either text has fewer than three characters. The callers here test
// for more than 0 or for exactly 1, 0 and -1, so -99 lets no script run.
int CAccountSetDB::CompareVersion(CString strFirst, CString strSecond) {
    if (strFirst.GetLength() < 3 || strSecond.GetLength() < 3) {
        return -99;
    }
    return ComparePartByPart(strFirst, strSecond, 4);
}

// Never answers 0: equal versions give 1, which makes InsertScriptName put a script behind those
// of the same version already listed. Five parts count here.
int CAccountSetDB::CompareScriptVersion(CString strFirst, CString strSecond) {
    return ComparePartByPart(strFirst, strSecond, 5) < 0 ? -1 : 1;
}

// Brings a name with four version parts to five, so 3.2.1.4.sql becomes 3.2.1.4.0.sql. With the
// extension the short form has five pieces at the dots; a name with another number of pieces comes
// back unchanged, such as 3.2.1.4.2.sql with six.
CString CAccountSetDB::NormalizeScriptName(CString strName) {
    if (strName.IsEmpty()) {
        return CString();
    }
    CStringArray arrParts;
    if (CUtil::SplitString(strName, u'.', arrParts) != 5) {
        return strName;
    }
    CString strNormal;
    strNormal.Format(u"%s.%s.%s.%s.0.sql", arrParts[0], arrParts[1], arrParts[2], arrParts[3]);
    return strNormal;
}

void CAccountSetDB::SortScriptNames(CStringArray& arrFound, CStringArray& arrSorted) {
    for (int i = 0; i < arrFound.GetSize(); ++i) {
        CString strName = arrFound[i];
        InsertScriptName(arrSorted, strName);
    }
}

// Puts the name before the first listed one that is newer, or at the end. With 3.2.1.4.sql and
// 3.2.1.5.sql listed, 3.2.1.4.2.sql is not below 3.2.1.4.0 but is below 3.2.1.5.0, so it goes
// between them. The list holds the names as found, because they are used to open the files.
void CAccountSetDB::InsertScriptName(CStringArray& arrSorted, CString& strName) {
    CString strKey = NormalizeScriptName(strName);
    // Cuts off the four characters of .sql, with which the names collected by RunUpdateScripts
    // end.
    strKey = strKey.Left(strKey.GetLength() - 4);
    for (int i = 0; i < arrSorted.GetSize(); ++i) {
        CString strListed = NormalizeScriptName(arrSorted[i]);
        strListed = strListed.Left(strListed.GetLength() - 4);
        if (CompareScriptVersion(strKey, strListed) == -1) {
            arrSorted.InsertAt(i, strName);
            return;
        }
    }
    arrSorted.Add(strName);
}

CString CAccountSetDB::GetScriptFolder() const {
    return ResolveProgramPath(m_strAppDir + u"UpdateScripts\\");
}

// Each line is decoded by itself and cut at its semicolons, so a statement has to fit on one line
// and cannot hold a semicolon inside a text or a trigger body. It runs in the caller's
// transaction: on false, the statements already run are undone by the caller's rollback, not here.
bool CAccountSetDB::ExecSrciptFile(CString strPath, CString& strError) {
    strError.Empty();
    std::u16string text;
    if (!ReadUtf16File(strPath, text)) {
        CString strLog;
        strLog.Format(u"CAWMainDlg::ExecSrciptFile FileError %s", strPath);
        WriteLogLine(strLog);
        strError = strLog;
        return false;
    }

    std::size_t start = 0;
    int iLine = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const std::u16string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so that the number in the log is the line's
        // place in the file.
        ++iLine;
        if (line.empty() || line == u"\r") {
            continue;
        }
        // A damaged line would silently lose its statements while the version moves on.
        if (!IsBase64Line(line)) {
            CString strLog;
            strLog.Format(u"CAWMainDlg::ExecSrciptFile LineError %s:%d", strPath, iLine);
            WriteLogLine(strLog);
            strError = strLog;
            return false;
        }
        const CString strDecoded =
            m_commonTool.Base64DecodeToText(CString(line), static_cast<int>(line.size()));

        CStringArray arrStatements;
        CUtil::SplitString(strDecoded, u';', arrStatements);
        for (int i = 0; i < arrStatements.GetSize(); ++i) {
            CString strSql;
            strSql.Format(u"%s;", arrStatements[i]);
            strSql.Trim();
            if (strSql.IsEmpty() || strSql == u";") {
                continue;
            }
            try {
                m_db.execDML(strSql);
            } catch (const CppSQLite3Exception& e) {
                CString strLog;
                strLog.Format(u"CAWMainDlg::ExecSrciptFile SQLError %s\r", e.errorMessage());
                WriteLogLine(strLog);
                // The change is there already, so the next statement can follow: SQLite refused
                // this one without altering anything, and the transaction stays open.
                if (MeansAlreadyDone(e.errorMessage())) {
                    continue;
                }
                strError.Format(u"%s\r\n%s\r\n%s", strPath, strSql, e.errorMessage());
                return false;
            }
        }
    }
    return true;
}

// All scripts and the new version number are one transaction. If one script fails, the early
// return destroys the guard without a commit, the scripts before it are undone too, and the stored
// version stays, so the next opening tries them all again.
bool CAccountSetDB::RunUpdateScripts(CString strStoredVersion, CString& strError) {
    strError.Empty();
    const CString strFolder = GetScriptFolder();
    // A missing folder holds no script.
    CStringArray arrFound;
    std::error_code error;
    // With an error code given, the iterator does not throw: on failure it becomes the end
    // iterator and the loop ends, leaving error for the test below.
    std::filesystem::directory_iterator entry(std::filesystem::path(strFolder.ToUtf8()), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const CString strName = CString::FromUtf8(entry->path().filename().string());
        std::error_code typeError;
        if (entry->is_regular_file(typeError) && EndsWithNoCase(strName, u".sql")) {
            arrFound.Add(strName);
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        strError.Format(u"CAWMainDlg::RunUpdateScripts FolderError %s", strFolder);
        WriteLogLine(strError);
        return false;
    }
    CStringArray arrSorted;
    SortScriptNames(arrFound, arrSorted);

    const CString strAppVersion = m_commonTool.GetFileVersion();
    try {
        CSQLiteTransaction transaction(m_db);
        for (int i = 0; i < arrSorted.GetSize(); ++i) {
            const CString& strName = arrSorted[i];
            const CString strBase = strName.Left(strName.GetLength() - 4);
            // Newer than the account set, and not newer than this program: a script for
            // a later program waits for that program.
            const int iToProgram = CompareVersion(strBase, strAppVersion);
            // With the data at 3.2.0 and the program at 3.3.1, 3.2.0.sql gives 0 and is skipped,
            // 3.3.0.sql runs, and 3.4.0.sql waits. Testing for exact results also keeps out -99. A
            // fifth version part is not seen by this choice and sets the order only.
            if (CompareVersion(strBase, strStoredVersion) != 1 ||
                (iToProgram != 0 && iToProgram != -1)) {
                continue;
            }
            CString strLog;
            strLog.Format(u"执行脚本：%s", strName);
            WriteLogLine(strLog);
            if (!ExecSrciptFile(strFolder + strName, strError)) {
                strLog.Format(u"CAWMainDlg::RunUpdateScripts Rollback %s", strName);
                WriteLogLine(strLog);
                return false;
            }
        }
        // Saved even when no script applied, or the same comparison would come up at each opening.
        // Being in the scripts' transaction, the version cannot move on without them.
        m_sysBLL.SaveNewAppVersion(m_db, strAppVersion);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"CAWMainDlg::RunUpdateScripts Err:%s", e.errorMessage());
        WriteLogLine(strLog);
        strError = strLog;
        return false;
    }
    return true;
}
