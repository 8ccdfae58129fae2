#pragma once

// A private folder for the files a fuzz target writes, made once per process under
// $TMPDIR (tools/run_fuzz.sh points that into the build folder) and removed at exit.

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzTempFolder() {
    // Never destroyed: the exit handler that removes the folder runs after the
    // destructors of statics made before it was registered.
    static const std::string* const folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumaro-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        auto* made = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(FuzzTempFolder(), error);
        });
        return made;
    }();
    return *folder;
}
