#pragma once

// The plain message box of the business-logic library. The main program installs
// its message box; tests record; the default writes to standard error.

#include "CString.h"
#include "WinTypes.h"

#include <functional>

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHook = std::function<int(const CString& text, const CString& caption, UINT type)>;

// Returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
int AfxMessageBox(const CString& text, UINT type = MB_OK);
int MessageBox(const CString& text, const CString& caption, UINT type = MB_OK);
