#pragma once

// The templates shipped in resources: the standard ones in BackupNoteFiles, the receipt in
// SamllNoteFiles and the product-code forms in ProdcodeNoteFiles; and the field captions a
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

// Every shipped template of the three folders as "Folder/File.ndf".
inline QStringList AllShippedNotes() {
    QStringList notes;
    for (const char* folder : {"BackupNoteFiles", "SamllNoteFiles", "ProdcodeNoteFiles"}) {
        const QDir dir(QStringLiteral(LUMARO_SOURCE_DIR "/resources/") + QLatin1String(folder));
        for (const QString& file :
             dir.entryList({QStringLiteral("*.ndf")}, QDir::Files, QDir::Name)) {
            notes << QLatin1String(folder) + u'/' + file;
        }
    }
    return notes;
}

// The file name of a template named as AllShippedNotes names it.
inline QString NoteFileName(const QString& note) {
    return note.section(u'/', -1);
}

// Loads a shipped template, a file of BackupNoteFiles or "Folder/File.ndf"; a template that
// does not load fails the test.
inline CNoteTemplate ShippedNote(const QString& file) {
    CNoteTemplate note;
    QString error;
    const QString path = file.contains(u'/')
                             ? QStringLiteral(LUMARO_SOURCE_DIR "/resources/") + file
                             : ShippedNoteFolder() + u'/' + file;
    EXPECT_TRUE(LoadNoteTemplate(path, note, &error))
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
