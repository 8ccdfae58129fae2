/*
 * Runs one import worker over the active sheet of a workbook: each data row goes to the worker
 * inside a transaction, and a summary follows. What differs between kinds (texts, icons, batching,
 * export of failed rows) stands in a table of profiles, so the loop is the same for all of them.
 * Row counts are first kept per batch and join the stored totals only after a commit. The summary,
 * the AfterCommit call and the return value therefore speak only of rows that are really in the
 * database.
 */
#include "ImportFrame.h"

#include "CppSQLite3.h"
#include "ImportTransaction.h"
#include "MsgBoxDlg.h"
#include "SuperLog.h"
#include "Util.h"

#include <QApplication>
#include <QCursor>

#include <chrono>

namespace {

// The rules and texts of one worker.
struct WorkerProfile {
    ImportWorkerKind kind;
    // The row of a workbook that cannot be read (once: Excel is missing).
    const char16_t* unreadableCaption;
    int unreadableIcon;
    const char16_t* failureCaption;
    const char16_t* failureText;
    int failureIcon;
    // Commits every BatchRows rows; counting every row or only the rows added.
    bool batches;
    // Has an effect only together with batches.
    bool countEveryRow;
    // The page-cache pragma for large sheets, the elapsed time and the log line.
    bool largeImport;
    bool summaryAfterFailure;
    // Failed rows offered for export; null when the worker keeps none.
    const char16_t* exportTitle;
    const char16_t* exportHeader;
};

// The summary forms.
enum class SummaryForm { Partners, Products, BillLines, Contacts };

// Looked up by the kind field, so the order is free except for the first entry, which is also the
// fallback.
const WorkerProfile kProfiles[] = {
    {ImportWorkerKind::Customers, u"系统提示", 48, u"系统提示", u"导入资料失败，请重试！", 48,
     false, false, false, false, nullptr, nullptr},
    {ImportWorkerKind::Suppliers, u"系统提示", 32, u"系统提示", u"导入资料失败，请重试！", 64,
     false, false, false, false, nullptr, nullptr},
    // A batching worker keeps its earlier batches, so its summary follows a failure.
    {ImportWorkerKind::WholesalePrices, u"系统提示", 48, u"系统提示", u"导入资料失败，请重试！", 64,
     true, true, false, true, nullptr, nullptr},
    {ImportWorkerKind::Products, u"提示", 48, u"提示", u"导入货品资料失败，请重试！", 48, true,
     true, true, true, u"导入失败的货品",
     u"货品代码,品名规格(必填),货品类别,主计量单位,辅计量单位,换算率(辅/主),库存数量,最高库存,"
     u"最低库存,进货价,批发价,零售价,失败原因"},
    {ImportWorkerKind::BillLines, u"提示", 48, u"提示", u"导入货品资料失败，请重试！", 48, true,
     false, true, true, nullptr, nullptr},
    {ImportWorkerKind::Contacts, u"系统提示", 48, u"系统提示", u"导入资料失败，请重试！", 48, false,
     false, false, true, u"导入失败的通讯录", u"分组名称,联系人,手机号码,失败原因"},
};

const WorkerProfile& ProfileOf(ImportWorkerKind kind) {
    for (const WorkerProfile& profile : kProfiles) {
        if (profile.kind == kind) {
            return profile;
        }
    }
    // A kind without an entry gets the first profile: its texts, no batches and no export. A new
    // kind therefore needs its own entry above.
    return kProfiles[0];
}

SummaryForm FormOf(ImportWorkerKind kind) {
    switch (kind) {
    case ImportWorkerKind::Products:
        return SummaryForm::Products;
    case ImportWorkerKind::BillLines:
        return SummaryForm::BillLines;
    case ImportWorkerKind::Contacts:
        return SummaryForm::Contacts;
    default:
        // Customers, suppliers and wholesale prices share this form, which reports invalid rows
        // without offering an export.
        return SummaryForm::Partners;
    }
}

// The wait pointer while rows are read; the messages come after it is gone.
class CImportWaitCursor {
public:
    // Without a QApplication there is no pointer to change; the flag then stays false and Restore
    // does nothing.
    CImportWaitCursor() : m_shown(qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (m_shown) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }
    ~CImportWaitCursor() { Restore(); }
    CImportWaitCursor(const CImportWaitCursor&) = delete;
    CImportWaitCursor& operator=(const CImportWaitCursor&) = delete;
    void Restore() {
        // Qt stacks override cursors, so each one set must be restored exactly once. The flag lets
        // Run restore early, before a message box, and makes the later call from the destructor
        // harmless.
        if (m_shown) {
            QApplication::restoreOverrideCursor();
            m_shown = false;
        }
    }

private:
    bool m_shown;
};

// Counters of added, updated and invalid rows.
struct RowCounts {
    int added = 0;
    int updated = 0;
    int invalid = 0;
    void Count(ImportRowResult result) {
        switch (result) {
        case ImportRowResult::Added:
            ++added;
            break;
        case ImportRowResult::Updated:
            ++updated;
            break;
        case ImportRowResult::Invalid:
            ++invalid;
            break;
        }
    }
    void Add(const RowCounts& other) {
        added += other.added;
        updated += other.updated;
        invalid += other.invalid;
    }
};

} // namespace

