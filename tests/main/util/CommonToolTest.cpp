// The utility object without the network: portal cipher, text encodings, files, time
// stamps, settings, and the static helpers of CUtil.

#include "CommonTool.h"
#include "AesCipher.h"
#include "CodePage.h"
#include "LumaroVersion.h"
#include "PortalRequest.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"
#include "Util.h"
#include "WebSettings.h"
#include "XmlDoc.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const CString kKey(u"QWV73LPN-5820-TR");
const CString kIv(u"7fa2d3c8-e05b-91");

// Undoes UrlEncodeBytes.
CString UrlDecode(const CString& text) {
    const std::string bytes = text.ToUtf8();
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '+') {
            out += ' ';
        } else if (bytes[i] == '%' && i + 2 < bytes.size()) {
            out += static_cast<char>(std::stoi(bytes.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return CString::FromUtf8(out);
}

class CommonToolTest : public ProgramFolderTest {};

} // namespace

TEST(PortalCipherTest, MatchesAesCbcWithPkcs7) {
    // Reference cipher texts from an independent AES-128-CBC (openssl enc).
    struct CipherCase {
        CString plain;
        const char16_t* base64;
    };
    const std::vector<CipherCase> cases = {
        {CString(u""), u"u3ZC9Rp0T2QRw7epjjlvmA=="},
        {CString(u"<request><type>getUserInfo</type></request>"),
         u"QpRVKXxoeajALkq8l8OozsSLNH/aB2eCCNCSIrSGYLlDMQmMOW957tg7XkwGcp8a"},
        {CString(u"0123456789abcdef"), u"T75exOq3DkXOerbcz9zwgEnzMOb/vbuFHajVYBmcvgY="},
        // The OEM (GBK) bytes C4 E3 BA C3 are enciphered.
        {CString(u"你好"), u"e9z0PpjEPOrLDpPohI+gkg=="},
    };
    for (const CipherCase& row : cases) {
        SCOPED_TRACE(row.plain.ToUtf8());
        EXPECT_EQ(CCommonTool::EncryptToBase64(row.plain, kKey, kIv, FALSE), CString(row.base64));
        EXPECT_EQ(CCommonTool::DecryptFromBase64(CString(row.base64), kKey, kIv), row.plain);
    }
}

TEST(PortalCipherTest, LengthRules) {
    struct LengthCase {
        int plainBytes;
        int base64Length;
    };
    // 15 bytes fill one block, 16 get a whole padding block.
    const std::vector<LengthCase> cases = {{0, 24},  {1, 24},  {15, 24},
                                           {16, 44}, {17, 44}, {32, 64}};
    for (const LengthCase& row : cases) {
        SCOPED_TRACE(row.plainBytes);
        const CString plain(std::u16string(static_cast<std::size_t>(row.plainBytes), u'x'));
        const CString cipher = CCommonTool::EncryptToBase64(plain, kKey, kIv, FALSE);
        EXPECT_EQ(cipher.GetLength(), row.base64Length);
        EXPECT_EQ(CCommonTool::DecryptFromBase64(cipher, kKey, kIv), plain);
    }
    EXPECT_EQ(CAesCipher::CipherLength(0), 16);
    EXPECT_EQ(CAesCipher::CipherLength(15), 16);
    EXPECT_EQ(CAesCipher::CipherLength(16), 32);

    const CString empty = CCommonTool::EncryptToBase64(CString(), kKey, kIv, TRUE);
    EXPECT_EQ(empty.Right(6), CString(u"%3D%3D"));
    EXPECT_EQ(UrlDecode(empty), CCommonTool::EncryptToBase64(CString(), kKey, kIv, FALSE));
    // Fixed key and IV: the same text gives the same cipher text.
    EXPECT_EQ(CCommonTool::EncryptToBase64(CString(u"abc"), kKey, kIv, TRUE),
              CCommonTool::EncryptToBase64(CString(u"abc"), kKey, kIv, TRUE));
}

TEST(PortalCipherTest, KeyAndIvLimits) {
    const CString longKey(u"QWV73LPN-5820-TR1");
    EXPECT_EQ(CCommonTool::EncryptToBase64(CString(u"abc"), longKey, kIv, TRUE), CString());
    EXPECT_EQ(CCommonTool::EncryptToBase64(CString(u"abc"), kKey, longKey, TRUE), CString());
    EXPECT_EQ(CCommonTool::DecryptFromBase64(CString(u"u3ZC9Rp0T2QRw7epjjlvmA=="), longKey, kIv),
              CString());
    // A shorter key is filled with zero bytes and still round-trips.
    const CString shortKey(u"short");
    const CString cipher = CCommonTool::EncryptToBase64(CString(u"价格"), shortKey, kIv, FALSE);
    EXPECT_FALSE(cipher.IsEmpty());
    EXPECT_EQ(CCommonTool::DecryptFromBase64(cipher, shortKey, kIv), CString(u"价格"));
}

TEST(PortalCipherTest, BadRepliesGiveEmptyText) {
    struct ReplyCase {
        const char* name;
        const char16_t* base64;
        const char16_t* plain;
    };
    const std::vector<ReplyCase> cases = {
        {"padding byte 0", u"7h0YrlOEjDeARtVLBDxpog==", u""},
        {"padding byte 17", u"TQfDPurGuxeag05YLoS7kA==", u""},
        {"padding bytes differ", u"Fsq+TaKIAa84Jg2tRF1+VQ==", u""},
        {"good padding 2 2", u"TTY1YG0N0oEO2iSYmp5EOg==", u"0123456789abcd"},
        {"shorter than a block", u"YWJj", u""},
        {"not base64 at all", u"", u""},
    };
    for (const ReplyCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CCommonTool::DecryptFromBase64(CString(row.base64), kKey, kIv),
                  CString(row.plain));
    }
    // The wrong key almost always breaks the padding.
    const CString cipher = CCommonTool::EncryptToBase64(CString(u"secret"), kKey, kIv, FALSE);
    EXPECT_NE(CCommonTool::DecryptFromBase64(cipher, CString(u"0000000000000000"), kIv),
              CString(u"secret"));
}

