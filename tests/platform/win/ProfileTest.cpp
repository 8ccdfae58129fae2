#include "Profile.h"

#include "CodePage.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kSample = "; settings of the shop\n"
                            "[SYSCONFIG]\n"
                            "RESTART = 1\n"
                            "  ExitMode=2  \n"
                            "Name = \"  spaced value  \"\n"
                            "Single='quoted'\n"
                            "Half=\"open\n"
                            "Empty=\n"
                            "NoEquals\n"
                            "Number=12abc\n"
                            "Negative=-5\n"
                            "Hex=0x1F\n"
                            "Word=abc\n"
                            "[ USERDATA ]\n"
                            "WriteLog=0\n"
                            "店铺=小王的店 二号\n"
                            "[sysconfig]\n"
                            "RESTART=9\n"
                            "Late=x\n";

class ProfileTest : public ProgramFolderTest {
protected:
    CString Read(const char16_t* section, const char16_t* key, const char16_t* fallback = u"") {
        return GetPrivateProfileString(section, key, fallback, u"AWMain.ini");
    }
    bool Write(const char16_t* section, const char16_t* key, const char16_t* value) {
        return WritePrivateProfileString(section, key, value, u"AWMain.ini") == TRUE;
    }
    std::string Content() { return m_folder.read("AWMain.ini"); }
};

TEST_F(ProfileTest, ReadsStringsAsWindowsDoes) {
    m_folder.write("AWMain.ini", kSample);
    struct Row {
        const char16_t* section;
        const char16_t* key;
        const char16_t* fallback;
        const char16_t* expected;
    };
    const std::vector<Row> rows = {
        {u"SYSCONFIG", u"RESTART", u"", u"1"},
        {u"sysconfig", u"restart", u"", u"1"},
        {u" SYSCONFIG ", u" Restart ", u"", u"1"},
        {u"SYSCONFIG", u"ExitMode", u"", u"2"},
        {u"SYSCONFIG", u"Name", u"", u"  spaced value  "},
        {u"SYSCONFIG", u"Single", u"", u"quoted"},
        {u"SYSCONFIG", u"Half", u"", u"\"open"},
        {u"SYSCONFIG", u"Empty", u"dflt", u""},
        {u"SYSCONFIG", u"NoEquals", u"dflt", u"dflt"},
        {u"SYSCONFIG", u"Missing", u"dflt", u"dflt"},
        {u"SYSCONFIG", u"Missing", u"dflt  ", u"dflt"},
        {u"SYSCONFIG", u"Missing", nullptr, u""},
        {u"NOSECTION", u"RESTART", u"d", u"d"},
        {u"USERDATA", u"WriteLog", u"", u"0"},
        {u"userdata", u"店铺", u"", u"小王的店 二号"},
        // Only the first section of a name is read.
        {u"SYSCONFIG", u"Late", u"none", u"none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.section) + u"/" + row.key);
        EXPECT_EQ(Read(row.section, row.key, row.fallback), CString(row.expected));
    }
    EXPECT_EQ(GetPrivateProfileString(u"SYSCONFIG", u"RESTART", u"d", u"missing.ini"),
              CString(u"d"));
    EXPECT_EQ(GetPrivateProfileString(u"SYSCONFIG", u"RESTART", u"d", nullptr), CString(u"d"));
}

TEST_F(ProfileTest, ReadsIntegersAsWindowsDoes) {
    m_folder.write("AWMain.ini", kSample);
    struct Row {
        const char16_t* key;
        int fallback;
        UINT expected;
    };
    const std::vector<Row> rows = {
        {u"RESTART", 7, 1},  {u"Number", 7, 12}, {u"Negative", 7, static_cast<UINT>(-5)},
        {u"Hex", 7, 31},     {u"Word", 7, 0},    {u"Empty", 7, 7},
        {u"NoEquals", 7, 7}, {u"Missing", 7, 7}, {u"Missing", -1, static_cast<UINT>(-1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.key));
        EXPECT_EQ(GetPrivateProfileInt(u"SYSCONFIG", row.key, row.fallback, u"AWMain.ini"),
                  row.expected);
    }
    EXPECT_EQ(GetPrivateProfileInt(u"USERDATA", u"WriteLog", 1, u"\\awmain.INI"), 0u);
    EXPECT_EQ(GetPrivateProfileInt(u"USERDATA", u"WriteLog", 1, u"none.ini"), 1u);
}

TEST_F(ProfileTest, BufferFormCutsAndLists) {
    m_folder.write("AWMain.ini", kSample);
    char16_t buffer[64];
    EXPECT_EQ(GetPrivateProfileString(u"USERDATA", u"店铺", u"", buffer, 64, u"AWMain.ini"), 7u);
    EXPECT_EQ(CString(buffer), CString(u"小王的店 二号"));
    EXPECT_EQ(GetPrivateProfileString(u"USERDATA", u"店铺", u"", buffer, 4, u"AWMain.ini"), 3u);
    EXPECT_EQ(CString(buffer), CString(u"小王的"));
    EXPECT_EQ(GetPrivateProfileString(u"USERDATA", u"店铺", u"", buffer, 0, u"AWMain.ini"), 0u);

    // A null section lists the sections, a null key the keys; each name ends with a
    // zero and the list with another.
    const std::u16string sections(u"SYSCONFIG\0USERDATA\0sysconfig\0\0", 30);
    DWORD count = GetPrivateProfileString(nullptr, nullptr, u"", buffer, 64, u"AWMain.ini");
    EXPECT_EQ(count, 29u);
    EXPECT_EQ(std::u16string(buffer, count + 1), sections);
    count = GetPrivateProfileString(u"USERDATA", nullptr, u"", buffer, 64, u"AWMain.ini");
    EXPECT_EQ(std::u16string(buffer, count + 1), std::u16string(u"WriteLog\0店铺\0\0", 13));
    count = GetPrivateProfileString(nullptr, nullptr, u"", buffer, 8, u"AWMain.ini");
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::u16string(buffer, 8), std::u16string(u"SYSCON\0\0", 8));
}

