// The record of backup temporaries: what the next start removes, and what it never touches.

#include "BackupTemporaries.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BackupTemporariesTest, TheNextStartRemovesOnlyNotedTemporariesOfOurForm) {
    TempFolder home;
    TempFolder out;
    const CString appDir = CString::FromUtf8(home.str());
    CString error;
    const std::string made = backup_temporaries::Create(out.file("data.bak"), appDir, error);
    ASSERT_FALSE(made.empty()) << error.ToUtf8();
    EXPECT_TRUE(backup_temporaries::IsTemporaryName(fs::path(made).filename().string()));
    EXPECT_EQ(fs::path(made).parent_path(), out.path());
    std::ofstream(made + "-journal") << "journal";

    // A record damaged or written by hand: lines naming files of the user.
    out.write("data.bak", "the user's backup");
    out.write(".notes.txt", "a hidden file of the user");
    const std::string missingFolder = out.file("unplugged/.data.bak.tmp-ABCDEF");
    {
        std::ofstream record(backup_temporaries::RecordPath(appDir), std::ios::app);
        record << out.file("data.bak") << "\n"
               << out.file(".notes.txt") << "\n"
               << "relative/.data.bak.tmp-ABCDEF\n"
               << missingFolder << "\n";
    }
    EXPECT_EQ(backup_temporaries::RemoveLeftovers(appDir), 2);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(made + "-journal"));
    EXPECT_TRUE(fs::exists(out.file("data.bak")));
    EXPECT_TRUE(fs::exists(out.file(".notes.txt")));
    // The disk that is not there keeps its line for a later start.
    EXPECT_EQ(home.read(".backup-pending"), missingFolder + "\n");

    fs::create_directory(out.file("unplugged"));
    out.write("unplugged/.data.bak.tmp-ABCDEF", "left by a kill");
    EXPECT_EQ(backup_temporaries::RemoveLeftovers(appDir), 1);
    EXPECT_FALSE(fs::exists(missingFolder));
    EXPECT_FALSE(fs::exists(backup_temporaries::RecordPath(appDir)));
    EXPECT_EQ(backup_temporaries::RemoveLeftovers(appDir), 0);
}

} // namespace
