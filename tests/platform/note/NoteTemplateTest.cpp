// The .ndf format: a template survives a save and a load whole; damaged, foreign and newer
// files are refused without touching what the control holds; a failed save keeps the file.

#include "NoteTemplate.h"
#include "FakeNotePrinter.h"
#include "Note.h"
#include "NoteSamples.h"
#include "QtTestApplication.h"
#include "TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Adds to SampleNote, whose objects stand at 0 (title), 1 (customer field), 2 (line) and 3 (footer
// total), so the box becomes 4 and the picture 5. The save and load test reads objects by these
// positions: append a new kind at the end, or its indexes point at the wrong object.
CNoteTemplate EveryKindOfObject() {
    CNoteTemplate note = SampleNote();
    note.pageKind = 1;
    // Fractions of a millimetre, so a format that rounded positions to whole numbers would be
    // noticed on loading.
    CNoteObject box = SampleObject(NOTE_TYPE_RECT, {1.5, 2.25, 30, 12});
    box.lineWidthMm = 0.8;
    box.style.lineColor = 0x0000FF;
    box.style.layer = 3;
    note.objects.push_back(box);
    CNoteObject picture = SampleObject(NOTE_TYPE_PICTURE, {50, 2, 10, 10});
    // The length 27 is given by hand: 8 bytes of signature and 19 of text. The bytes are no
    // decodable image, so the round trip holds the format to keeping picture data byte for byte
    // without needing to draw it.
    picture.picture = QByteArray("\x89PNG\r\n\x1a\n-not-a-real-picture", 27);
    note.objects.push_back(picture);
    note.objects[0].font = CNoteFont{QStringLiteral("宋体"), 16, true};
    note.objects[0].align = CNoteAlign::Center;
    note.objects[0].style.printVisible = false;
    note.objects[1].style.textColor = 0x00FF00;
    note.table.rules.lineColor = 0x123456;
    note.table.cells.printVisible = false;
    note.paper.sizeMm = QSizeF(80, 140);
    // Left 4 and right 4.5 differ on purpose of the comparison after loading: exchanging the two
    // sides would show.
    note.paper.marginsMm = QMarginsF(4, 3, 4.5, 3);
    return note;
}

} // namespace

// Compares in two ways. Equal JSON covers whatever the writer puts out, but a property the writer
// left out would be absent on both sides and still compare equal; the checks of single fields
// below catch that.
TEST(NoteTemplateTest, SaveAndLoadGiveTheSameTemplate) {
    TempFolder folder;
    const CNoteTemplate note = EveryKindOfObject();
    const QString path = QString::fromStdString(folder.file("sub/Round.ndf"));
    ASSERT_TRUE(SaveNoteTemplate(path, note)); // the missing folder is made
    CNoteTemplate loaded;
    QString error;
    ASSERT_TRUE(LoadNoteTemplate(path, loaded, &error)) << error.toStdString();
    EXPECT_EQ(NoteTemplateToJson(note), NoteTemplateToJson(loaded));
    // An assertion that stops the test, because the lines below index up to objects[5] and would
    // read past the end of a shorter list.
    ASSERT_EQ(note.objects.size(), loaded.objects.size());
    EXPECT_EQ(1, loaded.pageKind);
    EXPECT_EQ(note.objects[5].picture, loaded.objects[5].picture);
    EXPECT_FALSE(loaded.objects[0].style.printVisible);
    EXPECT_EQ(CNoteAlign::Center, loaded.objects[0].align);
    EXPECT_TRUE(loaded.objects[0].font.bold);
    EXPECT_EQ(CNoteBand::Footer, loaded.objects[3].band);
    EXPECT_EQ(COLORREF(0x123456), loaded.table.rules.lineColor);
    EXPECT_EQ(QStringLiteral("@金额"), loaded.table.columns[1].field);
    EXPECT_DOUBLE_EQ(2.25, loaded.objects[4].rectMm.y());
    EXPECT_EQ(QSizeF(80, 140), loaded.paper.sizeMm);
    EXPECT_EQ(QMarginsF(4, 3, 4.5, 3), loaded.paper.marginsMm);
}

