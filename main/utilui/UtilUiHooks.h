#pragma once

// The desktop services behind the exports and CCommonTool::OpenUrl: the save-file dialog
// and opening a file or page with the desktop's program. Tests replace them so that no
// dialog blocks and nothing is started.

#include "CString.h"
#include "WinTypes.h"

#include <functional>

class QWidget;

// Filters are written as the pages write them: "Excel 文件(*.xlsx)|*.xlsx||".
struct SaveFileRequest {
    CString proposedName;
    CString filter;
    CString title;
    // Whether the dialog itself asks before an existing file is replaced.
    bool confirmOverwrite = true;
};

// The folder picker (its own title; the folder it opens in, "" for the last one) and the
// open-file dialog.
struct FolderPickRequest {
    CString title;
    CString startFolder;
};
struct OpenFileRequest {
    CString filter;
    CString title;
};

// The chosen path, "" when cancelled.
using FolderPickerHook = std::function<CString(const FolderPickRequest& request)>;
using OpenFileDialogHook = std::function<CString(const OpenFileRequest& request)>;
using SaveFileDialogHook = std::function<CString(const SaveFileRequest& request)>;
// TRUE when the target could be handed to the desktop.
using ShellOpenHook = std::function<BOOL(const CString& target)>;

// Each returns the previous hook; an empty hook restores the real service.
SaveFileDialogHook SetSaveFileDialogHook(SaveFileDialogHook hook);
ShellOpenHook SetShellOpenHook(ShellOpenHook hook);
FolderPickerHook SetFolderPickerHook(FolderPickerHook hook);
OpenFileDialogHook SetOpenFileDialogHook(OpenFileDialogHook hook);

// The folder picker with an edit box for the path (modal to the parent, else the active
// window); "" when cancelled.
CString AskFolderPath(const FolderPickRequest& request, QWidget* parent = nullptr);
// The open dialog for an existing file (Qt's has no read-only box).
CString AskOpenFilePath(const OpenFileRequest& request, QWidget* parent = nullptr);

// The save dialog (native look, modal to the active window).
CString AskSaveFilePath(const SaveFileRequest& request, QWidget* parent = nullptr);
// A local path opens as a file, anything else as a URL.
BOOL ShellOpen(const CString& target);
