// The kit's exported functions over the WebDAV calls. No function throws: every failure is
// a result code, and out-texts are set only on success.

#include "DavClient.h"
#include "DavXml.h"
#include "XliveSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>

namespace {

const char kPropfindEntries[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/>"
                                "<D:getlastmodified/></D:prop></D:propfind>";
const char kPropfindQuota[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                              "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:quota-available-bytes/>"
                              "<D:quota-used-bytes/></D:prop></D:propfind>";

bool Is2xx(long status) {
    return status >= 200 && status < 300;
}

// Local paths may come in the program's "\" spelling.
std::string LocalPath(BSTR path) {
    std::string text = Utf8FromBstr(path);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

void SetOut(BSTR* out, const std::string& utf8) {
    if (out != nullptr) {
        *out = SysAllocStringUtf8(utf8);
    }
}

// The id argument in its one spelling; false when it is none.
bool IdArgument(BSTR text, std::string& id) {
    return NormalizeId(Utf8FromBstr(text), id);
}

std::string LocalTimeText(const std::string& httpDate) {
    const time_t seconds = curl_getdate(httpDate.c_str(), nullptr);
    if (seconds == -1) {
        return std::string();
    }
    tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

XLIVE_RESULT Propfind(const KitLogin& login, const std::string& id, bool folder, int depth,
                      const char* body, std::vector<DavEntry>& entries) {
    DavCall call;
    call.method = "PROPFIND";
    call.url = UrlOfId(login, id, folder);
    call.headers = {"Depth: " + std::to_string(depth),
                    "Content-Type: application/xml; charset=utf-8"};
    call.body = body;
    DavAnswer answer;
    const XLIVE_RESULT result = PerformDav(login, call, answer);
    if (result != XLIVE_OK) {
        return result;
    }
    if (answer.status != 207 && answer.status != 200) {
        return ResultOfStatus(answer.status);
    }
    return ParseMultistatus(answer.body, entries) ? XLIVE_OK : XLIVE_E_SERVER;
}

XLIVE_RESULT CheckCredentials(const KitLogin& login) {
    std::vector<DavEntry> entries;
    return Propfind(login, std::string(), true, 0, kPropfindEntries, entries);
}

XLIVE_RESULT LoginOf(BSTR token, std::shared_ptr<const KitLogin>& login) {
    login = FindLogin(Utf8FromBstr(token));
    return login ? XLIVE_OK : XLIVE_E_BAD_TOKEN;
}

// The progress of a handle; null for 0. False for a handle that is not one.
bool ProgressOf(XLIVE_HANDLE handle, std::shared_ptr<KitProgress>& progress) {
    progress.reset();
    if (handle == 0) {
        return true;
    }
    progress = FindProgress(handle);
    return progress != nullptr;
}

XLIVE_RESULT PutFile(const KitLogin& login, const std::string& id, const std::string& localPath,
                     XLIVE_HANDLE progressHandle) {
    std::shared_ptr<KitProgress> progress;
    if (!ProgressOf(progressHandle, progress)) {
        return XLIVE_E_INVALID_ARG;
    }
    FILE* source = std::fopen(localPath.c_str(), "rb");
    struct stat info {};
    if (source == nullptr || fstat(fileno(source), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (source != nullptr) {
            std::fclose(source);
        }
        return XLIVE_E_LOCAL_FILE;
    }
    if (progress) {
        progress->cancel.store(false);
        progress->total.store(static_cast<double>(info.st_size));
        progress->done.store(0);
    }
    DavCall call;
    call.method = "PUT";
    call.url = UrlOfId(login, id, false);
    call.headers = {"Content-Type: application/octet-stream"};
    call.source = source;
    call.sourceSize = info.st_size;
    call.progress = progress;
    DavAnswer answer;
    XLIVE_RESULT result = PerformDav(login, call, answer);
    std::fclose(source);
    if (result == XLIVE_OK && !Is2xx(answer.status)) {
        result = ResultOfStatus(answer.status);
    }
    if (result == XLIVE_OK && progress) {
        progress->done.store(progress->total.load());
    }
    return result;
}

XLIVE_RESULT MoveEntry(const KitLogin& login, const std::string& id, const std::string& newId) {
    std::vector<DavEntry> entries;
    // A folder's address ends in "/": ask the server what the entry is.
    const XLIVE_RESULT found = Propfind(login, id, false, 0, kPropfindEntries, entries);
    if (found != XLIVE_OK) {
        return found;
    }
    const bool folder = !entries.empty() && entries.front().isCollection;
    DavCall call;
    call.method = "MOVE";
    call.url = UrlOfId(login, id, folder);
    call.headers = {"Destination: " + UrlOfId(login, newId, folder), "Overwrite: F"};
    DavAnswer answer;
    const XLIVE_RESULT result = PerformDav(login, call, answer);
    if (result != XLIVE_OK) {
        return result;
    }
    return Is2xx(answer.status) ? XLIVE_OK : ResultOfStatus(answer.status);
}

template <typename Body> XLIVE_RESULT Guarded(Body body) {
    try {
        return body();
    } catch (const std::exception&) {
        return XLIVE_E_SERVER;
    }
}

// A call on behalf of a logged-in account: the body gets the token's login; an unknown
// token gives XLIVE_E_BAD_TOKEN.
template <typename Body> XLIVE_RESULT WithLogin(BSTR token, Body body) {
    return Guarded([&] {
        std::shared_ptr<const KitLogin> login;
        const XLIVE_RESULT result = LoginOf(token, login);
        return result != XLIVE_OK ? result : body(*login);
    });
}

} // namespace

XLIVE_API XLIVE_RESULT XLIVE_Login(BSTR account, BSTR password, BSTR /*deviceId*/,
                                   BSTR /*clientName*/, BSTR /*clientVersion*/, BSTR* userId,
                                   BSTR* token, BSTR* accountName) {
    return Guarded([&] {
        if (account == nullptr || password == nullptr || SysStringLen(account) == 0 ||
            token == nullptr) {
            return XLIVE_E_INVALID_ARG;
        }
        auto login = std::make_shared<KitLogin>();
        XLIVE_RESULT result = LoadKitSettings(login->settings);
        if (result != XLIVE_OK) {
            return result;
        }
        login->account = Utf8FromBstr(account);
        login->password = Utf8FromBstr(password);
        result = CheckCredentials(*login);
        if (result != XLIVE_OK) {
            return result;
        }
        const std::string newToken = AddLogin(login);
        if (newToken.empty()) {
            return XLIVE_E_SERVER;
        }
        SetOut(userId, login->account);
        SetOut(token, newToken);
        SetOut(accountName, login->account);
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Relogin(BSTR token) {
    return WithLogin(token, [](const KitLogin& login) { return CheckCredentials(login); });
}

XLIVE_API XLIVE_RESULT XLIVE_ForkToken(BSTR token, BSTR* newToken) {
    return Guarded([&] {
        if (newToken == nullptr) {
            return XLIVE_E_INVALID_ARG;
        }
        const std::string forked = ForkLogin(Utf8FromBstr(token));
        if (forked.empty()) {
            return XLIVE_E_BAD_TOKEN;
        }
        SetOut(newToken, forked);
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_NewFolder(BSTR token, BSTR parentId, BSTR name, BSTR* folderId) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string parent;
        const std::string folderName = Utf8FromBstr(name);
        if (folderId == nullptr || !IdArgument(parentId, parent) || !IsPlainName(folderName)) {
            return XLIVE_E_INVALID_ARG;
        }
        const std::string id = ChildId(parent, folderName);
        DavCall call;
        call.method = "MKCOL";
        call.url = UrlOfId(login, id, true);
        DavAnswer answer;
        result = PerformDav(login, call, answer);
        if (result != XLIVE_OK) {
            return result;
        }
        if (!Is2xx(answer.status)) {
            // 405: something of that name exists; it serves when it is a folder.
            if (answer.status != 405) {
                return ResultOfStatus(answer.status);
            }
            std::vector<DavEntry> entries;
            result = Propfind(login, id, true, 0, kPropfindEntries, entries);
            if (result != XLIVE_OK) {
                return result;
            }
            if (entries.empty() || !entries.front().isCollection) {
                return XLIVE_E_EXISTS;
            }
        }
        SetOut(folderId, id);
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_CreateProgress(XLIVE_HANDLE* progress) {
    return Guarded([&] {
        if (progress == nullptr) {
            return XLIVE_E_INVALID_ARG;
        }
        *progress = AddProgress();
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_QueryProgress(XLIVE_HANDLE handle, double* total, double* done,
                                           double* rate) {
    const std::shared_ptr<KitProgress> progress = FindProgress(handle);
    if (!progress) {
        return XLIVE_E_INVALID_ARG;
    }
    if (total != nullptr) {
        *total = progress->total.load();
    }
    if (done != nullptr) {
        *done = progress->done.load();
    }
    if (rate != nullptr) {
        *rate = progress->rate.load();
    }
    return XLIVE_OK;
}

XLIVE_API XLIVE_RESULT XLIVE_DestroyProgress(XLIVE_HANDLE handle) {
    // A transfer still running keeps its own reference and ends normally.
    return RemoveProgress(handle) ? XLIVE_OK : XLIVE_E_INVALID_ARG;
}

XLIVE_API XLIVE_RESULT XLIVE_CancelTransport(XLIVE_HANDLE handle) {
    const std::shared_ptr<KitProgress> progress = FindProgress(handle);
    if (!progress) {
        return XLIVE_E_INVALID_ARG;
    }
    progress->cancel.store(true);
    return XLIVE_OK;
}

XLIVE_API XLIVE_RESULT XLIVE_Upload(BSTR token, BSTR parentId, BSTR remoteName, BSTR localPath,
                                    BSTR /*localFolder*/, BSTR* fileId, XLIVE_HANDLE progress) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string parent;
        const std::string name = Utf8FromBstr(remoteName);
        if (!IdArgument(parentId, parent) || !IsPlainName(name)) {
            return XLIVE_E_INVALID_ARG;
        }
        const std::string id = ChildId(parent, name);
        result = PutFile(login, id, LocalPath(localPath), progress);
        if (result == XLIVE_OK) {
            SetOut(fileId, id);
        }
        return result;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Update(BSTR token, BSTR fileId, BSTR localPath, BSTR /*localFolder*/,
                                    XLIVE_HANDLE progress) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string id;
        if (!IdArgument(fileId, id) || id.empty()) {
            return XLIVE_E_INVALID_ARG;
        }
        std::vector<DavEntry> entries;
        result = Propfind(login, id, false, 0, kPropfindEntries, entries);
        if (result != XLIVE_OK) {
            return result;
        }
        if (!entries.empty() && entries.front().isCollection) {
            return XLIVE_E_INVALID_ARG;
        }
        return PutFile(login, id, LocalPath(localPath), progress);
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Download(BSTR token, BSTR fileId, BSTR localPath, BSTR /*localFolder*/,
                                      std::int32_t /*flags*/, XLIVE_HANDLE progressHandle) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string id;
        const std::string target = LocalPath(localPath);
        std::shared_ptr<KitProgress> progress;
        if (!IdArgument(fileId, id) || id.empty() || target.empty() || target.back() == '/' ||
            !ProgressOf(progressHandle, progress)) {
            return XLIVE_E_INVALID_ARG;
        }
        const auto slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        std::string temporary = folder + "." + name + ".xlive-XXXXXX";
        const int descriptor = mkstemp(temporary.data());
        if (descriptor < 0) {
            return XLIVE_E_LOCAL_FILE;
        }
        FILE* sink = fdopen(descriptor, "wb");
        if (sink == nullptr) {
            close(descriptor);
            unlink(temporary.c_str());
            return XLIVE_E_LOCAL_FILE;
        }
        if (progress) {
            progress->cancel.store(false);
            progress->total.store(0);
            progress->done.store(0);
        }
        DavCall call;
        call.method = "GET";
        call.url = UrlOfId(login, id, false);
        call.sink = sink;
        call.progress = progress;
        DavAnswer answer;
        result = PerformDav(login, call, answer);
        if (result == XLIVE_OK && answer.status != 200) {
            result = ResultOfStatus(answer.status);
        }
        // The file is complete on disk before it takes the name.
        const bool written = std::fflush(sink) == 0 && fsync(fileno(sink)) == 0;
        const bool closed = std::fclose(sink) == 0;
        if (result == XLIVE_OK && (!written || !closed)) {
            result = XLIVE_E_LOCAL_FILE;
        }
        if (result == XLIVE_OK && std::rename(temporary.c_str(), target.c_str()) != 0) {
            result = XLIVE_E_LOCAL_FILE;
        }
        if (result != XLIVE_OK) {
            unlink(temporary.c_str());
            return result;
        }
        if (progress) {
            progress->done.store(progress->total.load());
        }
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_EnumFiles(BSTR token, BSTR folderId, XLIVE_HANDLE* list) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string folder;
        if (list == nullptr || !IdArgument(folderId, folder)) {
            return XLIVE_E_INVALID_ARG;
        }
        std::vector<DavEntry> entries;
        result = Propfind(login, folder, true, 1, kPropfindEntries, entries);
        if (result != XLIVE_OK) {
            return result;
        }
        KitFileList files;
        for (const DavEntry& entry : entries) {
            std::string id;
            // The folder itself, and anything the server names outside it, is no entry.
            if (!IdOfHref(login, entry.href, id) || id == folder || ParentId(id) != folder) {
                continue;
            }
            KitFileEntry file;
            file.type = entry.isCollection ? XLIVE_TYPE_FOLDER : XLIVE_TYPE_FILE;
            file.id = id;
            file.name = LastName(id);
            file.modifyTime = LocalTimeText(entry.lastModified);
            files.push_back(std::move(file));
        }
        *list = AddFileList(std::move(files));
        return XLIVE_OK;
    });
}

namespace {

template <typename Reader>
XLIVE_RESULT ReadEntry(XLIVE_HANDLE list, std::int32_t index, Reader reader) {
    const std::shared_ptr<const KitFileList> files = FindFileList(list);
    if (!files || index < 0 || static_cast<std::size_t>(index) >= files->size()) {
        return XLIVE_E_INVALID_ARG;
    }
    return Guarded([&] {
        reader((*files)[static_cast<std::size_t>(index)]);
        return XLIVE_OK;
    });
}

} // namespace

XLIVE_API XLIVE_RESULT XLIVE_GetFilesNum(XLIVE_HANDLE list, std::int32_t* count) {
    const std::shared_ptr<const KitFileList> files = FindFileList(list);
    if (!files || count == nullptr) {
        return XLIVE_E_INVALID_ARG;
    }
    *count = static_cast<std::int32_t>(files->size());
    return XLIVE_OK;
}

XLIVE_API XLIVE_RESULT XLIVE_GetFileType(XLIVE_HANDLE list, std::int32_t index,
                                         std::int32_t* type) {
    if (type == nullptr) {
        return XLIVE_E_INVALID_ARG;
    }
    return ReadEntry(list, index, [&](const KitFileEntry& entry) { *type = entry.type; });
}

XLIVE_API XLIVE_RESULT XLIVE_GetFileName(XLIVE_HANDLE list, std::int32_t index, BSTR* name) {
    if (name == nullptr) {
        return XLIVE_E_INVALID_ARG;
    }
    return ReadEntry(list, index, [&](const KitFileEntry& entry) { SetOut(name, entry.name); });
}

XLIVE_API XLIVE_RESULT XLIVE_GetFileId(XLIVE_HANDLE list, std::int32_t index, BSTR* fileId) {
    if (fileId == nullptr) {
        return XLIVE_E_INVALID_ARG;
    }
    return ReadEntry(list, index, [&](const KitFileEntry& entry) { SetOut(fileId, entry.id); });
}

XLIVE_API XLIVE_RESULT XLIVE_GetModifyTime(XLIVE_HANDLE list, std::int32_t index, BSTR* time) {
    if (time == nullptr) {
        return XLIVE_E_INVALID_ARG;
    }
    return ReadEntry(list, index,
                     [&](const KitFileEntry& entry) { SetOut(time, entry.modifyTime); });
}

XLIVE_API XLIVE_RESULT XLIVE_DestoryFiles(XLIVE_HANDLE list) {
    return RemoveFileList(list) ? XLIVE_OK : XLIVE_E_INVALID_ARG;
}

XLIVE_API XLIVE_RESULT XLIVE_GetSpace(BSTR token, double* total, double* used) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::vector<DavEntry> entries;
        result = Propfind(login, std::string(), true, 0, kPropfindQuota, entries);
        if (result != XLIVE_OK) {
            return result;
        }
        if (entries.empty() || !entries.front().quotaAvailable || !entries.front().quotaUsed) {
            return XLIVE_E_NOT_SUPPORTED;
        }
        if (total != nullptr) {
            *total = *entries.front().quotaAvailable + *entries.front().quotaUsed;
        }
        if (used != nullptr) {
            *used = *entries.front().quotaUsed;
        }
        return XLIVE_OK;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Delete(BSTR token, BSTR fileId) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string id;
        // The top level itself is never deleted.
        if (!IdArgument(fileId, id) || id.empty()) {
            return XLIVE_E_INVALID_ARG;
        }
        DavCall call;
        call.method = "DELETE";
        call.url = UrlOfId(login, id, false);
        DavAnswer answer;
        result = PerformDav(login, call, answer);
        if (result != XLIVE_OK) {
            return result;
        }
        return Is2xx(answer.status) ? XLIVE_OK : ResultOfStatus(answer.status);
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Rename(BSTR token, BSTR fileId, BSTR newName, BSTR* newId) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string id;
        const std::string name = Utf8FromBstr(newName);
        if (!IdArgument(fileId, id) || id.empty() || !IsPlainName(name)) {
            return XLIVE_E_INVALID_ARG;
        }
        const std::string target = ChildId(ParentId(id), name);
        result = MoveEntry(login, id, target);
        if (result == XLIVE_OK) {
            SetOut(newId, target);
        }
        return result;
    });
}

XLIVE_API XLIVE_RESULT XLIVE_Move(BSTR token, BSTR fileId, BSTR newParentId, BSTR* newId) {
    return WithLogin(token, [&](const KitLogin& login) {
        XLIVE_RESULT result = XLIVE_OK;
        std::string id;
        std::string parent;
        if (!IdArgument(fileId, id) || id.empty() || !IdArgument(newParentId, parent) ||
            parent == id || parent.compare(0, id.size() + 1, id + "/") == 0) {
            return XLIVE_E_INVALID_ARG;
        }
        const std::string target = ChildId(parent, LastName(id));
        result = MoveEntry(login, id, target);
        if (result == XLIVE_OK) {
            SetOut(newId, target);
        }
        return result;
    });
}
