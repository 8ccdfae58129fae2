#pragma once

// The data file the user chose, taken in as a private copy: the file with its rollback
// journal or write-ahead log is copied into a temporary folder of our own, and SQLite
// brings the journal or the log in there. The chosen file and its companions are only
// read. The folder goes with the object. No Qt.

#include "CString.h"

#include <string>

namespace lumaro_update {

class CChosenFileCopy {
public:
    CChosenFileCopy() = default;
    ~CChosenFileCopy();
    CChosenFileCopy(const CChosenFileCopy&) = delete;
    CChosenFileCopy& operator=(const CChosenFileCopy&) = delete;

    // Copies chosen (a regular file) with its "-journal" or "-wal" and lets SQLite recover
    // the copy, which then stands alone in rollback-journal mode. False with the reason for
    // the user (the database's own text, if any, in detail for the log).
    bool Make(const CString& chosen, CString& reason, CString& detail);

    // The recovered copy; empty before Make succeeded.
    const CString& Path() const { return m_path; }

private:
    void RemoveFolder();

    std::string m_folder;
    CString m_path;
};

} // namespace lumaro_update
