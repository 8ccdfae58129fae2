// The registry stand-in: values of the current user in the configuration folder.

#include "Registry.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    TempFolder m_folder;
};

constexpr const char16_t* kKey = u"Software\\LumaroMainData";

} // namespace

TEST_F(RegistryTest, ValueWrittenUnderCreatedKeyIsReadBackByANewKey) {
    {
        CRegKey key;
        ASSERT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, kKey));
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
        const CString path = u"/home/店主/LMRBackupData/data_20260305.bak";
        EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(u"path", path));
    }
    CRegKey again;
    ASSERT_EQ(ERROR_SUCCESS, again.Open(HKEY_CURRENT_USER, kKey));
    CString value;
    EXPECT_EQ(ERROR_SUCCESS, again.QueryStringValue(u"path", value));
    EXPECT_EQ(CString(u"/home/店主/LMRBackupData/data_20260305.bak"), value);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, again.QueryStringValue(u"other", value));
    // Another root or key is another section.
    CRegKey machine;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, machine.Open(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, machine.Open(HKEY_CURRENT_USER, u"Software\\Other"));
}

TEST_F(RegistryTest, OverwriteKeepsOneValueAndEmptyValueIsStillAValue) {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(u"path", u"first"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(u"path", u"second"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(u"blank", u""));
    CString value;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryStringValue(u"path", value));
    EXPECT_EQ(CString(u"second"), value);
    EXPECT_EQ(ERROR_SUCCESS, key.QueryStringValue(u"blank", value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(ERROR_SUCCESS, key.DeleteValue(u"path"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.QueryStringValue(u"path", value));
}

TEST_F(RegistryTest, TextsThatWouldChangeTheFileAreRefused) {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
    struct Case {
        const char* name;
        const char16_t* valueName;
        const char16_t* value;
    };
    const Case cases[] = {
        {"line break in value", u"path", u"a\n[HKEY_CURRENT_USER\\Evil]\nx=1"},
        {"carriage return in value", u"path", u"a\rb"},
        {"equals in name", u"pa=th", u"x"},
        {"bracket in name", u"[path", u"x"},
        {"empty name", u"", u"x"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(ERROR_SUCCESS, key.SetStringValue(row.valueName, row.value));
    }
    CRegKey evil;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, evil.Open(HKEY_CURRENT_USER, u"Evil"));
    EXPECT_EQ(ERROR_INVALID_HANDLE, evil.Create(HKEY_CURRENT_USER, u"Soft]ware"));
    CRegKey closed;
    EXPECT_EQ(ERROR_INVALID_HANDLE, closed.SetStringValue(u"path", u"x"));
}

TEST_F(RegistryTest, TheStoreIsTheUsersAlone) {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(u"path", u"x"));
    EXPECT_EQ(CString(CString::FromUtf8(m_folder.file("config/Lumaro/registry.ini"))),
              CRegKey::StoreFile());
    struct stat info {};
    ASSERT_EQ(0, stat(m_folder.file("config/Lumaro").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
}