const char16_t* const CImportFrame::UnreadableText =
    u"无法读取该Excel文件，请确认文件格式是否正确！";

CString CImportRow::Text(int column, int maxLength) const {
    CExcelRange range;
    // Columns count from 1 at the left edge of the used range, not of the sheet. If the range
    // starts at sheet column 3, column 1 reads 3 + 1 - 1 = 3.
    return CUtil::GetExcelCellText(m_sheet, range, m_row, m_firstCol + column - 1, maxLength, TRUE);
}

CString CImportRow::Number(int column) const {
    CExcelRange range;
    return CUtil::GetExcelCellText(m_sheet, range, m_row, m_firstCol + column - 1, 0, FALSE);
}

bool CImportRow::IsError(int column) const {
    CExcelRange range;
    range.Attach(&m_sheet);
    // A cell that cannot be selected counts as no error, and its value is not read.
    return range.SelectCell(m_row, m_firstCol + column - 1) &&
           range.GetValue().kind == CExcelSheet::CellKind::Error;
}

int CImportFrame::Run(const CString& path, CImportWorker& worker) {
    using Clock = std::chrono::steady_clock;
    // A frame used again must not show results of its previous run, even when the workbook fails
    // to open.
    m_outcome = ImportRunOutcome();
    const WorkerProfile& profile = ProfileOf(worker.Kind());
    const Clock::time_point start = Clock::now();
    CExcelSheet sheet;
    // Fails before the wait pointer and the transaction exist, so there is nothing to undo here.
    if (!sheet.Open(path, CExcelSheet::ActiveSheet)) {
        ShowMsgBox(profile.unreadableCaption, UnreadableText, profile.unreadableIcon,
                   MSGBOX_BUTTONS_OK, m_parent);
        return 0;
    }
    m_outcome.workbookRead = true;
    CImportWaitCursor wait;
    const int firstRow = sheet.GetUsedFirstRow();
    const int rowCount = sheet.GetUsedRowCount();
    // Row 1 holds the titles; a range starting lower has none. Every row of the range is
    // read, through its last one.
    const int firstDataRow = firstRow == 1 ? 2 : firstRow;
    // A range from row 1 with 10 rows gives data rows 2 to 10; one from row 3 with 4 rows gives 3
    // to 6. A sheet with only a title row gives first 2 and last 1, so the loop does not run.
    const int lastRow = firstRow + rowCount - 1;

    CImportTransaction transaction(m_db);
    RowCounts stored;
    RowCounts batch;
    CStringArray failedRows;
    // How many entries of failedRows belong to committed batches; a failure cuts the list back to
    // this length.
    int storedFailedRows = 0;
    int sinceCommit = 0;
    auto commitBatch = [&]() {
        // The commit comes first: if it throws, the totals below stay as they were and the batch
        // counts as not stored.
        transaction.Commit();
        stored.Add(batch);
        batch = RowCounts();
        storedFailedRows = static_cast<int>(failedRows.GetSize());
    };
    auto failed = [&]() {
        wait.Restore();
        transaction.Rollback();
        m_outcome.databaseFailed = true;
        // Drops the failed rows of the batch just undone, so the export matches the stored counts.
        // With 2 entries stored and 5 in the list, the last 3 go. The batch counters need no
        // reset, as they are never added to the totals.
        while (failedRows.GetSize() > storedFailedRows) {
            failedRows.RemoveAt(failedRows.GetSize() - 1);
        }
        ShowMsgBox(profile.failureCaption, profile.failureText, profile.failureIcon,
                   MSGBOX_BUTTONS_OK, m_parent);
    };
    try {
        try {
            if (profile.largeImport && rowCount > LargeImportRows) {
                transaction.RaisePageCache();
            }
            // Stands before Begin because SQLite does not switch the journal mode inside an open
            // transaction.
            transaction.KeepJournalsInMemory();
            transaction.Begin();
            for (int row = firstDataRow; rowCount > 0 && row <= lastRow; ++row) {
                if (profile.batches) {
                    // Kinds that count every row do so before the row is read, the others after
                    // it, once the result is known. With a limit of 5000, the first commit of an
                    // every-row kind comes at row 5001 and holds 5000 rows. That row then opens
                    // the next batch uncounted, so later batches hold 5001.
                    sinceCommit += profile.countEveryRow ? 1 : 0;
                    if (sinceCommit > BatchRows) {
                        commitBatch();
                        transaction.Begin();
                        sinceCommit = 0;
                    }
                }
                CString failedRow;
                const ImportRowResult result =
                    worker.ImportRow(CImportRow(sheet, row, sheet.GetUsedFirstCol()), failedRow);
                batch.Count(result);
                // A worker that returns Invalid with an empty failedRow has the row counted but
                // not exported, so the export may hold fewer rows than the invalid count.
                if (result == ImportRowResult::Invalid && profile.exportTitle != nullptr &&
                    !failedRow.IsEmpty()) {
                    failedRows.Add(failedRow);
                }
                if (profile.batches && !profile.countEveryRow && result == ImportRowResult::Added) {
                    ++sinceCommit;
                }
            }
            // For kinds without batches this is the only commit, so their import is stored
            // completely or not at all.
            commitBatch();
        } catch (const CppSQLite3Exception&) {
            failed();
        }
    } catch (...) {
        // Any other failure ends the import the same way: nothing may leave the button
        // handler, and the open batch must not stay half done.
        failed();
    }
    wait.Restore();
    // Measured from before the workbook was opened, so loading the file is part of the time shown.
    m_outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m_outcome.added = stored.added;
    m_outcome.updated = stored.updated;
    m_outcome.invalid = stored.invalid;
    // Also reached after a failure, when earlier batches were stored; skipped when nothing was
    // added or updated.
    if (stored.added + stored.updated > 0) {
        worker.AfterCommit(stored.added, stored.updated);
    }
    if (!m_outcome.databaseFailed || profile.summaryAfterFailure) {
        ShowSummary(worker.Kind(), failedRows);
    }
    // Rows of committed batches stay stored after a failure, so the page reloads for them.
    return stored.added + stored.updated > 0 ? 1 : 0;
}

