#pragma once

// The kit as the program loads it (from the build's program folder), its settings file in
// a temporary folder, and small readers for its results.

#include "TempFolder.h"
#include "XliveKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

inline CString TestBinFolder() {
    const char* folder = std::getenv("LUMARO_TEST_BIN_DIR");
    return folder != nullptr ? CString::FromUtf8(folder) : CString();
}

// Writes the kit's settings for a server and points the kit at them.
inline void WriteKitSettings(const TempFolder& folder, const std::string& url, int idleTimeout = 10,
                             int requestTimeout = 20) {
    folder.write("xlivesdk.ini", "[Server]\nUrl=" + url + "\nConnectTimeout=5\nIdleTimeout=" +
                                     std::to_string(idleTimeout) +
                                     "\nRequestTimeout=" + std::to_string(requestTimeout) + "\n");
    setenv("XLIVESDK_SETTINGS", folder.file("xlivesdk.ini").c_str(), 1);
}

inline std::string Utf8(const CBstr& text) {
    return Utf8FromUtf16(text.str());
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kit.Load(TestBinFolder())) << "libxlivesdk.so not beside the program";
        ASSERT_EQ(m_kit.BoundCount(), 22);
    }

    // The login's token; "" (and a test failure) when the login fails.
    std::string Login(const char16_t* account, const char16_t* password,
                      XLIVE_RESULT expected = XLIVE_OK) {
        CBstr user(account);
        CBstr secret(password);
        CBstr device(u"XliveSDK-{0E4C2B8E-52A1-4B7B-9B61-2A8C3F1D7E90}");
        CBstr client(u"XliveSDK");
        CBstr version(u"1.0.0.0");
        CBstr userId;
        CBstr token;
        CBstr name;
        const XLIVE_RESULT result =
            m_kit.pfnLogin(user.get(), secret.get(), device.get(), client.get(), version.get(),
                           userId.out(), token.out(), name.out());
        EXPECT_EQ(result, expected);
        return result == XLIVE_OK ? Utf8(token) : std::string();
    }

    CXliveKit m_kit;
    TempFolder m_folder;
};
