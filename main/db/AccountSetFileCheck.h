#pragma once

// A file taken for an account set (a downloaded backup) checked on a connection of its own,
// so that a worker thread may call it: table SystemInfo with at least one row, and its
// version. Logged as it goes; no widgets.

#include "CString.h"

bool CheckAccountSetFile(const CString& path, CString& version);
