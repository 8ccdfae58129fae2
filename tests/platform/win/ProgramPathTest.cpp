#include "ProgramFolder.h"

#include "ProgramFolderFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ProgramPathTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        fs::create_directories(m_folder.file("Skin2/MainMenu"));
        fs::create_directories(m_folder.file("Both"));
        fs::create_directories(m_folder.file("both"));
        fs::create_directories(m_folder.file("店铺/Logo"));
        m_folder.write("Skin2/MainMenu/Update_Account.bmp", "");
        m_folder.write("data.lmr", "");
    }

    // The program folder with a trailing "/".
    std::string Home() const { return m_folder.str(); }
};

TEST_F(ProgramPathTest, ResolvesCaseAndSeparators) {
    const std::string home = Home();
    const std::string bare = home.substr(0, home.size() - 1);
    struct Row {
        std::string given;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"Skin2\\mainmenu\\update_account.BMP", home + "Skin2/MainMenu/Update_Account.bmp"},
        {"\\skin2\\MAINMENU\\", home + "Skin2/MainMenu/"},
        {"skin2/mainMenu", home + "Skin2/MainMenu"},
        {"DATA.LMR", home + "data.lmr"},
        {"\\\\Skin2\\\\mainMenu\\\\", home + "Skin2/MainMenu/"},
        // Missing parts keep their spelling, and so does everything after them.
        {"skin2\\Missing\\mainmenu", home + "Skin2/Missing/mainmenu"},
        {"skin2\\MainMenu\\New.bmp", home + "Skin2/MainMenu/New.bmp"},
        {"\\AWMain.ini", home + "AWMain.ini"},
        // An exact match wins; otherwise the first in byte order.
        {"both", home + "both"},
        {"Both", home + "Both"},
        {"BOTH\\", home + "Both/"},
        {"店铺\\LOGO", home + "店铺/Logo"},
        // Paths built from the program folder.
        {bare + "\\SKIN2\\mainmenu", home + "Skin2/MainMenu"},
        {home + "skin2", home + "Skin2"},
        {bare, bare},
        {home, home},
        {"", home},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        EXPECT_EQ(ResolveProgramPathUtf8(CString::FromUtf8(row.given)), row.expected);
        EXPECT_EQ(ResolveProgramPath(CString::FromUtf8(row.given)),
                  CString::FromUtf8(row.expected));
    }
}

TEST_F(ProgramPathTest, AbsolutePathsOutsideTheProgramFolder) {
    TempFolder other;
    fs::create_directories(other.file("Backup/Inner"));
    const std::string base = other.str();
    EXPECT_EQ(ResolveProgramPathUtf8(CString::FromUtf8(base + "BACKUP/inner/")),
              base + "Backup/Inner/");
    EXPECT_EQ(ResolveProgramPathUtf8(CString::FromUtf8(base + "backup/x.lmr")),
              base + "Backup/x.lmr");
    EXPECT_EQ(ResolveProgramPathUtf8(CString("/")), "/");
}

TEST_F(ProgramPathTest, PathQueriesResolveToo) {
    EXPECT_TRUE(PathFileExists(CString("SKIN2\\mainmenu\\update_account.bmp")));
    EXPECT_TRUE(PathFileExists(CString("skin2")));
    EXPECT_FALSE(PathFileExists(CString("skin2\\none.bmp")));
    EXPECT_TRUE(PathIsDirectory(CString("\\skin2\\MainMenu\\")));
    EXPECT_FALSE(PathIsDirectory(CString("data.LMR")));
    EXPECT_FALSE(PathIsDirectory(CString("nothing")));

    EXPECT_TRUE(CreateDirectoryTree(CString("skin2\\New\\Deep")));
    EXPECT_TRUE(fs::is_directory(m_folder.file("Skin2/New/Deep")));
    EXPECT_TRUE(CreateDirectoryTree(CString("Backup\\2024\\")));
    EXPECT_TRUE(fs::is_directory(m_folder.file("Backup/2024")));
    // A file is in the way.
    EXPECT_FALSE(CreateDirectoryTree(CString("data.lmr\\sub")));
}

} // namespace
