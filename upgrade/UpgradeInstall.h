#pragma once

// The install step's work without a window: the plain file name of a download, the
// package moved with its signature, and the main program's process found, waited for and
// ended (the package itself is unpacked by safe_unpack). No Qt.

#include "CString.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace upgrade_install {

// The last piece of the name after "/" or "\"; "" when it is empty, "." or "..".
CString PlainFileName(const CString& name);

// The name with the version inserted before its last four characters (at the start of a
// shorter name): Setup.exe, 2.0.9.0 -> Setup2.0.9.0.exe. "" when the result is no plain
// file name.
CString KeptFileName(const CString& name, const CString& version);

// Moves the file and its ".sig" beside it to the target (replacing, copying across file
// systems). False with the reason when either cannot be moved.
bool MoveWithSignature(const std::string& from, const std::string& to, std::string& why);

// The first process of this user (in /proc order, not this one) whose executable's file
// name is name and which runs from one of the folders (any folder when none is given);
// 0 when there is none.
pid_t FindProcessByName(const std::string& name, const std::vector<std::string>& folders);
// Whether the process has ended (gone, or only a zombie left).
bool ProcessEnded(pid_t pid);

} // namespace upgrade_install
