#pragma once

// The frame every import worker runs in: the workbook's active sheet and used range, the
// first data row, the page-cache pragma and the transaction in 5000-row batches, the
// counters, the summary and failure texts of the worker, the log line, the timing and the
// export of failed rows. A worker only says what one row does.

#include "CString.h"
#include "CStringArray.h"
#include "ExcelSheet.h"

class CppSQLite3DB;
class QWidget;

// The workers; each has its own texts and rules in the frame.
enum class ImportWorkerKind {
    Customers,
    Suppliers,
    WholesalePrices,
    Products,
    BillLines,
    Contacts
};

enum class ImportRowResult { Added, Updated, Invalid };

// One data row, read with the cell reader of the import; columns count from 1 at the used
// range's first column (column A of the templates).
class CImportRow {
public:
    CImportRow(const CExcelSheet& sheet, int row, int firstCol)
        : m_sheet(sheet), m_row(row), m_firstCol(firstCol) {}

    // A text cell cut to maxLength (0: uncut); a number reads "%.15g".
    CString Text(int column, int maxLength) const;
    // A number cell written "%0.8lf"; an empty cell "0.00000000", other text "".
    CString Number(int column) const;
    // Whether the cell holds an error value (a formula that failed, such as #DIV/0!).
    bool IsError(int column) const;
    int RowNumber() const { return m_row; }

private:
    const CExcelSheet& m_sheet; // Not owned.
    int m_row;
    int m_firstCol;
};

class CImportWorker {
public:
    virtual ~CImportWorker() = default;
    virtual ImportWorkerKind Kind() const = 0;
    // One data row. A database failure throws CppSQLite3Exception; an invalid row that the
    // worker keeps for the export sets failedRow to its values and reason joined by "|".
    virtual ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) = 0;
    // After the last commit, before the summary (the products' cache refresh).
    virtual void AfterCommit(int added, int updated) {
        (void)added;
        (void)updated;
    }
};

// What the frame did, for the worker's caller and the tests.
struct ImportRunOutcome {
    bool workbookRead = false;
    bool databaseFailed = false;
    int added = 0;
    int updated = 0;
    int invalid = 0;
    double seconds = 0.0;
    CString summary; // the summary text shown, "" when none was shown
};

class CImportFrame {
public:
    // The connection and the message boxes' parent are not owned.
    CImportFrame(CppSQLite3DB& db, QWidget* parent = nullptr) : m_db(db), m_parent(parent) {}

    // Reads the file and runs the worker over every data row; 1 when a row was added or
    // updated (and stays stored), else 0.
    int Run(const CString& path, CImportWorker& worker);
    const ImportRunOutcome& Outcome() const { return m_outcome; }

    // Rows since the last commit above which a batch is committed.
    static constexpr int BatchRows = 5000;
    // Used ranges above this many rows get the larger page cache.
    static constexpr int LargeImportRows = 10000;
    static const char16_t* const UnreadableText;

private:
    bool ShowSummary(ImportWorkerKind kind, const CStringArray& failedRows);

    CppSQLite3DB& m_db;
    QWidget* m_parent;
    ImportRunOutcome m_outcome;
};
