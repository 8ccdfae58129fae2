// The migration tool on an account set of 1,000,000 goods rows at 2.0.8.0: the chosen file
// copied privately, checked as a restore file is, migrated by three scripts in its window's
// run and put in place through the tool's safe replacement, beside the same copy, VACUUM
// and statements on raw SQLite. Goal: at most 3x the raw run.

#include "AWMainDlg.h"
#include "AccountSetDB.h"
#include "BenchApplication.h"
#include "CppSQLite3.h"
#include "ProgramFolder.h"
#include "ScriptFixture.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinEdit.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kGoodsRows = 1000000;

// The order matters: the third script fills the Barcode column and the Brand table that the first
// one creates. Its one string holds two statements. Prices run from 0 to 99, so Price > 50 matches
// 49 of every 100 goods, 490,000 rows in all.
const std::vector<std::vector<std::u16string>> kScripts = {
    {u"ALTER TABLE Goods ADD COLUMN Barcode TEXT", u"CREATE TABLE Brand (Name TEXT)"},
    {u"CREATE INDEX IX_Goods_Code ON Goods (Code)"},
    {u"UPDATE Goods SET Barcode = Code WHERE Price > 50;INSERT INTO Brand VALUES ('无')"},
};

class MigrationShop {
public:
    MigrationShop() {
        // mkdtemp writes the final name over the X's, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "lumaro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_folder = pattern;
        // The environment variable and both folders hold for the whole process, so everything run
        // after this looks in the temp folder. They are set before the account set is made.
        setenv("LUMARO_HOME", m_folder.c_str(), 1);
        SetProgramFolder(CString(m_folder.string()) + u"/");
        SetInstallFolder(CString(m_folder.string()) + u"/");
        std::ofstream(m_folder / "LumaroMain", std::ios::binary) << "LumaroFileVersion=2.1.0.5;";
        fs::create_directories(m_folder / "scripts");
        // Matched to kScripts by position, so a new script needs its name at the same place here.
        const char* names[] = {"2.0.8.1.0.sql", "2.0.8.2.0.sql", "2.0.9.0.0.sql"};
        for (std::size_t i = 0; i < kScripts.size(); ++i) {
            WriteUpdateScript((m_folder / "scripts" / names[i]).string(), kScripts[i]);
        }
        WriteQutavoFile();
    }
    ~MigrationShop() {
        // With an error code remove_all does not throw, which a destructor must not do.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Chosen() const { return (m_folder / "qutavo.db").string(); }
    std::string Folder() const { return m_folder.string(); }
    // Read from the disk at each call, so the figure is the file's size at that moment.
    double Bytes() const { return static_cast<double>(fs::file_size(Chosen())); }

private:
    // A whole account set of that version, as the tool accepts only such files.
    void WriteQutavoFile() {
        const fs::path made = m_folder / "made";
        fs::create_directories(made);
        {
            // The block ends the account set and then both databases before the file is renamed
            // below.
            CppSQLite3DB db;
            CppSQLite3DB dbWeb;
            CAccountSetDB accountSet(db, dbWeb, CString(made.string()) + u"/");
            CString error;
            if (!accountSet.OpenDataBase(error)) {
                throw std::runtime_error(error.ToUtf8());
            }
        }
        fs::rename(made / "data.lmr", Chosen());
        CppSQLite3DB db;
        db.open(CString::FromUtf8(Chosen()));
        db.execDML(u"UPDATE SystemInfo SET Version = '2.0.8.0', Industry = '百货'");
        db.execDML(u"CREATE TABLE Goods (ID INTEGER PRIMARY KEY, Code TEXT, Name TEXT, "
                   u"Price REAL)");
        db.execDML(u"begin transaction;");
        CppSQLite3Statement row =
            db.compileStatement(u"INSERT INTO Goods (Code, Name, Price) VALUES (?, ?, ?)");
        for (int i = 1; i <= kGoodsRows; ++i) {
            CString code;
            code.Format(u"HP%08d", i);
            CString name;
            // The codes are unique but the names repeat: row 5,001 gets code HP00005001, name 货品1
            // and price 1.
            name.Format(u"货品%d", i % 5000);
            row.bindAll(code, name, static_cast<double>(i % 100));
            row.execDML();
        }
        // row would outlive the explicit close below, and SQLite does not fully close a connection
        // that still has an open statement.
        row.finalize();
        db.execDML(u"commit transaction;");
        db.close();
    }

    fs::path m_folder;
};

MigrationShop& Shop() {
    // Built on the first call and shared by both benchmarks, so the million rows are written only
    // once and outside the timed loops.
    static MigrationShop shop;
    return shop;
}

// The tool's whole run: the path typed, the start pressed, the result box answered.
void BM_MigrateAccountSet(benchmark::State& state) {
    // The shop comes first because its constructor sets the folders, before the application and
    // the dialog are made.
    MigrationShop& shop = Shop();
    BenchApplication();
    CString shown;
    smallui::SetMsgBoxHook([&](const smallui::MsgBoxRequest& request) {
        // Each box overwrites the text, so the check after the run sees the last one shown.
        shown = request.text;
        return 2;
    });
    for (auto _ : state) {
        lumaro_update::CAWMainDlg dlg;
        dlg.OnInitDialog();
        static_cast<smallui::CSkinEdit*>(dlg.Control(lumaro_update::IDC_EDIT_PATH))
            ->SetWindowText(CString::FromUtf8(shop.Chosen()));
        dlg.OnStartUpgrade();
        // Success is known only by the text of the box. A run that shows none leaves the text
        // empty and fails as well.
        if (shown != u"升级成功!") {
            state.SkipWithError(shown.ToUtf8().c_str());
        }
        dlg.OnCancel();
    }
    state.counters["bytes"] = shop.Bytes();
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite owns the message, so it is copied before it is freed and the exception carries
        // the copy.
        const std::string text = message != nullptr ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// The same file copied over the account set and the same statements on raw SQLite.
void BM_PlainCopyAndStatements(benchmark::State& state) {
    MigrationShop& shop = Shop();
    const std::string target = shop.Folder() + "/plain.lmr";
    for (auto _ : state) {
        // Overwriting gives each pass the unchanged file again; without the option a second copy
        // would throw because the target exists.
        fs::copy_file(shop.Chosen(), target, fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(target.c_str(), &db);
        try {
            // SQLite refuses VACUUM inside a transaction, so it runs before BEGIN.
            Exec(db, "VACUUM;");
            Exec(db, "BEGIN;");
            for (const auto& script : kScripts) {
                for (const std::u16string& sql : script) {
                    Exec(db, CString(sql).ToUtf8());
                }
            }
            // The version is written in the same transaction as the scripts, so the two are stored
            // together or not at all.
            Exec(db, "UPDATE SystemInfo SET Version='2.1.0.5';");
            Exec(db, "COMMIT;");
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
        // Reached after an error too; closing then rolls back the transaction left open.
        sqlite3_close(db);
    }
    state.counters["bytes"] = shop.Bytes();
}

} // namespace

// Benchmarks run in the order they are registered, so the raw run copies the chosen file before
// the tool has worked on it.
BENCHMARK(BM_PlainCopyAndStatements)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_MigrateAccountSet)->Unit(benchmark::kSecond)->Iterations(1);