TEST_F(ProfileTest, CreatesFileAndSection) {
    EXPECT_TRUE(Write(u"SYSCONFIG", u"RESTART", u"0"));
    EXPECT_EQ(Content(), "[SYSCONFIG]\nRESTART=0\n");
    EXPECT_TRUE(Write(u"USERDATA", u"DROPTB", u"1"));
    EXPECT_EQ(Content(), "[SYSCONFIG]\nRESTART=0\n\n[USERDATA]\nDROPTB=1\n");
    EXPECT_EQ(GetPrivateProfileInt(u"USERDATA", u"DROPTB", 0, u"AWMain.ini"), 1u);
}

TEST_F(ProfileTest, UpdatesInPlaceAndKeepsTheRest) {
    // A file from Windows: BOM, CRLF, comments, a blank line between sections.
    m_folder.write("AWMain.ini", "\xEF\xBB\xBF; top\r\n"
                                 "[SYSCONFIG]\r\n"
                                 "; why restart\r\n"
                                 "Restart=1\r\n"
                                 "AutoRun=0\r\n"
                                 "\r\n"
                                 "[USERDATA]\r\n"
                                 "WriteLog=1\r\n");
    EXPECT_TRUE(Write(u"sysconfig", u"RESTART", u"0"));
    EXPECT_TRUE(Write(u"SYSCONFIG", u"ExitMode", u"2"));
    EXPECT_TRUE(Write(u"HLEP", u"URL", u"http://example.test/help"));
    EXPECT_EQ(Content(), "\xEF\xBB\xBF; top\r\n"
                         "[SYSCONFIG]\r\n"
                         "; why restart\r\n"
                         "Restart=0\r\n"
                         "AutoRun=0\r\n"
                         "ExitMode=2\r\n"
                         "\r\n"
                         "[USERDATA]\r\n"
                         "WriteLog=1\r\n"
                         "\r\n"
                         "[HLEP]\r\n"
                         "URL=http://example.test/help\r\n");
}

