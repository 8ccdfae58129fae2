// The worker frame of the imports over real workbooks and a real account-set file: the
// rows it hands to a worker, the batches and what stays stored after a failure, the
// summaries, the refused workbook and the export of failed rows.

#include "ImportFrame.h"
#include "CppSQLite3.h"
#include "ImportTestSupport.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "ScriptedMsgBox.h"
#include "UtilUiHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Stores column A of each row in table Rows; the test decides per row what else happens.
class CTestWorker : public CImportWorker {
public:
    // The worker keeps a reference to the connection, so the database must outlive it. The kind is
    // what the tests vary to see the frame choose its messages, icons and transactions.
    CTestWorker(CppSQLite3DB& db, ImportWorkerKind kind) : m_db(db), m_kind(kind) {}

    ImportWorkerKind Kind() const override { return m_kind; }
    // The counter rises before the hook runs, so the hook gets 1 for the first data row whatever
    // its row number in the sheet. If the hook throws, the row is neither noted in m_rows nor
    // inserted, and the exception goes on into the frame.
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override {
        ++m_seen;
        if (m_beforeRow) {
            m_beforeRow(m_seen);
        }
        // Noted before the value is checked, so m_rows also holds the rows that turn out invalid.
        m_rows.push_back(row.RowNumber());
        const CString value = row.Text(1, 30);
        if (value.IsEmpty()) {
            // The cells of a failed row are joined by "|" with the reason last, which is how the
            // export gets its columns. The leading apostrophe is there to show that it does not
            // reach the exported cell.
            failedRow = u"'" + row.Text(2, 30) + u"|空值";
            return ImportRowResult::Invalid;
        }
        m_db.execDML(u"insert into Rows(Value) values(?);", value);
        // The value "upd" changes only the reported result; the row is inserted like the others,
        // so the count in Rows is the sum of added and updated.
        return value == u"upd" ? ImportRowResult::Updated : ImportRowResult::Added;
    }

    CppSQLite3DB& m_db;
    ImportWorkerKind m_kind;
    // Counts the rows handed over, invalid ones included; it stays 0 when the workbook is refused.
    int m_seen = 0;
    std::vector<int> m_rows;
    std::function<void(int dataRow)> m_beforeRow;
};

// Gives each test a database file with one table, Rows, and replaces the save dialog and the
// opening of the exported file by hooks, so that no window waits for a user.
class ImportFrameTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The database is a file rather than one in memory, because Committed() opens it a second
        // time.
        m_dbPath = m_folder.file("data.lmr");
        m_db.open(CString(m_dbPath));
        m_db.execDML(u"create table Rows(ID integer primary key, Value text);");
        // The hook keeps the request and answers with a fixed path. A test can thus see both
        // whether a file name was asked for and what was written there.
        m_previousSave = SetSaveFileDialogHook([this](const SaveFileRequest& request) {
            m_saveRequests.push_back(request);
            return CString(m_folder.file("failed.xlsx"));
        });
        m_previousOpen = SetShellOpenHook([](const CString&) { return TRUE; });
    }
    // The save hook captures this fixture, so it must not stay installed once the fixture is gone;
    // the previous hooks are put back.
    void TearDown() override {
        SetSaveFileDialogHook(m_previousSave);
        SetShellOpenHook(m_previousOpen);
    }

    // Rows committed, as another connection sees them.
    int Committed() {
        // A separate connection sees only what has been committed. A count on m_db would include
        // the rows of the batch still open and could not show where a batch ends.
        CppSQLite3DB reader;
        reader.open(CString(m_dbPath));
        return reader.execScalar(u"select count(*) from Rows;");
    }

    // The first row and column count from 1 and place the block inside the sheet, so a used range
    // that does not begin at A1 can be made. Each call writes a new file.
    std::string Sheet(const std::vector<std::vector<std::string>>& rows, int firstRow = 1,
                      int firstCol = 1) {
        const std::string path = m_folder.file("sheet" + std::to_string(++m_sheets) + ".xlsx");
        EXPECT_TRUE(WriteImportSheet(path, rows, firstRow, firstCol));
        return path;
    }

    // A title row and count data rows "v1" ...
    std::string BigSheet(int count) {
        std::vector<std::vector<std::string>> rows{{"标题"}};
        for (int i = 1; i <= count; ++i) {
            rows.push_back({"v" + std::to_string(i)});
        }
        return Sheet(rows);
    }

    std::string m_dbPath;
    CppSQLite3DB m_db;
    int m_sheets = 0;
    std::vector<SaveFileRequest> m_saveRequests;
    SaveFileDialogHook m_previousSave;
    ShellOpenHook m_previousOpen;
};