bool CImportFrame::ShowSummary(ImportWorkerKind kind, const CStringArray& failedRows) {
    const WorkerProfile& profile = ProfileOf(kind);
    const ImportRunOutcome& o = m_outcome;
    const int total = o.added + o.updated + o.invalid;
    CString text;
    CString caption = u"系统提示";
    int icon = MSGBOX_ICON_HINT;
    int buttons = MSGBOX_BUTTONS_OK;
    bool offerExport = false;
    const SummaryForm form = FormOf(kind);
    // Tested first because bill lines use one text whether or not rows were invalid, and never
    // offer an export.
    if (form == SummaryForm::BillLines) {
        text.Format(u"您共处理%d条记录,其中：%d条成功，%d条失败！\r\n\r\n 执行时间：%f秒", total,
                    o.added + o.updated, o.invalid, o.seconds);
        caption = u"导入提示";
    } else if (o.invalid == 0 && form == SummaryForm::Products) {
        text.Format(u"您共处理%d条记录,其中：%d条增加，%d条更新！\r\n\r\n 执行时间：%f秒", total,
                    o.added, o.updated, o.seconds);
        caption = u"导入提示";
    } else if (o.invalid == 0) {
        text.Format(u"您共处理%d条记录,其中：%d条增加，%d条更新！", total, o.added, o.updated);
    } else if (form == SummaryForm::Partners) {
        text.Format(u"您共处理%d条记录,其中：%d条增加，%d条更新,%d条无效", total, o.added,
                    o.updated, o.invalid);
    } else {
        text.Format(u"您共处理%d条记录,其中：%d条增加，%d条更新,%d条无效！\r\n\r\n"
                    u"您需要导出不成功的数据吗？\r\n",
                    total, o.added, o.updated, o.invalid);
        caption = u"导入提示";
        icon = MSGBOX_ICON_WARNING;
        buttons = MSGBOX_BUTTONS_YESNO;
        offerExport = true;
    }
    // Kept before the box opens, so the outcome has the text whatever the user answers.
    m_outcome.summary = text;
    if (profile.largeImport) {
        CSuperLog::WriteLog(text, enLogLevelInfo, true);
    }
    const int answer = ShowMsgBox(caption, text, icon, buttons, m_parent);
    // The null check keeps a kind without an export title from reaching the export below.
    if (!offerExport || answer != MSGBOX_RESULT_OK || profile.exportTitle == nullptr) {
        return false;
    }
    // The leading apostrophe only told Excel to keep the first value as text; the export
    // writes every cell as text.
    CStringArray rows;
    for (int i = 0; i < failedRows.GetSize(); ++i) {
        CString row = failedRows[i];
        // Only one apostrophe at the very start of the row is cut: "'00123,Tea" becomes
        // "00123,Tea". Those in later fields stay.
        if (!row.IsEmpty() && row[0] == u'\'') {
            row = row.Mid(1);
        }
        rows.Add(row);
    }
    // True only when the export reports 1; a declined or failed export gives false.
    return CUtil::ExportListToExcel(profile.exportTitle, profile.exportHeader, rows) == 1;
}
