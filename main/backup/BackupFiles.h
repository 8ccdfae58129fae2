#pragma once

// The name rules of local backups: the time-stamped file name, the accepted extensions and
// the folder test. No Qt, so the exit backup of the main window uses them too.

#include "CString.h"
#include "CTime.h"
#include "WinTypes.h"

// TRUE when the folder exists as a directory. Linux has no drive roots: every text is a
// path (resolved as the program resolves paths); "" does not exist.
BOOL FolderExists(const CString& folder);

// TRUE when the name holds ".bak", ".db" or ".lmr" anywhere (so "x.lmr.txt" passes).
BOOL IsBackupFileName(const CString& name);

// folder + "/data_YYYYMMDDhhmmss.bak" for the time.
CString MakeBackupFilePath(const CString& folder, const CTime& time);

// Index of the last "/" or "\" of the path; -1 when it has none.
int LastSeparator(const CString& path);

// Every doubled separator ("\\\\" or "//") reduced to one, as [DataBackup] PATH keeps it.
CString ReduceDoubledSeparators(CString path);
