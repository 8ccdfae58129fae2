#pragma once

// The import workers on a real account set in a temporary program folder: a page context
// that counts the quick-search replays, workbooks written with libxlsxwriter, the frame
// run with scripted message boxes, and readers of what the database holds.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "ExcelSheet.h"
#include "ImportFrame.h"
#include "ImportTestSupport.h"
#include "PageContext.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptedMsgBox.h"
#include "Util.h"
#include "UtilUiHooks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

// The main window's part the workers reach: it counts the replays of the change log.
class CCountingContext : public CPageContext {
public:
    void UpdateProdListCache() override { ++m_replays; }
    int m_replays = 0;
};

using SheetRows = std::vector<std::vector<std::string>>;

class ImportWorkerTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        CAccountSetDB accountSet(m_context.m_db, m_context.m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        m_previousSave = SetSaveFileDialogHook(
            [this](const SaveFileRequest&) { return CString(m_folder.file("failed.xlsx")); });
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
        // No message box may wait for a click.
        NewBoxes();
    }
    void TearDown() override {
        m_boxes.reset();
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
    }

    // A sheet whose first row holds the titles.
    std::string Sheet(const SheetRows& rows) {
        const std::string path = m_folder.file("sheet" + std::to_string(++m_sheets) + ".xlsx");
        EXPECT_TRUE(WriteImportSheet(path, rows));
        return path;
    }

    // Runs the worker over the data rows below a title row; the message boxes answer No.
    int Run(CImportWorker& worker, const SheetRows& dataRows) {
        SheetRows rows{{"标题"}};
        rows.insert(rows.end(), dataRows.begin(), dataRows.end());
        return RunFile(worker, Sheet(rows));
    }
    int RunFile(CImportWorker& worker, const std::string& path) {
        NewBoxes(std::vector<int>{}, MSGBOX_RESULT_CANCEL);
        CImportFrame frame(m_context.m_db);
        const int result = frame.Run(CString(path), worker);
        m_outcome = frame.Outcome();
        return result;
    }
    // The same, answering Yes to the export question: the failed rows go to failed.xlsx.
    int RunAndExport(CImportWorker& worker, const SheetRows& dataRows) {
        SheetRows rows{{"标题"}};
        rows.insert(rows.end(), dataRows.begin(), dataRows.end());
        const std::string path = Sheet(rows);
        NewBoxes(std::vector<int>{}, MSGBOX_RESULT_OK);
        CImportFrame frame(m_context.m_db);
        const int result = frame.Run(CString(path), worker);
        m_outcome = frame.Outcome();
        return result;
    }
    // The rows below the header of the export, cells joined by "|".
    std::vector<std::string> ExportedRows(int columns) {
        std::vector<std::string> rows;
        CExcelSheet sheet;
        if (!sheet.Open(CString(m_folder.file("failed.xlsx")), CExcelSheet::ActiveSheet)) {
            ADD_FAILURE() << "no export";
            return rows;
        }
        CExcelRange range;
        const int last = sheet.GetUsedFirstRow() + sheet.GetUsedRowCount() - 1;
        for (int r = 2; r <= last; ++r) {
            std::string row;
            for (int c = 1; c <= columns; ++c) {
                row += (c > 1 ? "|" : "") +
                       CUtil::GetExcelCellText(sheet, range, r, c, 0, TRUE).ToUtf8();
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Message boxes answered with the fallback from now on. The one before goes first: it
    // puts back the hook it found.
    void NewBoxes(std::vector<int> answers = {}, int fallback = MSGBOX_RESULT_OK) {
        m_boxes.reset();
        m_boxes = std::make_unique<CScriptedMsgBox>(std::move(answers), fallback);
    }
    const std::vector<MsgBoxRequest>& Boxes() const { return m_boxes->Calls(); }
    // The texts of the message boxes shown.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const MsgBoxRequest& request : m_boxes->Calls()) {
            texts.push_back(request.text.ToUtf8());
        }
        return texts;
    }

    int Int(const CString& sql) { return m_context.m_db.execScalar(sql); }
    CString Text(const CString& sql) { return m_context.m_db.execScalarStr(sql); }
    // The first row's fields joined by "|".
    std::string Row(const CString& sql) {
        CppSQLite3Query query = m_context.m_db.execQuery(sql);
        std::string row;
        for (int i = 0; !query.eof() && i < query.numFields(); ++i) {
            row += (i ? "|" : "") + CString(query.getStringField(i)).ToUtf8();
        }
        return row;
    }
    // Every row, fields joined by "|".
    std::vector<std::string> Rows(const CString& sql) {
        std::vector<std::string> rows;
        for (CppSQLite3Query query = m_context.m_db.execQuery(sql); !query.eof(); query.nextRow()) {
            std::string row;
            for (int i = 0; i < query.numFields(); ++i) {
                row += (i ? "|" : "") + CString(query.getStringField(i)).ToUtf8();
            }
            rows.push_back(row);
        }
        return rows;
    }

    CCountingContext m_context;
    ImportRunOutcome m_outcome;
    std::unique_ptr<CScriptedMsgBox> m_boxes;
    int m_sheets = 0;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

// Counts the statements run on a connection whose text holds a word, while it lives.
class CStatementCounter {
public:
    CStatementCounter(CppSQLite3DB& db, std::string word) : m_db(db), m_word(std::move(word)) {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &CStatementCounter::Trace, this);
    }
    ~CStatementCounter() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    CStatementCounter(const CStatementCounter&) = delete;
    CStatementCounter& operator=(const CStatementCounter&) = delete;
    int Count() const { return m_count; }

private:
    static int Trace(unsigned, void* self, void* statement, void*) {
        auto* counter = static_cast<CStatementCounter*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql != nullptr && std::string(sql).find(counter->m_word) != std::string::npos) {
            ++counter->m_count;
        }
        return 0;
    }

    CppSQLite3DB& m_db;
    std::string m_word;
    int m_count = 0;
};