TEST_F(ProfileTest, DeletesKeysAndSections) {
    m_folder.write("AWMain.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nx=4\n");
    EXPECT_TRUE(Write(u"a", u"X", nullptr));
    EXPECT_EQ(Content(), "[A]\ny=2\n[B]\nz=3\n[a]\n");
    EXPECT_TRUE(Write(u"B", nullptr, nullptr));
    EXPECT_EQ(Content(), "[A]\ny=2\n[a]\n");

    // Deleting what is not there changes nothing and creates nothing.
    EXPECT_TRUE(Write(u"B", u"z", nullptr));
    EXPECT_TRUE(Write(u"C", nullptr, nullptr));
    EXPECT_EQ(Content(), "[A]\ny=2\n[a]\n");
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", nullptr, u"other.ini"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("other.ini")));
}

TEST_F(ProfileTest, ValuesReadBackAsWritten) {
    const std::vector<std::u16string> values = {
        u"小王的店 二号", u"  padded  ", u"\"quoted\"", u"'single'", u"", u"a=b;c", u"\"",
    };
    for (const std::u16string& value : values) {
        SCOPED_TRACE(CString(value));
        ASSERT_TRUE(Write(u"TBLogin", u"Nick", value.c_str()));
        EXPECT_EQ(Read(u"TBLogin", u"Nick", u"dflt"), CString(value));
    }
    // Chinese is UTF-8 on disk.
    ASSERT_TRUE(Write(u"SHOWTOOLTIP", u"首页双击修改", u"0"));
    EXPECT_NE(Content().find("\xE9\xA6\x96\xE9\xA1\xB5"), std::string::npos);
    EXPECT_EQ(GetPrivateProfileInt(u"SHOWTOOLTIP", u"首页双击修改", 1, u"AWMain.ini"), 0u);
}

TEST_F(ProfileTest, RefusesTextThatWouldBreakLines) {
    m_folder.write("AWMain.ini", "[A]\nx=1\n");
    EXPECT_FALSE(Write(u"A", u"x", u"1\r\n[B]\ny=2"));
    EXPECT_FALSE(Write(u"A", u"k=v", u"1"));
    EXPECT_FALSE(Write(u"A]", u"k", u"1"));
    EXPECT_FALSE(Write(u"A", u"", u"1"));
    EXPECT_FALSE(Write(nullptr, u"k", u"1"));
    EXPECT_EQ(Content(), "[A]\nx=1\n");
}

TEST_F(ProfileTest, ReadsOldWindowsFiles) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    std::string utf16 = "\xFF\xFE";
    utf16 += WideToMultiByte(CP_UTF16LE, u"[USERDATA]\r\n店铺=老店\r\nWriteLog=0\r\n");
    const std::vector<Row> rows = {
        {"UTF-16LE with BOM", utf16},
        {"ANSI (GBK)", WideToMultiByte(CP_GBK, u"[USERDATA]\r\n店铺=老店\r\nWriteLog=0\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_folder.write("AWMain.ini", row.bytes);
        EXPECT_EQ(Read(u"USERDATA", u"店铺"), CString(u"老店"));
        EXPECT_EQ(GetPrivateProfileInt(u"USERDATA", u"WriteLog", 1, u"AWMain.ini"), 0u);
        // A write keeps every entry and leaves the file in UTF-8.
        ASSERT_TRUE(Write(u"USERDATA", u"WriteLog", u"1"));
        EXPECT_EQ(Content(), "[USERDATA]\r\n店铺=老店\r\nWriteLog=1\r\n");
    }
}

TEST_F(ProfileTest, WritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Write(u"A", u"k", CString(std::to_string(i))));
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"AWMain.ini"});
    // The folder must exist, as on Windows.
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"v", u"nofolder\\x.ini"));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                const CString key = CString("k") + CString(std::to_string(t * 100 + i));
                WritePrivateProfileString(u"DataBackup", key, u"1", u"AWMain.ini");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    char16_t buffer[4096];
    const DWORD count =
        GetPrivateProfileString(u"DataBackup", nullptr, u"", buffer, 4096, u"AWMain.ini");
    int keys = 0;
    for (DWORD i = 0; i < count; ++i) {
        keys += buffer[i] == u'\0';
    }
    EXPECT_EQ(keys, 100);
}

} // namespace
