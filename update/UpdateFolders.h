#pragma once

// The two folders of the migration tool: the installation, where the tool lies beside the
// main program and its shipped scripts, and the program folder, where the account set and
// the other data files are (the same folder unless LUMARO_HOME or the user's data folder
// is used). No Qt.

#include "CString.h"

namespace lumaro_update {

// The folder of the executables, with its separator.
CString GetInstallFolder();
// For tests: the installation from now on; an empty text goes back to the executable's.
void SetInstallFolder(const CString& folder);

} // namespace lumaro_update
