#pragma once

// The migration tool's version texts: its built-in version and the comparisons it decides
// by. The comparisons are the account set's own (each text cut at its own dots); the tool
// adds its length rule.

#include "CString.h"

namespace lumaro_update {

// The account-set version this tool brings data up to; ".0" appended gives five parts.
extern const CString g_strBuiltinVersion;

// -99 when either text has fewer than 7 characters; else -1, 0 or 1 over four parts.
int CompareVersion(const CString& first, const CString& second);
// -1 when first is lower over five parts, else 1 (equal texts give 1).
int CompareScriptVersion(const CString& first, const CString& second);
// "a.b.c.d.sql" becomes "a.b.c.d.0.sql"; other names stay as they are.
CString NormalizeScriptName(const CString& name);

} // namespace lumaro_update