// The folder macro is joined to the path as a string literal at compile time, so the file is found
// in the source tree whatever the working directory is. Changing the bill's page kind or its
// number of columns means changing the two expectations here as well.
TEST(NoteTemplateTest, TheShippedSaleBillLoads) {
    CNoteTemplate note;
    QString error;
    ASSERT_TRUE(LoadNoteTemplate(
        QStringLiteral(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles/SaleBill.ndf"), note, &error))
        << error.toStdString();
    EXPECT_EQ(2, note.pageKind);
    EXPECT_EQ(8u, note.table.columns.size());
}

// Each row goes through two doors: the parser alone, fed with the bytes, and the control, fed with
// a file of the same bytes. After each refusal the control must still hold the template loaded
// before the loop.
TEST(NoteTemplateTest, DamagedForeignAndNewerFilesAreRefusedAndTheLoadedOneStays) {
    EnsureTestApplication();
    // Declared before the CNote, so it is destroyed after it and covers the control's whole life.
    CFakeNotePrinterScope printer;
    TempFolder folder;
    ASSERT_TRUE(SaveNoteTemplate(QString::fromStdString(folder.file("good.ndf")), SampleNote()));
    const QByteArray good = QByteArray::fromStdString(folder.read("good.ndf"));
    // Parses the good file anew for each call, so edits do not add up: a row built this way
    // differs from a loadable file only by its own edit, and a refusal can be put down to that
    // edit.
    const auto edited = [&good](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject json = QJsonDocument::fromJson(good).object();
        edit(json);
        return QJsonDocument(json).toJson();
    };
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Row> rows = {
        {"empty file", QByteArray()},
        {"cut in the middle", good.left(good.size() / 2)},
        {"binary bytes", QByteArray("\x00\x01\x02\xff\xfe", 5)},
        {"a JSON array", QByteArray("[1,2,3]")},
        {"another format", edited([](QJsonObject& j) { j["format"] = "other"; })},
        {"newer version", edited([](QJsonObject& j) { j["version"] = NDF_VERSION + 1; })},
        {"no version", edited([](QJsonObject& j) { j.remove("version"); })},
        {"page kind 7", edited([](QJsonObject& j) { j["pageKind"] = 7; })},
        {"objects not an array", edited([](QJsonObject& j) { j["objects"] = "x"; })},
        {"unknown object type", edited([](QJsonObject& j) {
             // Qt's toArray and toObject return copies. The changed object has to be put back into
             // the array and the array back into the document, or the row would hold the unchanged
             // good file and load.
             QJsonArray objects = j["objects"].toArray();
             QJsonObject first = objects[0].toObject();
             first["type"] = 42;
             objects[0] = first;
             j["objects"] = objects;
         })},
        {"rect of three numbers", edited([](QJsonObject& j) {
             QJsonArray objects = j["objects"].toArray();
             QJsonObject first = objects[0].toObject();
             first["rect"] = QJsonArray{1, 2, 3};
             objects[0] = first;
             j["objects"] = objects;
         })},
        {"huge position", edited([](QJsonObject& j) {
             QJsonArray objects = j["objects"].toArray();
             QJsonObject first = objects[0].toObject();
             // 1e300 is a valid JSON number and fits a double, so parsing lets it through and only
             // a check of the range can refuse it.
             first["rect"] = QJsonArray{1e300, 2, 3, 4};
             objects[0] = first;
             j["objects"] = objects;
         })},
        {"column without width", edited([](QJsonObject& j) {
             QJsonObject table = j["table"].toObject();
             QJsonArray columns = table["columns"].toArray();
             QJsonObject column = columns[0].toObject();
             // Three levels of copies here: the column goes back into the columns, these into the
             // table, and the table into the document.
             column.remove("width");
             columns[0] = column;
             table["columns"] = columns;
             j["table"] = table;
         })},
        {"broken picture", edited([](QJsonObject& j) {
             QJsonArray objects = j["objects"].toArray();
             // The type is known and the rectangle has its four numbers, which leaves the picture
             // text as the one reason to refuse the object.
             objects.append(QJsonObject{{"type", NOTE_TYPE_PICTURE},
                                        {"rect", QJsonArray{0, 0, 1, 1}},
                                        {"picture", "***"}});
             j["objects"] = objects;
         })},
        {"broken overlay picture", edited([](QJsonObject& j) {
             j["overlay"] = QJsonObject{{"rect", QJsonArray{0, 0, 10, 10}}, {"picture", "***"}};
         })},
        {"paper without a height", edited([](QJsonObject& j) {
             j["paper"] = QJsonObject{{"width", 80}};
         })},
        {"paper of 1 mm", edited([](QJsonObject& j) {
             j["paper"] = QJsonObject{{"width", 1}, {"height", 140}};
         })},
        {"margins wider than the paper", edited([](QJsonObject& j) {
             // Left 40 and right 40 use up the 80 mm exactly. The limit itself is thus refused:
             // margins have to leave some width to print on.
             j["paper"] =
                 QJsonObject{{"width", 80}, {"height", 140}, {"margins", QJsonArray{40, 3, 40, 3}}};
         })},
        {"a negative margin", edited([](QJsonObject& j) {
             // With -1 and 4 the remaining width would be 77 of 80 mm, so the sum is no reason to
             // refuse; the sign is.
             j["paper"] =
                 QJsonObject{{"width", 80}, {"height", 140}, {"margins", QJsonArray{-1, 3, 4, 3}}};
         })},
        {"overlay without a place", edited([](QJsonObject& j) {
             j["overlay"] = QJsonObject{{"picture", "iVBORw0KGgo="}};
         })},
    };
    // One control serves all rows, so a row that damaged the held template would also be noticed
    // in the rows after it.
    CNote note;
    ASSERT_EQ(NOTE_LOAD_OK, note.LoadTemplate(CString(folder.file("good.ndf"))));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.write("bad.ndf", row.bytes.toStdString());
        CNoteTemplate parsed;
        EXPECT_FALSE(NoteTemplateFromJson(row.bytes, parsed));
        EXPECT_EQ(NOTE_LOAD_UNREADABLE, note.LoadTemplate(CString(folder.file("bad.ndf"))));
        EXPECT_FALSE(note.LastError().IsEmpty());
        // Stops the test if the template is gone, since the next line reads it.
        ASSERT_TRUE(note.HasTemplate());
        EXPECT_EQ(NoteTemplateToJson(SampleNote()), NoteTemplateToJson(note.Template()));
    }
    // A file that is not there has a result of its own, distinct from one that is there but cannot
    // be read.
    EXPECT_EQ(NOTE_LOAD_MISSING, note.LoadTemplate(CString(folder.file("none.ndf"))));
}

TEST(NoteTemplateTest, ASaveWhereNoFolderCanBeMadeFailsAndWritesNothing) {
    TempFolder folder;
    folder.write("blocker", "x"); // a file where the folder would have to be
    QString error;
    EXPECT_FALSE(SaveNoteTemplate(QString::fromStdString(folder.file("blocker/keep.ndf")),
                                  SampleNote(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Reading "x" back shows that the save did not remove or overwrite the file to make room for
    // the folder.
    EXPECT_EQ("x", folder.read("blocker"));
}
