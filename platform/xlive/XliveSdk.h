#pragma once

// The cloud-storage kit's functions, as libxlivesdk.so exports them (C names, looked up by
// name at run time). Texts are BSTRs; every BSTR the kit hands out through a BSTR* belongs
// to the caller. Identifiers are opaque texts: the caller only passes them back.

#include "Bstr.h"

#include <cstdint>

using XLIVE_RESULT = std::int32_t;
// Progress and file-list handles; 0 is no handle.
using XLIVE_HANDLE = std::uintptr_t;

constexpr XLIVE_RESULT XLIVE_OK = 0;
constexpr XLIVE_RESULT XLIVE_E_WRONG_PASSWORD = static_cast<XLIVE_RESULT>(0x80041017u);
constexpr XLIVE_RESULT XLIVE_E_NO_SPACE = static_cast<XLIVE_RESULT>(0x8004101Cu);
constexpr XLIVE_RESULT XLIVE_E_INVALID_ARG = static_cast<XLIVE_RESULT>(0x80070057u);
// The server could not be reached, or the connection broke.
constexpr XLIVE_RESULT XLIVE_E_NETWORK = static_cast<XLIVE_RESULT>(0x80041001u);
// The server stayed silent past the time-out.
constexpr XLIVE_RESULT XLIVE_E_TIMEOUT = static_cast<XLIVE_RESULT>(0x80041002u);
// An answer the kit does not expect.
constexpr XLIVE_RESULT XLIVE_E_SERVER = static_cast<XLIVE_RESULT>(0x80041003u);
constexpr XLIVE_RESULT XLIVE_E_NOT_FOUND = static_cast<XLIVE_RESULT>(0x80041004u);
constexpr XLIVE_RESULT XLIVE_E_CANCELLED = static_cast<XLIVE_RESULT>(0x80041005u);
// No login of that token.
constexpr XLIVE_RESULT XLIVE_E_BAD_TOKEN = static_cast<XLIVE_RESULT>(0x80041006u);
// The server setting asks for plain HTTP to a host that is not this machine.
constexpr XLIVE_RESULT XLIVE_E_INSECURE = static_cast<XLIVE_RESULT>(0x80041007u);
// A local file could not be read or written.
constexpr XLIVE_RESULT XLIVE_E_LOCAL_FILE = static_cast<XLIVE_RESULT>(0x80041008u);
// The server does not report what was asked (the space of an account).
constexpr XLIVE_RESULT XLIVE_E_NOT_SUPPORTED = static_cast<XLIVE_RESULT>(0x80041009u);
// An entry of the new name exists already.
constexpr XLIVE_RESULT XLIVE_E_EXISTS = static_cast<XLIVE_RESULT>(0x8004100Au);
// The kit's settings file names no usable server.
constexpr XLIVE_RESULT XLIVE_E_SETTINGS = static_cast<XLIVE_RESULT>(0x8004100Bu);

// Entry types of a file list.
constexpr std::int32_t XLIVE_TYPE_FOLDER = 0;
constexpr std::int32_t XLIVE_TYPE_FILE = 1;

#if defined(XLIVESDK_BUILD)
#define XLIVE_API extern "C" __attribute__((visibility("default")))
#else
#define XLIVE_API extern "C"
#endif

// Checks the account with the server. userId and accountName get the account's name, token
// an opaque login token (never the password); the device, client name and version are
// accepted as the kit's callers pass them.
XLIVE_API XLIVE_RESULT XLIVE_Login(BSTR account, BSTR password, BSTR deviceId, BSTR clientName,
                                   BSTR clientVersion, BSTR* userId, BSTR* token,
                                   BSTR* accountName);