TEST(PortalCipherTest, RequestDocumentEscapesItsValues) {
    CPortalRequest request(CString(u"userLogin"));
    request.AddValue(CString(u"userAccount"), CString(u"a&b<c>"));
    request.AddValue(CString(u"password"), CString(u"</attr><attr name=\"x\">"), true);
    EXPECT_EQ(request.GetDocument(),
              CString(u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r"
                      u"<type>userLogin</type>\r<data>\r"
                      u"<attr name=\"userAccount\">a&amp;b&lt;c&gt;</attr>"
                      u"<attr name=\"password\">&lt;/attr&gt;&lt;attr name=\"x\"&gt;</attr>\r"
                      u"</data></request>"));
    CXmlDoc doc;
    EXPECT_TRUE(doc.SetText(request.GetDocument()));
    ASSERT_TRUE(doc.FindChildElement(u"data"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement(u"attr"));
    ASSERT_TRUE(doc.FindChildElement(u"attr"));
    EXPECT_EQ(doc.GetChildText(), CString(u"</attr><attr name=\"x\">"));
    EXPECT_FALSE(doc.FindChildElement(u"attr"));
}

TEST_F(CommonToolTest, PortalAddressUsesTheSettings) {
    const CString ini = CWebSettings::GetIniPath();
    CPortalRequest request(CString(u"getUserInfo"));
    request.AddValue(CString(u"userAccount"), CString(u"shop"));
    const CString address = request.GetAddress();
    EXPECT_EQ(address.Find(u"http://portal.lumaro.invalid/federation/commonservice/"
                           u"servicePortal.do?shortName=lmrlmo&alg=0&cipherCode="),
              0);
    EXPECT_NE(address.Find(u"&iv=7fa2d3c8%2De05b%2D91"), -1);

    WritePrivateProfileString(u"WEBSERVICE", u"PortalHost", u"http://127.0.0.1:8080/", ini);
    WritePrivateProfileString(u"WEBSERVICE", u"PortalCipherKey", u"0123456789abcdef", ini);
    WritePrivateProfileString(u"WEBSERVICE", u"PortalCipherIV", u"fedcba9876543210", ini);
    const CString changed = request.GetAddress(true);
    EXPECT_EQ(changed.Find(u"http://127.0.0.1:8080/federation/commonservice/servicePortal.do?"
                           u"partnerId=34938&alg=0&cipherCode="),
              0);
    const int start = changed.Find(u"cipherCode=") + 11;
    const CString cipher = changed.Mid(start, changed.Find(u"&iv=") - start);
    EXPECT_EQ(CCommonTool::DecryptFromBase64(UrlDecode(cipher), CString(u"0123456789abcdef"),
                                             CString(u"fedcba9876543210")),
              request.GetDocument());
}

TEST_F(CommonToolTest, WebSettingsDefaultsAndOverrides) {
    EXPECT_EQ(CWebSettings::GetPortalCipherKey(), kKey);
    EXPECT_EQ(CWebSettings::GetPortalCipherIV(), kIv);
    EXPECT_EQ(CWebSettings::GetConnectivityProbeUrl(), CString(u"http://www.baidu.com/"));
    EXPECT_EQ(CWebSettings::GetHttpConnectTimeout(), 50000u);
    EXPECT_EQ(CWebSettings::GetHttpIdleTimeout(), 50000u);
    EXPECT_EQ(CWebSettings::GetPostConnectTimeout(), 3000u);
    EXPECT_EQ(CWebSettings::GetPostIdleTimeout(), 30000u);
    const CString ini = CWebSettings::GetIniPath();
    WritePrivateProfileString(u"WEBSERVICE", u"HttpIdleTimeout", u"250", ini);
    WritePrivateProfileString(u"WEBSERVICE", u"PostConnectTimeout", u"-5", ini);
    EXPECT_EQ(CWebSettings::GetHttpIdleTimeout(), 250u);
    EXPECT_EQ(CWebSettings::GetPostConnectTimeout(), 3000u) << "nonsense keeps the default";
}

TEST(CommonToolEncodingTest, UrlEncoding) {
    EXPECT_EQ(CCommonTool::UrlEncodeBytes("a b-c"), "a+b%2Dc");
    EXPECT_EQ(CCommonTool::UrlEncodeBytes("\xC4\xE3"), "%C4%E3");
    EXPECT_EQ(CCommonTool::UrlEncodeBytes("._~*+/=&?"), "%2E%5F%7E%2A%2B%2F%3D%26%3F");
    EXPECT_EQ(CCommonTool::UrlEncodeBytes(std::string("\0", 1)), "%00");
    EXPECT_EQ(CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(CString(u"你 1"))),
              CString(u"%E4%BD%A0+1"));
    EXPECT_EQ(CCommonTool::UrlEncodeW(CString(u"你 1")), CString(u"%C4%E3+1"));
}

