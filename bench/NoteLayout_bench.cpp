// Laying out a print of 10,000 staged entries through the print dialog: every field value
// is asked from the staging rows as the dialog answers the control; beside it a plain read of
// the same staging rows.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "Note.h"
#include "NotePrintDlg.h"
#include "NoteTemplate.h"
#include "PageContext.h"
#include "PrintData.h"
#include "QtText.h"

#include <QApplication>

namespace {

constexpr int kEntries = 10000;

// One field at the top, 5 high, and below it, from y 8, a table of six columns, each 35 wide.
CNoteTemplate JournalNote() {
    CNoteTemplate note;
    CNoteObject shop;
    shop.style.type = NOTE_TYPE_FIELD;
    shop.field = QStringLiteral("@店铺名称");
    shop.rectMm = QRectF(0, 0, 80, 5);
    note.objects.push_back(shop);
    note.table.originMm = QPointF(0, 8);
    for (const char* caption : {"@行号", "@业务日期", "@摘要", "@收入", "@支出", "@结余"}) {
        note.table.columns.push_back({QString(), QString::fromUtf8(caption), 35, CNoteAlign::Left});
    }
    return note;
}

// The staged journal entries, in one transaction.
void StageEntries(CppSQLite3DB& db) {
    // Six insert calls an entry make 60,000 in all; without the transaction each would commit on
    // its own. SQLite refuses a nested begin, so the caller must not have one open.
    db.execDML(u"begin transaction;");
    for (int entry = 1; entry <= kEntries; ++entry) {
        CPrintData::InsertRowNo(db, entry, u"资金流水");
        CPrintData::InsertRow(db, entry, u"AccountDate", u"2012-03-05", u"资金流水",
                              CPrintData::kVarchar);
        CPrintData::InsertRow(db, entry, u"AccountDesp", u"收款", u"资金流水",
                              CPrintData::kVarchar);
        // Amounts are staged as text with eight decimals: entry 42 gives 42.00000000. The balance
        // repeats the entry's own amount and is no running total.
        CPrintData::InsertRow(db, entry, u"InAmount", Text(u"%d.00000000", entry), u"资金流水",
                              CPrintData::kMoney);
        CPrintData::InsertRow(db, entry, u"OutAmount", u"0.00000000", u"资金流水",
                              CPrintData::kMoney);
        CPrintData::InsertRow(db, entry, u"Balance", Text(u"%d.00000000", entry), u"资金流水",
                              CPrintData::kMoney);
    }
    db.execDML(u"commit transaction;");
}

void BM_LayOutTenThousandStagedEntries(benchmark::State& state) {
    BenchApplication();
    CPageContext context;
    // mkdtemp writes the unique name over the six X characters, so it needs the string's own
    // writable buffer.
    std::string folder = (std::filesystem::temp_directory_path() / "lumaro-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temp folder");
        return;
    }
    // The slash is needed because file names are appended directly to the program folder, as for
    // Journal.ndf below.
    const CString home = CString(folder) + u"/";
    SetProgramFolder(home);
    // Opened on the context's own connections, so the rows staged through context.m_db are in the
    // database that the dialog is given.
    CAccountSetDB accountSet(context.m_db, context.m_dbWeb, home);
    CString error;
    if (!accountSet.OpenDataBase(error)) {
        state.SkipWithError(error.ToUtf8().c_str());
        return;
    }
    StageEntries(context.m_db);
    const QString path = QStringOf(GetProgramFolder()) + QStringLiteral("Journal.ndf");
    SaveNoteTemplate(path, JournalNote());

    CNotePrintDlg dialog(context);
    // Must be the same text as the bill type in StageEntries, which the row count at the end also
    // filters on.
    dialog.m_strNoteType = u"资金流水";
    if (dialog.m_ctrlNote.LoadTemplate(CStringOf(path)) != NOTE_LOAD_OK) {
        state.SkipWithError("template not loaded");
        return;
    }
    dialog.m_ctrlNote.SetEntryCount(1, kEntries);
    // At 18 a page, 10,000 entries fill 555 pages with 9,990 and leave 10 for a 556th.
    dialog.m_ctrlNote.SetEntriesPerPage(18);
    std::size_t pages = 0;
    for (auto _ : state) {
        // As a print lays out: between the control's "PrePrint" and "EndPrint".
        QVariant none;
        // Both notifications are inside the loop, so the dialog's work on them is part of the
        // measured time.
        dialog.OnControlNotify(u"PrePrint", QVariant(), QVariant(), none);
        const CNoteDocument document = dialog.m_ctrlNote.LayoutDocument();
        dialog.OnControlNotify(u"EndPrint", QVariant(), QVariant(), none);
        pages = document.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    // Gives a rate in entries, not pages: three iterations count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * kEntries);
    // The staging rows laid out.
    state.counters["rows"] =
        context.m_db.execScalar(u"select count(*) from SysPrintData where BillType='资金流水'");
    // The connections are closed before their folder is deleted, while the dialog and the context
    // still exist.
    context.m_db.close();
    context.m_dbWeb.close();
    std::error_code ignored;
    // With the error code passed in, a failed delete does not throw and leaves the result
    // standing.
    std::filesystem::remove_all(folder, ignored);
}

// The same staging rows read by a plain query, every value of every entry.
void BM_PlainStagedEntries(benchmark::State& state) {
    BenchAccountSet set;
    StageEntries(set.db);
    long rows = 0;
    for (auto _ : state) {
        // The query is prepared anew in each iteration, so that cost is counted too.
        CppSQLite3Query query = set.db.execQuery(
            u"select RecordNo, EntryNo, KeyWordName, KeyWordValue, KeyWordType from SysPrintData "
            u"where BillType='资金流水' order by EntryNo, RecordNo");
        // Reset for each pass, so the counter shows the rows of one read and not the sum over the
        // iterations.
        rows = 0;
        for (; !query.eof(); query.nextRow()) {
            for (int field = 0; field < 5; ++field) {
                // Every column is fetched as text and made into a CString, so the baseline also
                // pays for building strings.
                benchmark::DoNotOptimize(CString(query.getStringField(field)));
            }
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(BM_PlainStagedEntries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayOutTenThousandStagedEntries)->Unit(benchmark::kMillisecond)->Iterations(3);
