#pragma once

// The texts the migration tool shows for what the database answered, in Chinese: the
// database's own English text goes to the log only. No Qt.

#include "CString.h"
#include "CppSQLite3.h"

namespace lumaro_update {

// A short Chinese text for an SQLite result code (primary or extended).
CString DatabaseErrorText(int code);
// The Chinese text of a database error of the wrapper.
CString DatabaseErrorText(const CppSQLite3Exception& error);
// A refusal reason as shown: without the database's detail in parentheses, which the log
// keeps.
CString ShownReason(const CString& reason);

} // namespace lumaro_update
