// The designer on a template of 2,000 objects: select all, move by a key, undo, save and
// load, against the same rows written, moved and read back with plain SQLite. The ratio
// counter is the designer's time over the SQLite one.

#include "BenchApplication.h"
#include "CppSQLite3.h"
#include "Note.h"
#include "NoteTemplate.h"
#include "QtText.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kObjects = 2000;

// Builds the same objects at each call, so the designer and the SQLite side work on equal data.
CNoteTemplate ManyObjects() {
    CNoteTemplate note;
    for (int i = 0; i < kObjects; ++i) {
        CNoteObject object;
        // The types take turns: object 0 is a line, 1 a text, 2 a field, 3 a line again.
        object.style.type =
            i % 3 == 0 ? NOTE_TYPE_LINE : (i % 3 == 1 ? NOTE_TYPE_TEXT : NOTE_TYPE_FIELD);
        // Forty objects to a row, with integer division giving the row: object 85 has column 5 and
        // row 2, so x is 25 and y is 4. At 20 by 4 with steps of 5 and 2, neighbours overlap.
        object.rectMm = QRectF(i % 40 * 5, i / 40 * 2, 20, 4);
        object.text = QStringLiteral("文本%1").arg(i);
        object.field = QStringLiteral("@字段%1").arg(i);
        note.objects.push_back(object);
    }
    return note;
}

// sendEvent handles the key before it returns and does not take ownership, so the event can live
// on the stack and the next step sees the result.
void Key(CNote& note, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&note, &press);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rows: written, moved, the move taken back, and read again.
double PlainSqlite(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    CppSQLite3DB db;
    db.open(CString(path));
    db.execDML(u"create table if not exists obj(id integer primary key, type int, x real, y real,"
               u" w real, h real, text text, field text)");
    // The file stays between iterations, so old rows must go first or IDs 0 to 1999 would clash
    // with the primary key.
    db.execDML(u"delete from obj");
    db.execDML(u"begin transaction");
    CppSQLite3Statement insert =
        db.compileStatement(u"insert into obj values(?, ?, ?, ?, ?, ?, ?, ?)");
    const CNoteTemplate note = ManyObjects();
    for (int i = 0; i < kObjects; ++i) {
        const CNoteObject& object = note.objects[static_cast<std::size_t>(i)];
        insert.bind(1, i);
        insert.bind(2, object.style.type);
        insert.bind(3, object.rectMm.x());
        insert.bind(4, object.rectMm.y());
        insert.bind(5, object.rectMm.width());
        insert.bind(6, object.rectMm.height());
        insert.bind(7, CStringOf(object.text));
        insert.bind(8, CStringOf(object.field));
        insert.execDML();
    }
    // Object 85 goes from x 25 to 26 and back to 25, like the designer's move and undo.
    db.execDML(u"update obj set x = x + 1");
    db.execDML(u"update obj set x = x - 1");
    db.execDML(u"commit transaction");
    double sum = 0;
    CppSQLite3Query rows = db.execQuery(u"select x, y, w, h, text, field from obj");
    for (; !rows.eof(); rows.nextRow()) {
        sum += rows.getFloatField(0);
    }
    benchmark::DoNotOptimize(sum);
    return Seconds(start);
}

void BM_DesignTwoThousandObjects(benchmark::State& state) {
    BenchApplication();
    const auto folder = std::filesystem::temp_directory_path() / "lumaro-bench-design";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "many.ndf").string();
    const std::string saved = (folder / "saved.ndf").string();
    // Written once, outside the timing; each iteration loads it afresh.
    SaveNoteTemplate(QString::fromStdString(source), ManyObjects());
    CNote note;
    note.resize(1000, 700);
    double design = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (note.LoadTemplate(CString(source)) != NOTE_LOAD_OK) {
            state.SkipWithError("template not loaded");
            return;
        }
        // The order matters: the arrow key moves what Ctrl+A selected, and Ctrl+Z then takes that
        // move back.
        Key(note, Qt::Key_A, Qt::ControlModifier);
        Key(note, Qt::Key_Right);
        Key(note, Qt::Key_Z, Qt::ControlModifier);
        // The selection must still hold all 2,000 objects after the undo; otherwise the time would
        // be for less work, and the run is given up.
        if (note.DesignSelection().size() != kObjects || !note.SaveTemplate(CString(saved))) {
            state.SkipWithError("designer steps failed");
            return;
        }
        design += Seconds(start);
        // The SQLite run is kept out of the reported time; the ratio comes from the two sums taken
        // with Seconds.
        state.PauseTiming();
        plain += PlainSqlite((folder / "plain.db").string());
        state.ResumeTiming();
    }
    state.counters["ratio_to_sqlite"] = design / plain;
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_DesignTwoThousandObjects)->Unit(benchmark::kMillisecond)->Iterations(5);
