#pragma once

// The temporary files of backups and safety copies. Each is made beside its target under a
// hidden name ".NAME.tmp-XXXXXX" and noted in a record of the program folder before it is
// created, so that a copy cut short by a crash or a kill is removed at the next start, even
// in a folder the program no longer knows. No Qt.

#include "CString.h"

#include <string>

namespace backup_temporaries {

// The record of the program folder (a folder with its trailing separator).
std::string RecordPath(const CString& appDir);

// Notes and creates an empty temporary file beside target; its path, or "" with the reason.
std::string Create(const std::string& target, const CString& appDir, CString& strError);

// Removes the file and its journal.
void Remove(const std::string& temporary);

// Whether a file name has the form of our temporary files.
bool IsTemporaryName(const std::string& name);

// At start: removes every temporary file the record names, with its journal, and the record.
// Only names of the temporary form are touched; those in a folder that is not there now (a
// disk not plugged in) stay in the record for a later start. The number of files removed.
int RemoveLeftovers(const CString& appDir);

} // namespace backup_temporaries
