// A data file of the oldest version the tool migrates, taken over through the window with
// the scripts the build ships, then opened by the main program's open path: its tables,
// columns and indexes are those of a new account set, and its rows are kept. The program
// folder is a data folder apart from the installation, as with LUMARO_HOME.

#include "AWMainDlg.h"
#include "AccountSetDB.h"
#include "CommonTool.h"
#include "LumaroVersion.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "UpdateTestSupport.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinEdit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <vector>

using namespace lumaro_update;
namespace fs = std::filesystem;

namespace {

// Tables with their columns and indexes with their statements, one line each, sorted.
std::set<std::string> SchemaOf(const std::string& path) {
    std::set<std::string> lines;
    CppSQLite3DB db;
    db.open(CString::FromUtf8(path));
    std::vector<std::string> tables;
    CppSQLite3Query names =
        db.execQuery(u"SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    for (; !names.eof(); names.nextRow()) {
        const std::string type = CString(names.getStringField(0)).ToUtf8();
        const std::string name = CString(names.getStringField(1)).ToUtf8();
        if (type == "table") {
            tables.push_back(name);
            lines.insert("table " + name);
        } else {
            lines.insert(type + " " + name + ": " + CString(names.getStringField(2)).ToUtf8());
        }
    }
    names.finalize();
    for (const std::string& table : tables) {
        CppSQLite3Query columns =
            db.execQuery(u"PRAGMA table_info(\"" + CString::FromUtf8(table) + u"\")");
        for (; !columns.eof(); columns.nextRow()) {
            std::string line =
                "column " + table + "." + CString(columns.getStringField(1)).ToUtf8();
            for (int field = 2; field < columns.numFields(); ++field) {
                const char16_t* value = columns.fieldValue(field);
                line += " " + (value != nullptr ? CString(value).ToUtf8() : std::string("null"));
            }
            lines.insert(line);
        }
    }
    db.close();
    return lines;
}

// The names of the indexes the shipped update scripts of the main program create.
std::set<std::string> IndexesOfUpdateScripts(const fs::path& folder) {
    std::set<std::string> names;
    const std::regex index("CREATE\\s+(UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)",
                           std::regex::icase);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".sql") {
            continue;
        }
        const std::string bytes = ReadBytes(entry.path());
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(u'\n', start);
            end = end == std::u16string::npos ? text.size() : end;
            CString line(text.substr(start, end - start));
            line.Trim();
            start = end + 1;
            const std::string sql =
                CCommonTool::Base64DecodeToText(line.GetString(), line.GetLength()).ToUtf8();
            for (std::sregex_iterator it(sql.begin(), sql.end(), index), last; it != last; ++it) {
                names.insert((*it)[2].str());
            }
        }
    }
    return names;
}

class MigrationSchemaTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ProgramFolderTest::SetUp();
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        m_bin = bin;
        // The installation: the main program and the shipped script folders.
        SetInstallFolder(CString(m_install.str()));
        WriteStandInMainProgram(m_install.path(), LUMARO_VERSION_TEXT);
        for (const char* folder : {"scripts", "UpdateScripts"}) {
            fs::copy(m_bin / folder, m_install.path() / folder, fs::copy_options::recursive);
        }
        m_previousHook = smallui::SetMsgBoxHook([this](const smallui::MsgBoxRequest& request) {
            m_boxes.push_back(request);
            return 2;
        });
    }

    void TearDown() override {
        smallui::SetMsgBoxHook(m_previousHook);
        SetInstallFolder(CString());
    }

    // The main program's open path on the account set of the program folder.
    void OpenAsTheMainProgram(const std::string& folder) {
        CppSQLite3DB db;
        CppSQLite3DB dbWeb;
        CAccountSetDB accountSet(db, dbWeb, CString::FromUtf8(folder));
        CString error;
        EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        db.close();
        dbWeb.close();
    }

    TempFolder m_install;
    fs::path m_bin;
    std::vector<smallui::MsgBoxRequest> m_boxes;
    smallui::MsgBoxHook m_previousHook;
};

} // namespace

TEST_F(MigrationSchemaTest, AnOldestSetEndsWithTheSchemaOfANewSet) {
    // A new account set of the main program.
    TempFolder fresh;
    OpenAsTheMainProgram(fresh.str());
    const std::string newSet = fresh.file("data.lmr");
    const std::set<std::string> expected = SchemaOf(newSet);

    // The same set as the oldest version left it: without the indexes of the main
    // program's update scripts and without the column the tool's script adds.
    const std::set<std::string> scripted = IndexesOfUpdateScripts(m_bin / "UpdateScripts");
    ASSERT_FALSE(scripted.empty());
    const std::string old = (m_folder.path() / "qutavo.db").string();
    fs::copy_file(newSet, old);
    {
        CppSQLite3DB db;
        db.open(CString::FromUtf8(old));
        for (const std::string& name : scripted) {
            db.execDML(u"DROP INDEX IF EXISTS " + CString::FromUtf8(name));
        }
        db.execDML(u"ALTER TABLE SysPrintData DROP COLUMN KeyWordType");
        db.execDML(u"UPDATE SystemInfo SET Version = '2.0.8.0', Industry = '百货'");
        db.execDML(u"INSERT INTO Account (AccountID, AccountDate, ProjectType, AccountType) "
                   u"VALUES (7, '2024-03-05', 1, '收入')");
        db.close();
    }
    ASSERT_NE(SchemaOf(old), expected);

    // Taken over with the tool, with the data folder apart from the installation.
    CAWMainDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    QWidget* edit = dlg.Control(IDC_EDIT_PATH);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClicks(edit, QString::fromStdString(old));
    QWidget* start = dlg.Control(IDC_BTN_START);
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CString(u"升级成功!"));
    const std::string data = (m_folder.path() / "data.lmr").string();
    // Left below the main program's update scripts, which run at its next start.
    EXPECT_EQ(QueryText(data, u"SELECT Version FROM SystemInfo"), "2.0.9.0");
    dlg.OnCancel();

    // The main program's start: the installation's resource folders come into the data
    // folder, then the account set is opened.
    ASSERT_TRUE(CopyResourceFolders(CString(m_install.str()), CString(m_folder.str()),
                                    CString(LUMARO_VERSION_TEXT)));
    OpenAsTheMainProgram(m_folder.str());
    const std::set<std::string> migrated = SchemaOf(data);
    std::vector<std::string> missing;
    std::vector<std::string> extra;
    std::set_difference(expected.begin(), expected.end(), migrated.begin(), migrated.end(),
                        std::back_inserter(missing));
    std::set_difference(migrated.begin(), migrated.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "extra: " << testing::PrintToString(extra);
    EXPECT_EQ(QueryText(data, u"SELECT Version FROM SystemInfo"), LUMARO_VERSION_TEXT);
    EXPECT_EQ(QueryText(data, u"SELECT AccountType FROM Account WHERE AccountID = 7"), "收入");
    EXPECT_EQ(QueryText(data, u"PRAGMA integrity_check"), "ok");
}
