#pragma once

// Unpacking a downloaded archive (an upgrade package, a product library) into a folder
// without harm: the whole archive goes into a staging folder beside the target first,
// every entry is checked there (no absolute path, no "..", no link or hard link whose
// real path leaves the folder, no companion of the shop's files, size caps, every
// entry's data read to its end), and only then are the files moved into place. Any
// failure removes the staging folder and leaves the target as it was. No Qt.

#include <cstdint>
#include <string>
#include <vector>

namespace safe_unpack {

struct Limits {
    std::uint64_t maxEntryBytes = 1ull << 30; // one file
    std::uint64_t maxTotalBytes = 4ull << 30; // all files together
    std::size_t maxEntries = 100000;
};

// The shop's own files (data.lmr, web.info, *.ini): placed only where they are missing.
bool IsShopFile(const std::string& name);
// Files beside them that SQLite or the program would take as part of them
// (data.lmr-journal, -wal, -shm, web.info-*): never written.
bool IsShopCompanion(const std::string& name);

// An archive unpacked and checked in its staging folder, not yet in place.
struct Staged {
    std::string target;  // the folder it goes into, real path
    std::string staging; // the staging folder; empty once committed or discarded
    struct Item {
        std::string path; // relative to the target, "/" separated
        enum Kind { Folder, File, Link } kind;
    };
    std::vector<Item> items; // in archive order, each path once
};

// Reads the archive's headers only: the checks that need no data. False with the reason.
bool CheckHeaders(const std::string& archivePath, const Limits& limits, std::string& why);

// Unpacks the whole archive into a new staging folder beside folder and checks it. On
// failure nothing is left behind and folder is untouched.
bool StageArchive(const std::string& archivePath, const std::string& folder, const Limits& limits,
                  Staged& staged, std::string& why);
// Moves the staged files into place (the shop's files only where missing); a failure
// part-way puts back what was moved. The staging folder is removed either way. placed
// gets the relative paths of the files and links written.
bool CommitStaged(Staged& staged, std::vector<std::string>* placed, std::string& why);
// Removes the staging folder.
void DiscardStaged(Staged& staged);

// StageArchive and CommitStaged in one.
bool UnpackArchiveInto(const std::string& archivePath, const std::string& folder,
                       const Limits& limits, std::vector<std::string>* placed, std::string& why);

} // namespace safe_unpack
