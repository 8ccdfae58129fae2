#pragma once

// For widget tests that draw with the build's skin: the program folder the build fills,
// the one QApplication with the build's font alias, and the skin pictures copied into a
// test's own program folder.

#include "CString.h"
#include "QtTestApplication.h"
#include "SkinFonts.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The program folder the build fills (skin pictures, fonts.conf), with a trailing "/";
// empty outside ctest.
inline std::string BuiltProgramFolder() {
    const char* folder = std::getenv("LUMARO_TEST_BIN_DIR");
    return folder != nullptr ? std::string(folder) + "/" : std::string();
}

// fontconfig reads the alias once, before the first font: only before the application.
inline void StartSkinnedTestApplication() {
    if (QCoreApplication::instance() == nullptr) {
        InstallFontAlias(CString(BuiltProgramFolder() + "fonts/fonts.conf"));
    }
    EnsureTestApplication();
}

// The build's Skin2 folder copied into folder; nothing outside ctest.
inline void CopyBuiltSkinPictures(const std::filesystem::path& folder) {
    const std::string built = BuiltProgramFolder();
    if (built.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::copy(std::filesystem::path(built) / "Skin2", folder / "Skin2",
                          std::filesystem::copy_options::recursive, error);
}
