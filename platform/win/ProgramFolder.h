#pragma once

// The program folder: where data.lmr, web.info, AWMain.ini, logs and the resource
// folders live "beside the program". In this order: $LUMARO_HOME; the executable's
// folder when writable; otherwise $XDG_DATA_HOME/Lumaro (~/.local/share/Lumaro).

#include "CString.h"

// The program folder with a trailing "/".
CString GetProgramFolder();
// For tests and tools: use this folder from now on (created when missing).
void SetProgramFolder(const CString& folder);
// The folder of the running executable with a trailing "/".
CString GetExecutableFolder();
// Full path of the running executable.
CString GetExecutablePath();

// Turns a path of the business code ("\" separators, any case; relative paths are
// relative to the program folder) into a "/" path, finding existing files and folders
// case-insensitively. Parts that do not exist keep the spelling given.
CString ResolveProgramPath(const CString& path);
std::string ResolveProgramPathUtf8(const CString& path);

bool PathFileExists(const CString& path);
bool PathIsDirectory(const CString& path);
// Creates the folder and its parents.
bool CreateDirectoryTree(const CString& path);
