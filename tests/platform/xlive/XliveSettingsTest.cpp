// The kit's server setting: HTTPS by default, plain HTTP only to this machine, no
// credentials in the address. Refused settings fail before anything is sent.

#include "KitTestSupport.h"

namespace {

class XliveSettingsTest : public KitTest {};

TEST_F(XliveSettingsTest, PlainHttpOnlyToLoopbackAndNoCredentialsInTheAddress) {
    struct Case {
        const char* url;
        XLIVE_RESULT expected;
    };
    // Port 9 of this machine has no server: an allowed address gets as far as the network.
    for (const Case& row : {
             Case{"http://10.1.2.3/dav/", XLIVE_E_INSECURE},
             Case{"http://example.org/dav/", XLIVE_E_INSECURE},
             Case{"http://127.0.0.2.example.org/", XLIVE_E_INSECURE},
             Case{"ftp://127.0.0.1/", XLIVE_E_SETTINGS},
             Case{"https://user:pw@127.0.0.1:9/", XLIVE_E_SETTINGS},
             Case{"", XLIVE_E_SETTINGS},
             Case{"http://127.0.0.1:9/", XLIVE_E_NETWORK},
             Case{"http://localhost:9/", XLIVE_E_NETWORK},
             Case{"http://[::1]:9/", XLIVE_E_NETWORK},
             Case{"https://127.0.0.1:9/", XLIVE_E_NETWORK},
             // The scheme in any case: refused alike, or let through to the network alike.
             Case{"HTTPS://127.0.0.1:9/", XLIVE_E_NETWORK},
             Case{"Https://127.0.0.1:9/dav/", XLIVE_E_NETWORK},
             Case{"HTTP://127.0.0.1:9/", XLIVE_E_NETWORK},
             Case{"HTTP://10.1.2.3/dav/", XLIVE_E_INSECURE},
         }) {
        SCOPED_TRACE(row.url);
        WriteKitSettings(m_folder, row.url);
        Login(u"user", u"password", row.expected);
    }
}

TEST_F(XliveSettingsTest, CallsWithoutALoginOrWithStaleHandlesFail) {
    CBstr token(u"not-a-token");
    CBstr empty(u"");
    CBstr name(u"x");
    CBstr out;
    XLIVE_HANDLE list = 0;
    EXPECT_EQ(m_kit.pfnNewFolder(token.get(), empty.get(), name.get(), out.out()),
              XLIVE_E_BAD_TOKEN);
    EXPECT_EQ(m_kit.pfnEnumFiles(token.get(), empty.get(), &list), XLIVE_E_BAD_TOKEN);
    std::int32_t count = 0;
    EXPECT_EQ(m_kit.pfnGetFilesNum(12345, &count), XLIVE_E_INVALID_ARG);
    EXPECT_EQ(m_kit.pfnDestoryFiles(12345), XLIVE_E_INVALID_ARG);
    EXPECT_EQ(m_kit.pfnDestroyProgress(12345), XLIVE_E_INVALID_ARG);
    EXPECT_EQ(m_kit.pfnCancelTransport(12345), XLIVE_E_INVALID_ARG);
}

TEST(XliveKitFileTest, TheWindowsModuleNameMapsToTheLibrary) {
    EXPECT_EQ(KitLibraryFile(u"xlivesdk.dll"), CString(u"libxlivesdk.so"));
    EXPECT_EQ(KitLibraryFile(u"XLiveSDK.DLL"), CString(u"libxlivesdk.so"));
    EXPECT_EQ(KitLibraryFile(u"hookctl.dll"), CString(u"hookctl.dll"));
    CXliveKit kit;
    TempFolder empty;
    EXPECT_FALSE(kit.Load(CString::FromUtf8(empty.str())));
    EXPECT_EQ(kit.BoundCount(), 0);
}

} // namespace
