#include "ProgramFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the scope of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

CString Utf8(const std::string& text) {
    return CString::FromUtf8(text);
}

TEST(ProgramFolderOrderTest, LumaroHomeWinsAndIsCreated) {
    TempFolder temp;
    TempFolder install;
    const std::string home = temp.str() + "home/sub";
    ScopedEnv env("LUMARO_HOME", home.c_str());
    EXPECT_EQ(FindProgramFolder(Utf8(install.str())), Utf8(home + "/"));
    EXPECT_TRUE(fs::is_directory(home));
}

TEST(ProgramFolderOrderTest, LumaroHomeGetsTheResourcesOnlyOfAnInstallation) {
    TempFolder temp;
    TempFolder install;
    fs::create_directories(install.path() / "Skin2" / "main");
    install.write("Skin2/main/bk_normal.bmp", "BM");
    fs::create_directories(install.path() / "UpdateScripts");
    install.write("data.lmr", "not a resource");
    install.write("area.lmr", "regions");
    const std::string home = temp.str() + "home";
    ScopedEnv env("LUMARO_HOME", home.c_str());
    EXPECT_EQ(FindProgramFolder(Utf8(install.str())), Utf8(home + "/"));
    EXPECT_TRUE(fs::is_regular_file(home + "/Skin2/main/bk_normal.bmp"));
    EXPECT_TRUE(fs::is_directory(home + "/UpdateScripts"));
    EXPECT_TRUE(fs::is_regular_file(home + "/area.lmr"));
    EXPECT_FALSE(fs::exists(home + "/data.lmr"));

    // A folder without skin pictures (a test binary's folder) is no installation.
    TempFolder plain;
    fs::create_directories(plain.path() / "CMakeFiles");
    const std::string other = temp.str() + "other";
    ScopedEnv otherEnv("LUMARO_HOME", other.c_str());
    EXPECT_EQ(FindProgramFolder(Utf8(plain.str())), Utf8(other + "/"));
    EXPECT_FALSE(fs::exists(other + "/CMakeFiles"));
}

TEST(ProgramFolderOrderTest, WritableExecutableFolderComesNext) {
    TempFolder install;
    ScopedEnv env("LUMARO_HOME", nullptr);
    EXPECT_EQ(FindProgramFolder(Utf8(install.str())), Utf8(install.str()));
    // Empty LUMARO_HOME counts as unset.
    ScopedEnv empty("LUMARO_HOME", "");
    EXPECT_EQ(FindProgramFolder(Utf8(install.path().string())), Utf8(install.str()));
}

TEST(ProgramFolderOrderTest, OtherwiseTheUsersDataFolder) {
    TempFolder data;
    ScopedEnv home("LUMARO_HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", data.path().c_str());
    // An installation folder we cannot write to (here: one that does not exist).
    const std::string install = data.str() + "not-there/";
    EXPECT_EQ(FindProgramFolder(Utf8(install)), Utf8(data.str() + "Lumaro/"));
    EXPECT_TRUE(fs::is_directory(data.file("Lumaro")));
}

