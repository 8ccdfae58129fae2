#pragma once

// The program's side of the cloud-storage kit: loads the kit library at run time and binds
// its 22 functions by name. A function the kit does not export stays null, and the caller
// treats a call of it as failed.

#include "CString.h"
#include "XliveSdk.h"

// The kit's file as the callers name it, and the library that stands for it here.
constexpr const char16_t* XLIVE_KIT_FILE = u"xlivesdk.dll";
constexpr const char16_t* XLIVE_KIT_LIBRARY = u"libxlivesdk.so";

// The library file that stands for a Windows module name: "xlivesdk.dll" (any case) gives
// "libxlivesdk.so"; other names stay as they are.
CString KitLibraryFile(const CString& moduleName);

class CXliveKit {
public:
    CXliveKit() = default;
    ~CXliveKit();
    CXliveKit(const CXliveKit&) = delete;
    CXliveKit& operator=(const CXliveKit&) = delete;

    // Loads the kit from the folder (with or without a trailing separator) and binds its
    // functions; false when the library cannot be loaded. An empty folder looks in the
    // executable's folder, then in the program folder.
    bool Load(const CString& folder = CString());
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }
    // The path that was loaded.
    const CString& LoadedPath() const { return m_strPath; }

    decltype(&XLIVE_Login) pfnLogin = nullptr;
    decltype(&XLIVE_Relogin) pfnRelogin = nullptr;
    decltype(&XLIVE_ForkToken) pfnForkToken = nullptr;
    decltype(&XLIVE_NewFolder) pfnNewFolder = nullptr;
    decltype(&XLIVE_CreateProgress) pfnCreateProgress = nullptr;
    decltype(&XLIVE_QueryProgress) pfnQueryProgress = nullptr;
    decltype(&XLIVE_DestroyProgress) pfnDestroyProgress = nullptr;
    decltype(&XLIVE_CancelTransport) pfnCancelTransport = nullptr;
    decltype(&XLIVE_Upload) pfnUpload = nullptr;
    decltype(&XLIVE_Update) pfnUpdate = nullptr;
    decltype(&XLIVE_Download) pfnDownload = nullptr;
    decltype(&XLIVE_EnumFiles) pfnEnumFiles = nullptr;
    decltype(&XLIVE_GetFilesNum) pfnGetFilesNum = nullptr;
    decltype(&XLIVE_GetFileType) pfnGetFileType = nullptr;
    decltype(&XLIVE_GetFileName) pfnGetFileName = nullptr;
    decltype(&XLIVE_GetFileId) pfnGetFileId = nullptr;
    decltype(&XLIVE_GetModifyTime) pfnGetModifyTime = nullptr;
    decltype(&XLIVE_DestoryFiles) pfnDestoryFiles = nullptr;
    decltype(&XLIVE_GetSpace) pfnGetSpace = nullptr;
    decltype(&XLIVE_Delete) pfnDelete = nullptr;
    decltype(&XLIVE_Rename) pfnRename = nullptr;
    decltype(&XLIVE_Move) pfnMove = nullptr;

    // How many of the 22 functions are bound.
    int BoundCount() const;

private:
    bool LoadFile(const CString& path);

    void* m_module = nullptr;
    CString m_strPath;
};