TEST(CommonToolEncodingTest, CodePages) {
    EXPECT_EQ(CCommonTool::OemLength(u"a你"), 3);
    EXPECT_EQ(CCommonTool::WideToOem(CString(u"a你")), "a\xC4\xE3");
    char buffer[8] = {};
    CCommonTool::WideToOem(u"你好你好你好", buffer, 7);
    EXPECT_EQ(std::string(buffer, 8), std::string("\xC4\xE3\xBA\xC3\xC4\xE3\xBA\0", 8))
        << "never past the buffer size";
    EXPECT_EQ(CCommonTool::WideToUtf8(CString(u"价")), "\xE4\xBB\xB7");
    EXPECT_EQ(CCommonTool::AnsiToWide("\xC4\xE3\0\xBA\xC3"), CString(u"你"));
    EXPECT_EQ(CCommonTool::AnsiToWide(nullptr), CString());
}

TEST(CommonToolEncodingTest, Base64DecodeToText) {
    // "SELECT 1;" and the GBK bytes of 价格, as update-script lines carry them.
    const std::u16string sql = u"U0VMRUNUIDE7\r";
    EXPECT_EQ(CCommonTool::Base64DecodeToText(sql.c_str(), static_cast<int>(sql.size())),
              CString(u"SELECT 1;"));
    const std::u16string gbk = u"vNu48Q==";
    EXPECT_EQ(CCommonTool::Base64DecodeToText(gbk.c_str(), static_cast<int>(gbk.size())),
              CString(u"价格"));
    // Decoded bytes end at the first zero byte; the length limits the input.
    EXPECT_EQ(CCommonTool::Base64DecodeToText(u"YQBi", 4), CString(u"a"));
    EXPECT_EQ(CCommonTool::Base64DecodeToText(u"YWJjZGVm", 4), CString(u"abc"));
    EXPECT_EQ(CCommonTool::Base64DecodeToText(u"YWJj", 400), CString(u"abc"));
    EXPECT_EQ(CCommonTool::Base64DecodeToText(nullptr, 4), CString());
}

TEST_F(CommonToolTest, FileVersionOfOwnFilesOnly) {
    const CString version(LUMARO_VERSION_TEXT);
    EXPECT_EQ(CCommonTool::GetFileVersion(), version);
    EXPECT_EQ(CCommonTool::GetFileVersion(GetExecutablePath().GetString()), version);
    m_folder.write("other.dll", "x");
    EXPECT_EQ(CCommonTool::GetFileVersion(CString(m_folder.file("other.dll")).GetString()),
              CString());
    EXPECT_EQ(CCommonTool::GetFileVersion(u"\\missing.exe"), CString());
    // The same name outside the installation is not ours.
    m_folder.write("LumaroMain", "x");
    EXPECT_EQ(CCommonTool::GetFileVersion(CString(m_folder.file("LumaroMain")).GetString()),
              CString());
}

