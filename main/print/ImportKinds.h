#pragma once

// The import kinds of the import dialog: the name the dialog shows, the template's name
// and the column titles in the first row of its templates. The template writer of the
// build and the dialog share them.

// Kinds 1 to 7 as the openers set them.
constexpr int kImportKindFirst = 1;
constexpr int kImportKindLast = 7;

struct ImportKindInfo {
    int kind;
    const char16_t* name;         // "%s" of the dialog's texts
    const char16_t* templateName; // the template files' name without extension
    bool hasTextTemplate;         // the bill-line kinds also read text files
    const char16_t* titles;       // the first row, comma-separated
};

// Null for a kind outside 1 to 7.
const ImportKindInfo* FindImportKind(int kind);
