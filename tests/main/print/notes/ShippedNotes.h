#pragma once

// The standard templates shipped in resources/BackupNoteFiles and the field captions a
// template asks for.

#include "NoteTemplate.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

inline QString ShippedNoteFolder() {
    return QStringLiteral(LUMARO_SOURCE_DIR "/resources/BackupNoteFiles");
}

inline QStringList ShippedNoteFiles() {
    return QDir(ShippedNoteFolder()).entryList({QStringLiteral("*.ndf")}, QDir::Files, QDir::Name);
}

// Loads a shipped template; a template that does not load fails the test.
inline CNoteTemplate ShippedNote(const QString& file) {
    CNoteTemplate note;
    QString error;
    EXPECT_TRUE(LoadNoteTemplate(ShippedNoteFolder() + u'/' + file, note, &error))
        << file.toStdString() << ": " << error.toStdString();
    return note;
}

// The captions of the data texts of the bands and of the table's columns.
inline std::set<QString> NoteFields(const CNoteTemplate& note) {
    std::set<QString> fields;
    for (const CNoteObject& object : note.objects) {
        if (object.style.type == NOTE_TYPE_FIELD) {
            fields.insert(object.field);
        }
    }
    for (const CNoteColumn& column : note.table.columns) {
        fields.insert(column.field);
    }
    return fields;
}

// The field is one of the captions, as the print dialog matches it: as written or with
// a leading "@".
inline bool IsOneOf(const QString& field, const std::set<QString>& captions) {
    return captions.count(field) != 0 || captions.count(u'@' + field) != 0;
}