TEST_F(ImportFrameTest, ReadsEveryRowOfTheUsedRange) {
    struct Case {
        const char* name;
        int firstRow;
        int rowCount;
        std::vector<int> expected;
    };
    // The expected numbers are rows of the sheet, not positions in the range. Four rows from row 1
    // give 2 to 4, as the first is taken as titles; ten rows from row 3 give 3 to 12 with none
    // left out.
    const Case cases[] = {
        // Row 1 holds the titles.
        {"from row 1", 1, 4, {2, 3, 4}},
        // No titles above a range that starts lower: rows 3 to 12 are all data.
        {"ten rows from row 3", 3, 10, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < c.rowCount; ++i) {
            rows.push_back({"x", "y"});
        }
        // The block starts in column B, so neither case has anything in column A of the sheet.
        const std::string path = Sheet(rows, c.firstRow, 2);
        CScriptedMsgBox boxes;
        CTestWorker worker(m_db, ImportWorkerKind::Customers);
        CImportFrame frame(m_db);
        EXPECT_EQ(frame.Run(CString(path), worker), 1);
        EXPECT_EQ(worker.m_rows, c.expected);
    }
}

TEST_F(ImportFrameTest, LargeImportCommitsEvery5000Rows) {
    const std::string path = BigSheet(11999);
    std::map<int, int> committedBefore;
    CTestWorker worker(m_db, ImportWorkerKind::Products);
    // The hook runs before the insert of its row and reads through the second connection, so each
    // number is what earlier commits have stored at that moment.
    worker.m_beforeRow = [&](int dataRow) {
        if (dataRow == 5000 || dataRow == 5001 || dataRow == 10001 || dataRow == 10002) {
            committedBefore[dataRow] = Committed();
        }
    };
    CScriptedMsgBox boxes;
    CImportFrame frame(m_db);
    // Before row 5001 there are 5000 rows committed, and before row 10002 there are 10001: the
    // first batch has 5000 rows and the second 5001. The remaining 1998 are committed at the end,
    // which makes 11999.
    EXPECT_EQ(frame.Run(CString(path), worker), 1);
    EXPECT_EQ(committedBefore,
              (std::map<int, int>{{5000, 0}, {5001, 5000}, {10001, 5000}, {10002, 10001}}));
    EXPECT_EQ(Committed(), 11999);
    // The larger cache is still set on the connection after the run; the test with 20 rows shows
    // that a small import does not touch it.
    EXPECT_EQ(m_db.execScalar(u"PRAGMA cache_size;"), 80000);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption.ToUtf8(), "导入提示");
    // Both texts are cut to the same length because the message goes on with the time the run
    // took, which differs each time.
    EXPECT_EQ(boxes.Calls()[0].text.Left(40).ToUtf8(),
              CString(u"您共处理11999条记录,其中：11999条增加，0条更新！\r\n\r\n 执行时间：")
                  .Left(40)
                  .ToUtf8());
}

TEST_F(ImportFrameTest, SmallImportKeepsTheDefaultCache) {
    // The value is read from the connection instead of being written here, since the default
    // depends on how SQLite was built.
    const int before = m_db.execScalar(u"PRAGMA cache_size;");
    CScriptedMsgBox boxes;
    CTestWorker worker(m_db, ImportWorkerKind::Products);
    CImportFrame frame(m_db);
    frame.Run(CString(BigSheet(20)), worker);
    EXPECT_EQ(m_db.execScalar(u"PRAGMA cache_size;"), before);
}

// The row writes' savepoints journal in memory while the rows are read, and the connection
// has its own temporary store back afterwards, also after a failed batch.
TEST_F(ImportFrameTest, JournalsStayInMemoryForTheRunOnly) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed run" : "run");
        // Starting from FILE, which SQLite reports as 1, tells a real restoring of the setting
        // from a reset to the default, which would read 0. MEMORY reads as 2.
        m_db.execDML(u"PRAGMA temp_store = FILE;");
        std::vector<int> during;
        CTestWorker worker(m_db, ImportWorkerKind::Products);
        worker.m_beforeRow = [&](int dataRow) {
            // Noted before the failing statement, so the third row is in the list also when the
            // run breaks there: three entries in the failed run, five in the other.
            during.push_back(m_db.execScalar(u"PRAGMA temp_store;"));
            if (fails && dataRow == 3) {
                m_db.execDML(u"insert into Missing values(1);");
            }
        };
        CScriptedMsgBox boxes;
        CImportFrame frame(m_db);
        frame.Run(CString(BigSheet(5)), worker);
        EXPECT_EQ(frame.Outcome().databaseFailed, fails);
        EXPECT_EQ(during, std::vector<int>(fails ? 3 : 5, 2));
        EXPECT_EQ(m_db.execScalar(u"PRAGMA temp_store;"), 1);
    }
}

