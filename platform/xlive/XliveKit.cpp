#include "XliveKit.h"

#include "ProgramFolder.h"

#include <dlfcn.h>

#include <iostream>

namespace {

template <typename Function> void Bind(void* module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(module, name));
}

CString WithSeparator(const CString& folder) {
    if (folder.IsEmpty() || folder.Right(1) == u"/" || folder.Right(1) == u"\\") {
        return folder;
    }
    return folder + u"/";
}

} // namespace

CString KitLibraryFile(const CString& moduleName) {
    CString lower = moduleName;
    lower.MakeLower();
    return lower == CString(XLIVE_KIT_FILE) ? CString(XLIVE_KIT_LIBRARY) : moduleName;
}

CXliveKit::~CXliveKit() {
    Unload();
}

bool CXliveKit::Load(const CString& folder) {
    Unload();
    const CString file = KitLibraryFile(XLIVE_KIT_FILE);
    if (!folder.IsEmpty()) {
        return LoadFile(ResolveProgramPath(WithSeparator(folder) + file));
    }
    return LoadFile(GetExecutableFolder() + file) || LoadFile(GetProgramFolder() + file);
}

bool CXliveKit::LoadFile(const CString& path) {
    if (!PathFileExists(path)) {
        return false;
    }
    m_module = dlopen(path.ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_module == nullptr) {
        const char* error = dlerror();
        std::cerr << "xlivesdk: " << (error != nullptr ? error : "cannot load") << '\n';
        return false;
    }
    m_strPath = path;
    Bind(m_module, "XLIVE_Login", pfnLogin);
    Bind(m_module, "XLIVE_Relogin", pfnRelogin);
    Bind(m_module, "XLIVE_ForkToken", pfnForkToken);
    Bind(m_module, "XLIVE_NewFolder", pfnNewFolder);
    Bind(m_module, "XLIVE_CreateProgress", pfnCreateProgress);
    Bind(m_module, "XLIVE_QueryProgress", pfnQueryProgress);
    Bind(m_module, "XLIVE_DestroyProgress", pfnDestroyProgress);
    Bind(m_module, "XLIVE_CancelTransport", pfnCancelTransport);
    Bind(m_module, "XLIVE_Upload", pfnUpload);
    Bind(m_module, "XLIVE_Update", pfnUpdate);
    Bind(m_module, "XLIVE_Download", pfnDownload);
    Bind(m_module, "XLIVE_EnumFiles", pfnEnumFiles);
    Bind(m_module, "XLIVE_GetFilesNum", pfnGetFilesNum);
    Bind(m_module, "XLIVE_GetFileType", pfnGetFileType);
    Bind(m_module, "XLIVE_GetFileName", pfnGetFileName);
    Bind(m_module, "XLIVE_GetFileId", pfnGetFileId);
    Bind(m_module, "XLIVE_GetModifyTime", pfnGetModifyTime);
    Bind(m_module, "XLIVE_DestoryFiles", pfnDestoryFiles);
    Bind(m_module, "XLIVE_GetSpace", pfnGetSpace);
    Bind(m_module, "XLIVE_Delete", pfnDelete);
    Bind(m_module, "XLIVE_Rename", pfnRename);
    Bind(m_module, "XLIVE_Move", pfnMove);
    return true;
}

void CXliveKit::Unload() {
    pfnLogin = nullptr;
    pfnRelogin = nullptr;
    pfnForkToken = nullptr;
    pfnNewFolder = nullptr;
    pfnCreateProgress = nullptr;
    pfnQueryProgress = nullptr;
    pfnDestroyProgress = nullptr;
    pfnCancelTransport = nullptr;
    pfnUpload = nullptr;
    pfnUpdate = nullptr;
    pfnDownload = nullptr;
    pfnEnumFiles = nullptr;
    pfnGetFilesNum = nullptr;
    pfnGetFileType = nullptr;
    pfnGetFileName = nullptr;
    pfnGetFileId = nullptr;
    pfnGetModifyTime = nullptr;
    pfnDestoryFiles = nullptr;
    pfnGetSpace = nullptr;
    pfnDelete = nullptr;
    pfnRename = nullptr;
    pfnMove = nullptr;
    if (m_module != nullptr) {
        dlclose(m_module);
        m_module = nullptr;
    }
    m_strPath.Empty();
}

int CXliveKit::BoundCount() const {
    const void* functions[] = {
        reinterpret_cast<const void*>(pfnLogin),
        reinterpret_cast<const void*>(pfnRelogin),
        reinterpret_cast<const void*>(pfnForkToken),
        reinterpret_cast<const void*>(pfnNewFolder),
        reinterpret_cast<const void*>(pfnCreateProgress),
        reinterpret_cast<const void*>(pfnQueryProgress),
        reinterpret_cast<const void*>(pfnDestroyProgress),
        reinterpret_cast<const void*>(pfnCancelTransport),
        reinterpret_cast<const void*>(pfnUpload),
        reinterpret_cast<const void*>(pfnUpdate),
        reinterpret_cast<const void*>(pfnDownload),
        reinterpret_cast<const void*>(pfnEnumFiles),
        reinterpret_cast<const void*>(pfnGetFilesNum),
        reinterpret_cast<const void*>(pfnGetFileType),
        reinterpret_cast<const void*>(pfnGetFileName),
        reinterpret_cast<const void*>(pfnGetFileId),
        reinterpret_cast<const void*>(pfnGetModifyTime),
        reinterpret_cast<const void*>(pfnDestoryFiles),
        reinterpret_cast<const void*>(pfnGetSpace),
        reinterpret_cast<const void*>(pfnDelete),
        reinterpret_cast<const void*>(pfnRename),
        reinterpret_cast<const void*>(pfnMove),
    };
    int count = 0;
    for (const void* function : functions) {
        count += function != nullptr ? 1 : 0;
    }
    return count;
}
