#include "XliveRegistry.h"

#include <sys/random.h>

#include <map>
#include <mutex>

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<const KitLogin>>& Logins() {
    static std::map<std::string, std::shared_ptr<const KitLogin>> logins;
    return logins;
}

std::map<XLIVE_HANDLE, std::shared_ptr<KitProgress>>& Progresses() {
    static std::map<XLIVE_HANDLE, std::shared_ptr<KitProgress>> progresses;
    return progresses;
}

std::map<XLIVE_HANDLE, std::shared_ptr<const KitFileList>>& FileLists() {
    static std::map<XLIVE_HANDLE, std::shared_ptr<const KitFileList>> lists;
    return lists;
}

// Handles count up and are never used twice, so a stale one finds nothing.
XLIVE_HANDLE NextHandle() {
    static XLIVE_HANDLE next = 0x1000;
    return ++next;
}

std::string RandomToken() {
    unsigned char bytes[24];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0) {
            return std::string();
        }
        filled += static_cast<std::size_t>(got);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    return token;
}

} // namespace

std::string AddLogin(std::shared_ptr<const KitLogin> login) {
    std::string token = RandomToken();
    if (!token.empty()) {
        std::lock_guard<std::mutex> guard(Lock());
        Logins()[token] = std::move(login);
    }
    return token;
}

std::string ForkLogin(const std::string& token) {
    std::shared_ptr<const KitLogin> login = FindLogin(token);
    return login ? AddLogin(std::move(login)) : std::string();
}

std::shared_ptr<const KitLogin> FindLogin(const std::string& token) {
    std::lock_guard<std::mutex> guard(Lock());
    const auto found = Logins().find(token);
    return found == Logins().end() ? nullptr : found->second;
}

XLIVE_HANDLE AddProgress() {
    std::lock_guard<std::mutex> guard(Lock());
    const XLIVE_HANDLE handle = NextHandle();
    Progresses()[handle] = std::make_shared<KitProgress>();
    return handle;
}

std::shared_ptr<KitProgress> FindProgress(XLIVE_HANDLE handle) {
    std::lock_guard<std::mutex> guard(Lock());
    const auto found = Progresses().find(handle);
    return found == Progresses().end() ? nullptr : found->second;
}

bool RemoveProgress(XLIVE_HANDLE handle) {
    std::lock_guard<std::mutex> guard(Lock());
    return Progresses().erase(handle) > 0;
}

XLIVE_HANDLE AddFileList(KitFileList list) {
    auto shared = std::make_shared<const KitFileList>(std::move(list));
    std::lock_guard<std::mutex> guard(Lock());
    const XLIVE_HANDLE handle = NextHandle();
    FileLists()[handle] = std::move(shared);
    return handle;
}

std::shared_ptr<const KitFileList> FindFileList(XLIVE_HANDLE handle) {
    std::lock_guard<std::mutex> guard(Lock());
    const auto found = FileLists().find(handle);
    return found == FileLists().end() ? nullptr : found->second;
}

bool RemoveFileList(XLIVE_HANDLE handle) {
    std::lock_guard<std::mutex> guard(Lock());
    return FileLists().erase(handle) > 0;
}
