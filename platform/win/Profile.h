#pragma once

// Ini profile functions over UTF-8 ini files. The file name may be a "\" path of
// the program folder; it is resolved with ResolveProgramPath.

#include "CString.h"
#include "WinTypes.h"

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, int defaultValue, LPCTSTR fileName);
// Copies at most size-1 characters and a terminating zero; returns the characters copied.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer,
                              DWORD size, LPCTSTR fileName);
CString GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue,
                                LPCTSTR fileName);
// A null key removes the section, a null value removes the key.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);