TEST_F(CommonToolTest, ClearReadOnlyKeepsOtherBits) {
    m_folder.write("ro.txt", "x");
    const std::string path = m_folder.file("ro.txt");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CCommonTool::ClearReadOnly(CString(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    CCommonTool::ClearReadOnly(CString(m_folder.file("missing.txt")));
}

TEST_F(CommonToolTest, AppPathIsCachedPerObject) {
    CCommonTool tool;
    CString expected(m_folder.str());
    expected = expected.Left(expected.GetLength() - 1);
    EXPECT_EQ(tool.GetAppPath(TRUE), expected);
    EXPECT_EQ(tool.GetAppPath(), expected);
    EXPECT_EQ(ResolveProgramPath(tool.GetAppPath() + u"\\AWMain.ini"),
              CString(m_folder.file("AWMain.ini")));
}

TEST(CommonToolTimeTest, SecondsSince1970) {
    EXPECT_EQ(CCommonTool::TimeToUnixSeconds(CTime(1970, 1, 1, 0, 0, 0)), 0u);
    EXPECT_EQ(CCommonTool::TimeToUnixSeconds(CTime(2000, 3, 1, 0, 0, 0)), 951868800u);
    EXPECT_EQ(CCommonTool::TimeToUnixSeconds(CTime(2024, 12, 31, 23, 59, 59)), 1735689599u);
    EXPECT_EQ(CCommonTool::UnixSecondsToText(951868800), CString(u"2000-3-1 0:0:0"));
    EXPECT_EQ(CCommonTool::UnixSecondsToText(0), CString(u"1970-1-1 0:0:0"));
    EXPECT_EQ(CCommonTool::UnixSecondsToText(31536000), CString(u"1971-1-1 0:0:0"));
    EXPECT_EQ(CCommonTool::UnixSecondsToText(1735689599), CString(u"2024-12-31 23:59:59"));
}

TEST(CommonToolTextTest, GuidAndSmallTextHelpers) {
    const CString guid = CCommonTool::NewGuidText();
    EXPECT_GE(guid.GetLength(), 26);
    EXPECT_NE(guid, CCommonTool::NewGuidText());
    const CString tagged = CCommonTool::NewGuidText(CString(u"abcdefghijkl"));
    EXPECT_EQ(tagged.Right(11), CString(u"-abcdefghij"));

    EXPECT_TRUE(CCommonTool::IsAlnumText(u""));
    EXPECT_TRUE(CCommonTool::IsAlnumText(u"abc123XYZ"));
    EXPECT_FALSE(CCommonTool::IsAlnumText(u"ab c"));
    EXPECT_FALSE(CCommonTool::IsAlnumText(u"ab你"));

    const CString page(u"<a id=\"x\" href=\"skip\"><b id=\"y\" href=\"want\">");
    EXPECT_EQ(CCommonTool::ExtractQuotedValue(page, CString(u"<b"), CString(u"href=\"")),
              CString(u"want"));
    EXPECT_EQ(CCommonTool::ExtractQuotedValue(page, CString(u"<c"), CString(u"href=\"")),
              CString());
    EXPECT_EQ(CCommonTool::ExtractQuotedValue(page, CString(u"<b"), CString(u"src=\"")), CString());
}

TEST(UtilTest, SplitString) {
    struct SplitCase {
        const char16_t* text;
        std::vector<std::u16string> pieces;
    };
    const std::vector<SplitCase> cases = {
        {u"a~b~c", {u"a", u"b", u"c"}}, {u"a,,b", {u"a", u"", u"b"}}, {u"", {u""}},
        {u"a~", {u"a", u""}},           {u"~", {u"", u""}},           {u"价~格", {u"价", u"格"}},
    };
    for (const SplitCase& row : cases) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        CStringArray pieces;
        pieces.Add(CString(u"old"));
        const char16_t separator = CString(row.text).Find(u',') >= 0 ? u',' : u'~';
        EXPECT_EQ(CUtil::SplitString(CString(row.text), separator, pieces),
                  static_cast<int>(row.pieces.size()));
        ASSERT_EQ(pieces.GetSize(), static_cast<int>(row.pieces.size()));
        for (int i = 0; i < pieces.GetSize(); ++i) {
            EXPECT_EQ(pieces[i], CString(row.pieces[static_cast<std::size_t>(i)]));
        }
    }
}

TEST(UtilTest, ParseJsonData) {
    EXPECT_TRUE(CUtil::ParseJsonData(CString()).isNull());
    EXPECT_TRUE(CUtil::ParseJsonData(CString(u"{not json")).isNull());
    const Json::Value value =
        CUtil::ParseJsonData(CString(u"{\"status\":\"0\",\"list\":[1,2],\"name\":\"店铺\"}"));
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value["status"].asString(), "0");
    EXPECT_EQ(value["list"].size(), 2u);
    // Strings hold UTF-8.
    EXPECT_EQ(CString::FromUtf8(value["name"].asString()), CString(u"店铺"));
}