TEST(ProgramFolderOrderTest, UserDataFolderFollowsXdgRules) {
    TempFolder temp;
    ScopedEnv home("HOME", temp.path().c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/opt/data");
        EXPECT_EQ(GetUserDataFolder(), CString("/opt/data/Lumaro/"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(GetUserDataFolder(), Utf8(temp.str() + ".local/share/Lumaro/"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(GetUserDataFolder(), Utf8(temp.str() + ".local/share/Lumaro/"));
}

TEST(ProgramFolderOrderTest, SetProgramFolderMakesAbsoluteAndCreates) {
    TempFolder temp;
    const fs::path old = fs::current_path();
    fs::current_path(temp.path());
    SetProgramFolder(CString("rel/folder"));
    fs::current_path(old);
    EXPECT_EQ(GetProgramFolder(), Utf8(temp.str() + "rel/folder/"));
    EXPECT_TRUE(fs::is_directory(temp.file("rel/folder")));
}

TEST(ProgramFolderOrderTest, ExecutablePath) {
    const std::string path = GetExecutablePath().ToUtf8();
    EXPECT_EQ(fs::path(path).filename(), "ProgramFolderTest");
    EXPECT_EQ(GetExecutableFolder().ToUtf8(), fs::path(path).parent_path().string() + "/");
}

class ResourceCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_install.write("LumaroMain", "program");
        m_install.write("libAWBLL.so", "library");
        m_install.write("area.lmr", "regions 1");
        m_install.write("data.lmr", "installation data");
        m_install.write("AWMain.ini", "installation settings");
        fs::create_directories(m_install.file("Skin2/mainMenu"));
        fs::create_directories(m_install.file("UpdateScripts"));
        fs::create_directories(m_install.file("template"));
        fs::create_directories(m_install.file(".git"));
        m_install.write("Skin2/mainMenu/update.bmp", "picture 1");
        m_install.write("UpdateScripts/2.1.0.3.sql", "script");
        m_install.write("template/note.ini", "shipped settings");
        m_install.write("template/data.lmr", "seed data");
        m_install.write("template/Web.Info", "seed web");
        m_install.write(".git/config", "not a resource");
        // What the user already has.
        fs::create_directories(m_data.file("template"));
        m_data.write("template/note.ini", "user settings");
        m_data.write("template/data.lmr", "user data");
    }

    bool Copy(const char* version) {
        return CopyResourceFolders(Utf8(m_install.str()), Utf8(m_data.str()), CString(version));
    }

    TempFolder m_install;
    TempFolder m_data;
};

TEST_F(ResourceCopyTest, FirstStartCopiesFoldersButNotUserData) {
    ASSERT_TRUE(Copy("2.1.0.3"));
    EXPECT_EQ(m_data.read("Skin2/mainMenu/update.bmp"), "picture 1");
    EXPECT_EQ(m_data.read("UpdateScripts/2.1.0.3.sql"), "script");
    EXPECT_EQ(m_data.read("template/note.ini"), "user settings");
    EXPECT_EQ(m_data.read("template/data.lmr"), "user data");
    // Missing user-data files are seeded.
    EXPECT_EQ(m_data.read("template/Web.Info"), "seed web");
    EXPECT_EQ(m_data.read("area.lmr"), "regions 1");
    EXPECT_FALSE(fs::exists(m_data.file("LumaroMain")));
    EXPECT_FALSE(fs::exists(m_data.file(".git")));

    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(m_data.path())) {
        names.push_back(fs::relative(entry.path(), m_data.path()).string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        ".resource-version", "Skin2",
        "Skin2/mainMenu",    "Skin2/mainMenu/update.bmp",
        "UpdateScripts",     "UpdateScripts/2.1.0.3.sql",
        "area.lmr",          "template",
        "template/Web.Info", "template/data.lmr",
        "template/note.ini",
    };
    EXPECT_EQ(names, expected);
}

TEST_F(ResourceCopyTest, CurrentStampSkipsFoldersThatExist) {
    ASSERT_TRUE(Copy("2.1.0.3"));
    m_install.write("Skin2/mainMenu/update.bmp", "picture 2");
    m_install.write("UpdateScripts/2.1.0.4.sql", "new script");
    fs::remove_all(m_data.file("UpdateScripts"));

    ASSERT_TRUE(Copy("2.1.0.3"));
    EXPECT_EQ(m_data.read("Skin2/mainMenu/update.bmp"), "picture 1");
    // A folder the user lost comes back.
    EXPECT_EQ(m_data.read("UpdateScripts/2.1.0.4.sql"), "new script");
}

TEST_F(ResourceCopyTest, RegionFileComesWithTheFolders) {
    // A program folder made before the region file was copied gets it at the next start.
    fs::create_directories(m_data.file("Skin2"));
    m_data.write(".resource-version", "2.1.0.3\n");
    ASSERT_TRUE(Copy("2.1.0.3"));
    EXPECT_EQ(m_data.read("area.lmr"), "regions 1");

    // The same version keeps the file; a new version brings the new one.
    m_install.write("area.lmr", "regions 2");
    ASSERT_TRUE(Copy("2.1.0.3"));
    EXPECT_EQ(m_data.read("area.lmr"), "regions 1");
    ASSERT_TRUE(Copy("2.1.0.4"));
    EXPECT_EQ(m_data.read("area.lmr"), "regions 2");

    // An installation without the file copies the rest.
    fs::remove(m_install.file("area.lmr"));
    ASSERT_TRUE(Copy("2.1.0.5"));
    EXPECT_EQ(m_data.read("area.lmr"), "regions 2");
    EXPECT_EQ(m_data.read(".resource-version"), "2.1.0.5\n");
}

TEST_F(ResourceCopyTest, NewVersionCopiesAgain) {
    ASSERT_TRUE(Copy("2.1.0.3"));
    m_install.write("Skin2/mainMenu/update.bmp", "picture 2");
    m_install.write("template/note.ini", "shipped settings 2");

    ASSERT_TRUE(Copy("2.1.0.4"));
    EXPECT_EQ(m_data.read("Skin2/mainMenu/update.bmp"), "picture 2");
    EXPECT_EQ(m_data.read("template/note.ini"), "user settings");
    EXPECT_EQ(m_data.read(".resource-version"), "2.1.0.4\n");
}

TEST_F(ResourceCopyTest, MissingInstallationFails) {
    EXPECT_FALSE(CopyResourceFolders(Utf8(m_install.str() + "gone/"), Utf8(m_data.str()),
                                     CString("2.1.0.3")));
    EXPECT_FALSE(fs::exists(m_data.file(".resource-version")));
}

TEST_F(ResourceCopyTest, UnwritableTargetKeepsTheStampOld) {
    ASSERT_TRUE(Copy("2.1.0.3"));
    // A file where a resource folder should go cannot be replaced by the copy.
    fs::remove_all(m_data.file("Skin2"));
    m_data.write("Skin2", "in the way");
    EXPECT_FALSE(Copy("2.1.0.4"));
    EXPECT_EQ(m_data.read(".resource-version"), "2.1.0.3\n");
}

TEST_F(ResourceCopyTest, RegionFileThatCannotBeWrittenKeepsTheStampOld) {
    ASSERT_TRUE(Copy("2.1.0.3"));
    fs::remove(m_data.file("area.lmr"));
    fs::create_directories(m_data.file("area.lmr/in the way"));
    EXPECT_FALSE(Copy("2.1.0.4"));
    EXPECT_EQ(m_data.read(".resource-version"), "2.1.0.3\n");
}

} // namespace