TEST_F(ImportFrameTest, FailureInBatchThreeKeepsTwoBatches) {
    const std::string path = BigSheet(11999);
    CTestWorker worker(m_db, ImportWorkerKind::Products);
    // Row 10500 lies in the third batch. The table Missing does not exist, so the statement throws
    // from within ImportRow as a failed row write would.
    worker.m_beforeRow = [&](int dataRow) {
        if (dataRow == 10500) {
            m_db.execDML(u"insert into Missing values(1);");
        }
    };
    CScriptedMsgBox boxes;
    CImportFrame frame(m_db);
    EXPECT_EQ(frame.Run(CString(path), worker), 1);
    // Rows 10002 to 10499 had been inserted but not committed, so those 498 are rolled back. The
    // outcome counts 10001 as well: it reports what stayed stored, not what the worker returned.
    EXPECT_EQ(Committed(), 10001);
    EXPECT_TRUE(frame.Outcome().databaseFailed);
    EXPECT_EQ(frame.Outcome().added, 10001);
    // The failure is told first and the summary of the kept rows follows. Run still returns 1,
    // because two batches are stored.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "导入货品资料失败，请重试！");
    EXPECT_EQ(boxes.Calls()[0].iconKind, 48);
    EXPECT_EQ(boxes.Calls()[1].text.Left(30).ToUtf8(),
              CString(u"您共处理10001条记录,其中：10001条增加，0条更新！").Left(30).ToUtf8());
    // The connection is usable and outside a transaction again.
    EXPECT_NO_THROW(m_db.execDML(u"begin transaction; commit transaction;"));
}

TEST_F(ImportFrameTest, FailureOfAOneTransactionWorker) {
    struct Case {
        ImportWorkerKind kind;
        const char* name;
        size_t messages; // the failure message, and the summary for contacts
        int failureIcon;
    };
    // These kinds write all their rows in one transaction, so a failure leaves nothing. They
    // differ in the icon, which is 64 for suppliers, and in the summary that only contacts show
    // after the failure.
    const Case cases[] = {
        {ImportWorkerKind::Customers, "customers", 1, 48},
        {ImportWorkerKind::Suppliers, "suppliers", 1, 64},
        {ImportWorkerKind::Contacts, "contacts", 2, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorker worker(m_db, c.kind);
        // Two rows have been inserted when the third fails. They must vanish, and the table is
        // then empty again for the next kind in the loop.
        worker.m_beforeRow = [&](int dataRow) {
            if (dataRow == 3) {
                m_db.execDML(u"insert into Missing values(1);");
            }
        };
        CScriptedMsgBox boxes;
        CImportFrame frame(m_db);
        EXPECT_EQ(frame.Run(CString(BigSheet(5)), worker), 0);
        EXPECT_EQ(Committed(), 0);
        ASSERT_EQ(boxes.Calls().size(), c.messages);
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "导入资料失败，请重试！");
        EXPECT_EQ(boxes.Calls()[0].iconKind, c.failureIcon);
        if (c.messages == 2) {
            // Nothing stayed stored, so nothing is counted.
            EXPECT_EQ(boxes.Calls()[1].text.ToUtf8(), "您共处理0条记录,其中：0条增加，0条更新！");
        }
    }
}

TEST_F(ImportFrameTest, OtherFailuresDoNotEscapeTheFrame) {
    CTestWorker worker(m_db, ImportWorkerKind::Products);
    // An exception that does not come from the database must take the same way out: the batch is
    // rolled back, the failure is told and the summary follows.
    worker.m_beforeRow = [](int dataRow) {
        if (dataRow == 3) {
            throw std::runtime_error("out of memory");
        }
    };
    CScriptedMsgBox boxes;
    CImportFrame frame(m_db);
    // Starts at -1 so that the 0 checked below can only have come from Run.
    int result = -1;
    EXPECT_NO_THROW(result = frame.Run(CString(BigSheet(5)), worker));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Committed(), 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "导入货品资料失败，请重试！");
    const CString summary = u"您共处理0条记录,其中：0条增加，0条更新！\r\n\r\n 执行时间：";
    // Only the length of the expected beginning is compared, because the time taken stands behind
    // it.
    EXPECT_EQ(boxes.Calls()[1].text.Left(summary.GetLength()).ToUtf8(), summary.ToUtf8());
}

