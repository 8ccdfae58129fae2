// CUtil::ReadRegDefaultValue over the registry of the current user.

#include "Registry.h"
#include "TempFolder.h"
#include "Util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class UtilRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    TempFolder m_folder;
};

constexpr const char16_t* kChartKey = u"Software\\Classes\\CLSID\\{CHART}\\InprocServer32";

TEST_F(UtilRegistryTest, TheDefaultValueIsReadCutToItsBufferOrTheTextIsEmptied) {
    const std::u16string longest(511, u'长');
    struct Case {
        const char* name;
        const char16_t* key;   // the key made, null for none
        const char16_t* value; // its default value, null for none (a named value only)
        BOOL read;
        std::u16string expected;
    };
    const std::u16string tooLong = longest + u"尾巴";
    const std::u16string pairAtTheCut = std::u16string(510, u'a') + u"\U0001F600" + u"b";
    const Case cases[] = {
        {"a value", kChartKey, u"/opt/lumaro/chart.so", TRUE, u"/opt/lumaro/chart.so"},
        {"an empty value", kChartKey, u"", TRUE, u""},
        {"the longest that fits", kChartKey, longest.c_str(), TRUE, longest},
        {"cut at the buffer", kChartKey, tooLong.c_str(), TRUE, longest},
        {"a pair at the cut stays whole", kChartKey, pairAtTheCut.c_str(), TRUE,
         std::u16string(510, u'a')},
        {"a key with named values only", kChartKey, nullptr, FALSE, u""},
        {"no key", nullptr, nullptr, FALSE, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.file("config"));
        if (c.key != nullptr) {
            CRegKey key;
            ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, c.key));
            ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(u"ThreadingModel", u"Apartment"));
            if (c.value != nullptr) {
                ASSERT_EQ(ERROR_SUCCESS, key.SetDefaultValue(c.value));
            }
        }
        CString text(u"left over");
        EXPECT_EQ(c.read, CUtil::ReadRegDefaultValue(HKEY_CURRENT_USER, kChartKey, text));
        EXPECT_EQ(CString(c.expected), text);
    }
    // Another root holds nothing of it.
    CString text(u"left over");
    EXPECT_FALSE(CUtil::ReadRegDefaultValue(HKEY_LOCAL_MACHINE, kChartKey, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(UtilRegistryTest, NoNamedValueTakesThePlaceOfTheDefaultOne) {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kChartKey));
    EXPECT_NE(ERROR_SUCCESS, key.SetStringValue(u"@", u"named"));
    EXPECT_NE(ERROR_SUCCESS, key.SetDefaultValue(u"two\nlines"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDefaultValue(u"默认"));
    CString value;
    EXPECT_NE(ERROR_SUCCESS, key.QueryStringValue(u"@", value));
    EXPECT_EQ(ERROR_SUCCESS, key.QueryDefaultValue(value));
    EXPECT_EQ(CString(u"默认"), value);
}

} // namespace
