#pragma once

// The program folder: where data.lmr, web.info, AWMain.ini, logs and the resource
// folders live "beside the program". In this order: $LUMARO_HOME; the executable's
// folder when writable; otherwise $XDG_DATA_HOME/Lumaro (~/.local/share/Lumaro).

#include "CString.h"

#include <string>

// The program folder with a trailing "/". Chosen once (FindProgramFolder) and kept.
CString GetProgramFolder();
// For tests and tools: use this folder from now on (created when missing).
void SetProgramFolder(const CString& folder);
// Applies the order above now, without the kept choice: creates $LUMARO_HOME when
// missing, and in the last case creates the user's folder and copies the resource
// folders into it. executableFolder stands for the installation's folder.
CString FindProgramFolder(const CString& executableFolder);
// $XDG_DATA_HOME/Lumaro/ (default ~/.local/share/Lumaro/); not created here.
CString GetUserDataFolder();
// Copies every sub-folder of installFolder, and the resource files beside the program
// (area.lmr), into dataFolder when it is missing there or when dataFolder's resource
// stamp is not version; files that hold user data
// (data.lmr, web.info, *.ini) are copied only when missing. Records version in the
// stamp when every copy succeeded. False (and a line on standard error) on a failure.
bool CopyResourceFolders(const CString& installFolder, const CString& dataFolder,
                         const CString& version);
// The folder of the running executable with a trailing "/".
CString GetExecutableFolder();
// Full path of the running executable.
CString GetExecutablePath();
// The installation folder with a trailing "/": where the executables are (the main
// program and its version, the folder an upgrade unpacks into). The running
// executable's folder unless set; it differs from the program folder with $LUMARO_HOME
// or the user's data folder.
CString GetInstallFolder();
// For tests and tools: use this folder as the installation folder from now on; an empty
// text goes back to the running executable's folder.
void SetInstallFolder(const CString& folder);

// Turns a path of the business code ("\" separators, any case; relative paths and
// paths with a leading "\" are relative to the program folder) into a "/" path,
// finding existing files and folders case-insensitively. Parts that do not exist keep
// the spelling given; a trailing separator is kept.
CString ResolveProgramPath(const CString& path);
std::string ResolveProgramPathUtf8(const CString& path);

// These resolve their argument with ResolveProgramPath.
bool PathFileExists(const CString& path);
bool PathIsDirectory(const CString& path);
// Creates the folder and its parents.
bool CreateDirectoryTree(const CString& path);