TEST_F(ImportFrameTest, UnreadableWorkbookTakesTheWorkersMissingExcelRow) {
    // The name ends in .xlsx but the content is plain text, so the file exists and can be opened,
    // yet is no workbook.
    m_folder.write("text.xlsx", "货品代码,品名\r\nA01,螺丝\r\n");
    struct Case {
        ImportWorkerKind kind;
        const char* caption;
        int icon;
    };
    // The text is the same for the six kinds; the caption and the icon depend on the kind.
    // Suppliers show 32 where the others show 48.
    const Case cases[] = {
        {ImportWorkerKind::Customers, "系统提示", 48},
        {ImportWorkerKind::Suppliers, "系统提示", 32},
        {ImportWorkerKind::WholesalePrices, "系统提示", 48},
        {ImportWorkerKind::Products, "提示", 48},
        {ImportWorkerKind::BillLines, "提示", 48},
        {ImportWorkerKind::Contacts, "系统提示", 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CScriptedMsgBox boxes;
        CTestWorker worker(m_db, c.kind);
        CImportFrame frame(m_db);
        EXPECT_EQ(frame.Run(CString(m_folder.file("text.xlsx")), worker), 0);
        EXPECT_FALSE(frame.Outcome().workbookRead);
        // The workbook is refused before a row is handed over, so the worker has seen none and the
        // one box is the whole report.
        EXPECT_EQ(worker.m_seen, 0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption.ToUtf8(), c.caption);
        EXPECT_EQ(boxes.Calls()[0].text.ToUtf8(), "无法读取该Excel文件，请确认文件格式是否正确！");
        EXPECT_EQ(boxes.Calls()[0].iconKind, c.icon);
    }
}

TEST_F(ImportFrameTest, SummariesWithInvalidRows) {
    // Rows: added, updated, invalid (column A empty).
    const std::vector<std::vector<std::string>> rows{
        {"A", "B"}, {"a1", "x"}, {"upd", "y"}, {"", "0012"}};
    struct Case {
        ImportWorkerKind kind;
        const char* caption;
        const char* text;
        int icon;
    };
    // The same three rows are reported in different ways. Bill lines know only success and
    // failure, so one added and one updated row become 2 successes; the other kinds name the three
    // counts apart.
    const Case cases[] = {
        {ImportWorkerKind::Customers, "系统提示", "您共处理3条记录,其中：1条增加，1条更新,1条无效",
         96},
        {ImportWorkerKind::WholesalePrices, "系统提示",
         "您共处理3条记录,其中：1条增加，1条更新,1条无效", 96},
        {ImportWorkerKind::Contacts, "导入提示",
         "您共处理3条记录,其中：1条增加，1条更新,1条无效！\r\n\r\n您需要导出不成功的数据吗？\r\n",
         48},
        {ImportWorkerKind::BillLines, "导入提示", "您共处理3条记录,其中：2条成功，1条失败！", 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Contacts ask whether the failed rows should be exported, and the scripted answer is
        // Cancel. The other kinds show a plain message.
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        CTestWorker worker(m_db, c.kind);
        CImportFrame frame(m_db);
        EXPECT_EQ(frame.Run(CString(Sheet(rows)), worker), 1);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption.ToUtf8(), c.caption);
        EXPECT_EQ(boxes.Calls()[0].text.Left(CString(c.text).GetLength()).ToUtf8(), c.text);
        EXPECT_EQ(boxes.Calls()[0].iconKind, c.icon);
    }
    // Checked after the loop, so it covers the four kinds: without a yes to the question, no file
    // name is asked for.
    EXPECT_TRUE(m_saveRequests.empty());
}

TEST_F(ImportFrameTest, FailedRowsExportAsText) {
    const std::vector<std::vector<std::string>> rows{
        {"A", "B"}, {"a1", "x"}, {"", "0012"}, {"", "13800138000"}};
    // With OK as the answer the frame goes on to ask for a file name, and the hook supplies
    // failed.xlsx.
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    CTestWorker worker(m_db, ImportWorkerKind::Contacts);
    CImportFrame frame(m_db);
    frame.Run(CString(Sheet(rows)), worker);
    ASSERT_EQ(m_saveRequests.size(), 1u);
    // The first nine characters are the fixed part of the proposed name; what follows the
    // underscore is not compared. Each line read back below is row, column, cell type, number
    // format and value. The type s shows that "0012" was written as text, and a1, which succeeded,
    // is missing from the file.
    EXPECT_EQ(m_saveRequests[0].proposedName.Left(9).ToUtf8(), "导入失败的通讯录_");
    // Titles, then each kept row; the apostrophe is not written, the code keeps its zeros.
    EXPECT_EQ(ReadWithOpenpyxl(m_folder.file("failed.xlsx")),
              "1\t1\ts\tGeneral\t分组名称\n1\t2\ts\tGeneral\t联系人\n"
              "1\t3\ts\tGeneral\t手机号码\n1\t4\ts\tGeneral\t失败原因\n"
              "2\t1\ts\tGeneral\t0012\n2\t2\ts\tGeneral\t空值\n"
              "3\t1\ts\tGeneral\t13800138000\n3\t2\ts\tGeneral\t空值\n");
}

} // namespace