// Checks the login of the token with the server again.
XLIVE_API XLIVE_RESULT XLIVE_Relogin(BSTR token);
// A second token of the same login; either may be used.
XLIVE_API XLIVE_RESULT XLIVE_ForkToken(BSTR token, BSTR* newToken);
// Creates the folder in the parent (empty: the top level) or finds it when it exists.
XLIVE_API XLIVE_RESULT XLIVE_NewFolder(BSTR token, BSTR parentId, BSTR name, BSTR* folderId);
XLIVE_API XLIVE_RESULT XLIVE_CreateProgress(XLIVE_HANDLE* progress);
// Bytes of the transfer: total, done so far, and the rate in bytes per second. Safe from any
// thread while the transfer runs.
XLIVE_API XLIVE_RESULT XLIVE_QueryProgress(XLIVE_HANDLE progress, double* total, double* done,
                                           double* rate);
XLIVE_API XLIVE_RESULT XLIVE_DestroyProgress(XLIVE_HANDLE progress);
// Ends the transfer that runs with this progress handle (XLIVE_E_CANCELLED for it).
XLIVE_API XLIVE_RESULT XLIVE_CancelTransport(XLIVE_HANDLE progress);
// Stores the local file in the parent folder under the remote name, replacing a file of
// that name. The local path is read; the local folder is accepted and not needed. The
// progress handle may be 0. XLIVE_E_NO_SPACE when the account is full.
XLIVE_API XLIVE_RESULT XLIVE_Upload(BSTR token, BSTR parentId, BSTR remoteName, BSTR localPath,
                                    BSTR localFolder, BSTR* fileId, XLIVE_HANDLE progress);
// Replaces the content of an existing remote file with the local file.
XLIVE_API XLIVE_RESULT XLIVE_Update(BSTR token, BSTR fileId, BSTR localPath, BSTR localFolder,
                                    XLIVE_HANDLE progress);
// Writes the remote file to the local path. The bytes go into a temporary file beside it
// that is renamed only when the whole file arrived; a failure leaves no file behind and an
// existing file at the path as it was.
XLIVE_API XLIVE_RESULT XLIVE_Download(BSTR token, BSTR fileId, BSTR localPath, BSTR localFolder,
                                      std::int32_t flags, XLIVE_HANDLE progress);
// The entries of the folder (empty: the top level), into a list released with
// XLIVE_DestoryFiles.
XLIVE_API XLIVE_RESULT XLIVE_EnumFiles(BSTR token, BSTR folderId, XLIVE_HANDLE* list);
XLIVE_API XLIVE_RESULT XLIVE_GetFilesNum(XLIVE_HANDLE list, std::int32_t* count);
XLIVE_API XLIVE_RESULT XLIVE_GetFileType(XLIVE_HANDLE list, std::int32_t index, std::int32_t* type);
XLIVE_API XLIVE_RESULT XLIVE_GetFileName(XLIVE_HANDLE list, std::int32_t index, BSTR* name);
XLIVE_API XLIVE_RESULT XLIVE_GetFileId(XLIVE_HANDLE list, std::int32_t index, BSTR* fileId);
// The entry's modify time in local time, "%04d-%02d-%02d %02d:%02d:%02d".
XLIVE_API XLIVE_RESULT XLIVE_GetModifyTime(XLIVE_HANDLE list, std::int32_t index, BSTR* time);
XLIVE_API XLIVE_RESULT XLIVE_DestoryFiles(XLIVE_HANDLE list);
// The account's space in bytes; XLIVE_E_NOT_SUPPORTED when the server does not say.
XLIVE_API XLIVE_RESULT XLIVE_GetSpace(BSTR token, double* total, double* used);
XLIVE_API XLIVE_RESULT XLIVE_Delete(BSTR token, BSTR fileId);
// A new name in the same folder; XLIVE_E_EXISTS when that name is taken.
XLIVE_API XLIVE_RESULT XLIVE_Rename(BSTR token, BSTR fileId, BSTR newName, BSTR* newId);
// Into another folder under the same name; XLIVE_E_EXISTS when that name is taken there.
XLIVE_API XLIVE_RESULT XLIVE_Move(BSTR token, BSTR fileId, BSTR newParentId, BSTR* newId);
