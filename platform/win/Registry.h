#pragma once

// The registry of the current user: keys and string values kept in the ini file
// "registry.ini" of the user's configuration folder ($XDG_CONFIG_HOME/Lumaro, default
// ~/.config/Lumaro), one section per key path ("HKEY_CURRENT_USER\Software\..."), one
// entry per value. The folder is created for the user alone. No Qt.

#include "CString.h"
#include "WinTypes.h"

#include <cstdint>

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;

class CRegKey {
public:
    CRegKey() = default;

    // Opens the key when it holds a value; ERROR_FILE_NOT_FOUND otherwise.
    LONG Open(HKEY root, LPCTSTR subKey);
    // Opens the key, made when missing (it appears in the file with its first value).
    LONG Create(HKEY root, LPCTSTR subKey);
    void Close();

    LONG SetStringValue(LPCTSTR name, LPCTSTR value);
    LONG QueryStringValue(LPCTSTR name, CString& value) const;
    LONG DeleteValue(LPCTSTR name);
    // The key's default (unnamed) value, kept as the entry "@" (no named value is called so).
    LONG SetDefaultValue(LPCTSTR value);
    LONG QueryDefaultValue(CString& value) const;

    // The file behind every key; empty when there is no configuration folder.
    static CString StoreFile();

private:
    // The entry of a value ("@" for the default one); a null entry is refused.
    LONG SetEntry(LPCTSTR entry, LPCTSTR value);
    LONG QueryEntry(LPCTSTR entry, CString& value) const;

    CString m_strSection; // empty while closed
};
