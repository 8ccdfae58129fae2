#pragma once

// What the kit keeps between calls: the logins by token, the progress of transfers and the
// file lists handed out. Every table is guarded, so any thread may call any function; a
// handle or token that is gone is simply not found.

#include "XliveSettings.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct KitLogin {
    KitSettings settings;
    std::string account;
    std::string password; // kept for the server's authentication only; never logged
};

struct KitProgress {
    std::atomic<double> total{0};
    std::atomic<double> done{0};
    std::atomic<double> rate{0};
    std::atomic<bool> cancel{false};
};

struct KitFileEntry {
    std::int32_t type = XLIVE_TYPE_FILE;
    std::string name;
    std::string id;
    std::string modifyTime;
};

using KitFileList = std::vector<KitFileEntry>;

// A new random token for the login; "" when no random bytes could be had.
std::string AddLogin(std::shared_ptr<const KitLogin> login);
std::string ForkLogin(const std::string& token);
std::shared_ptr<const KitLogin> FindLogin(const std::string& token);

XLIVE_HANDLE AddProgress();
std::shared_ptr<KitProgress> FindProgress(XLIVE_HANDLE handle);
bool RemoveProgress(XLIVE_HANDLE handle);

XLIVE_HANDLE AddFileList(KitFileList list);
std::shared_ptr<const KitFileList> FindFileList(XLIVE_HANDLE handle);
bool RemoveFileList(XLIVE_HANDLE handle);
