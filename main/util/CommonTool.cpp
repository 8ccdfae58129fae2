// CCommonTool: program folder and files, time stamps, text encodings, portal cipher.

#include "CommonTool.h"

#include "AesCipher.h"
#include "Base64Codec.h"
#include "CodePage.h"
#include "HttpGetWorker.h"
#include "LumaroVersion.h"
#include "ProgramFolder.h"
#include "SuperLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Our own deliverables, which carry the program's version.
constexpr const char* kOwnFiles[] = {"LumaroMain", "LumaroUpdate", "upgrade", "libAWBLL.so",
                                     "libhookctl.so"};

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The 16 key or IV bytes: the first 16 OEM bytes of the text, zero-filled.
void KeyBytes(const CString& text, unsigned char out[16]) {
    std::memset(out, 0, 16);
    std::string bytes = WideToMultiByte(CP_OEMCP, text.str());
    std::memcpy(out, bytes.data(), std::min<std::size_t>(bytes.size(), 16));
    std::fill(bytes.begin(), bytes.end(), '\0');
}

std::string UpToZero(const std::string& bytes) {
    const std::size_t zero = bytes.find('\0');
    return zero == std::string::npos ? bytes : bytes.substr(0, zero);
}

} // namespace

CCommonTool::CCommonTool() : m_asyncGet(std::make_unique<CHttpGetWorker>()) {}

CCommonTool::~CCommonTool() = default;

CString CCommonTool::GetAppPath(BOOL doubleBackslashes) {
    if (m_strAppPath.IsEmpty()) {
        CString folder = GetProgramFolder();
        if (folder.IsEmpty()) {
            return CString();
        }
        while (folder.GetLength() > 1 && folder.Right(1) == u"/") {
            folder = folder.Left(folder.GetLength() - 1);
        }
        if (doubleBackslashes) {
            folder.Replace(u"\\", u"\\\\");
        }
        m_strAppPath = folder;
    }
    return m_strAppPath;
}

CString CCommonTool::GetFileVersion(const char16_t* path) {
    const CString version(LUMARO_VERSION_TEXT);
    if (path == nullptr) {
        return version;
    }
    const std::string resolved = ResolveProgramPathUtf8(CString(path));
    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return CString();
    }
    const std::string executable = GetExecutablePath().ToUtf8();
    if (SameFile(resolved, executable)) {
        return version;
    }
    const std::size_t slash = resolved.find_last_of('/');
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : resolved.substr(0, slash + 1);
    const std::string ownFolder = GetExecutableFolder().ToUtf8();
    for (const char* own : kOwnFiles) {
        if (name == own && SameFile(folder, ownFolder)) {
            return version;
        }
    }
    return CString();
}

void CCommonTool::ClearReadOnly(const CString& path) {
    const std::string resolved = ResolveProgramPathUtf8(path);
    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0) {
        return;
    }
    if ((info.st_mode & S_IWUSR) == 0) {
        chmod(resolved.c_str(), (info.st_mode & 07777) | S_IWUSR);
    }
}

unsigned CCommonTool::TimeToUnixSeconds(const CTime& time) {
    const int year = time.GetYear();
    long long days = 365LL * (year - 1970);
    for (int y = 1970; y < year; ++y) {
        days += IsLeapYear(y) ? 1 : 0;
    }
    for (int month = 1; month < time.GetMonth(); ++month) {
        days += DaysInMonth(year, month);
    }
    days += time.GetDay() - 1;
    const long long seconds =
        days * 86400 + time.GetHour() * 3600LL + time.GetMinute() * 60LL + time.GetSecond();
    return static_cast<unsigned>(seconds);
}

CString CCommonTool::UnixSecondsToText(unsigned seconds) {
    unsigned days = seconds / 86400;
    const unsigned rest = seconds % 86400;
    int year = 1970;
    while (days > 365) {
        days -= IsLeapYear(year) ? 366 : 365;
        ++year;
    }
    if (days == 365 && !IsLeapYear(year)) {
        days = 0;
        ++year;
    }
    int month = 1;
    while (month < 12 && days >= static_cast<unsigned>(DaysInMonth(year, month))) {
        days -= static_cast<unsigned>(DaysInMonth(year, month));
        ++month;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%d-%d-%u %u:%u:%u", year, month, days + 1, rest / 3600,
                  rest % 3600 / 60, rest % 60);
    return CString(text);
}

CString CCommonTool::NewGuidText(const CString& suffix) {
    unsigned char bytes[16];
    try {
        std::random_device random;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(random() & 0xFF);
        }
    } catch (const std::exception& error) {
        // No source of random bytes: no GUID, as when the system cannot make one.
        CSuperLog::WriteLog((u"NewGuidText: " + CString(error.what())).GetString(), enLogLevelInfo,
                            true);
        return CString();
    }
    // A random (version 4) GUID.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const unsigned data1 =
        (static_cast<unsigned>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    const unsigned data2 = (static_cast<unsigned>(bytes[4]) << 8) | bytes[5];
    const unsigned data3 = (static_cast<unsigned>(bytes[6]) << 8) | bytes[7];
    char text[64];
    std::snprintf(text, sizeof(text), "%x-%x-%x-%02x%02x-%02x%02x%02x%02x%02x%02x", data1, data2,
                  data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                  bytes[15]);
    CString result(text);
    if (!suffix.IsEmpty()) {
        result += u"-";
        result += suffix.Left(10);
    }
    return result;
}

BOOL CCommonTool::IsAlnumText(const char16_t* text) {
    if (text == nullptr) {
        return TRUE;
    }
    for (; *text; ++text) {
        const char16_t ch = *text;
        const bool alnum =
            (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
        if (!alnum) {
            return FALSE;
        }
    }
    return TRUE;
}

CString CCommonTool::ExtractQuotedValue(const CString& text, const CString& anchor,
                                        const CString& key) {
    const int at = text.Find(anchor);
    if (at < 0) {
        return CString();
    }
    const int keyAt = text.Find(key, at);
    if (keyAt < 0) {
        return CString();
    }
    const int start = keyAt + key.GetLength();
    const int quote = text.Find(u'"', start);
    if (quote < 0) {
        return CString();
    }
    return text.Mid(start, quote - start);
}

void CCommonTool::WideToOem(const char16_t* text, char* buffer, int bufferSize) {
    if (text == nullptr || buffer == nullptr || bufferSize <= 0) {
        return;
    }
    const std::string bytes = WideToMultiByte(CP_OEMCP, std::u16string_view(text));
    std::memcpy(buffer, bytes.data(), std::min<std::size_t>(bytes.size(), bufferSize));
}

std::string CCommonTool::WideToOem(const CString& text) {
    return WideToMultiByte(CP_OEMCP, text.str());
}

int CCommonTool::OemLength(const char16_t* text) {
    if (text == nullptr) {
        return 0;
    }
    return static_cast<int>(WideToMultiByte(CP_OEMCP, std::u16string_view(text)).size());
}

std::string CCommonTool::WideToUtf8(const CString& text) {
    return WideToMultiByte(CP_UTF8, text.str());
}

CString CCommonTool::AnsiToWide(const char* bytes) {
    if (bytes == nullptr) {
        return CString();
    }
    return CString(MultiByteToWide(CP_ACP, std::string_view(bytes)));
}

std::string CCommonTool::UrlEncodeBytes(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
            (byte >= 'A' && byte <= 'Z')) {
            out += ch;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

CString CCommonTool::UrlEncodeA(const std::string& bytes) {
    return CString(UrlEncodeBytes(bytes));
}

CString CCommonTool::UrlEncodeW(const CString& text) {
    return UrlEncodeA(WideToOem(text));
}

CString CCommonTool::Base64DecodeToText(const char16_t* text, int length) {
    if (text == nullptr || length <= 0) {
        return CString();
    }
    const std::size_t available = std::char_traits<char16_t>::length(text);
    const std::u16string_view source(text, std::min<std::size_t>(available, length));
    const std::string bytes = WideToMultiByte(CP_OEMCP, source);
    if (bytes.empty()) {
        return CString();
    }
    CBase64Codec codec;
    const int count = codec.Decode(bytes.data(), static_cast<int>(bytes.size()));
    const std::string decoded(reinterpret_cast<const char*>(codec.GetPlainData()),
                              static_cast<std::size_t>(count));
    return AnsiToWide(UpToZero(decoded).c_str());
}

CString CCommonTool::EncryptToBase64(const CString& plain, const CString& key, const CString& iv,
                                     BOOL urlEncode) {
    if (key.GetLength() > 16 || iv.GetLength() > 16) {
        return CString();
    }
    std::string bytes = UpToZero(WideToMultiByte(CP_OEMCP, plain.str()));
    unsigned char keyBytes[16];
    unsigned char ivBytes[16];
    KeyBytes(key, keyBytes);
    KeyBytes(iv, ivBytes);
    const int count = static_cast<int>(bytes.size());
    std::vector<unsigned char> cipherBytes(
        static_cast<std::size_t>(CAesCipher::CipherLength(count)), 0);
    int written = 0;
    {
        CAesCipher cipher;
        cipher.SetKey(keyBytes, 16, ivBytes);
        written = cipher.Encrypt(reinterpret_cast<const unsigned char*>(bytes.data()), count,
                                 cipherBytes.data());
    }
    std::memset(keyBytes, 0, sizeof(keyBytes));
    std::fill(bytes.begin(), bytes.end(), '\0');
    CBase64Codec codec;
    codec.Encode(cipherBytes.data(), written);
    const std::string text(codec.GetBase64Text(), static_cast<std::size_t>(codec.GetTextCount()));
    return urlEncode ? UrlEncodeA(text) : CString(text);
}

CString CCommonTool::DecryptFromBase64(const CString& cipher, const CString& key,
                                       const CString& iv) {
    if (key.GetLength() > 16 || iv.GetLength() > 16) {
        return CString();
    }
    const std::string text = WideToMultiByte(CP_OEMCP, cipher.str());
    CBase64Codec codec;
    const int count = text.empty() ? 0 : codec.Decode(text.data(), static_cast<int>(text.size()));
    if (count < CAesCipher::kBlockSize) {
        return CString();
    }
    unsigned char keyBytes[16];
    unsigned char ivBytes[16];
    KeyBytes(key, keyBytes);
    KeyBytes(iv, ivBytes);
    std::vector<char> plain(static_cast<std::size_t>(CAesCipher::PlainLength(count)) + 1, '\0');
    int written = 0;
    {
        CAesCipher aes;
        aes.SetKey(keyBytes, 16, ivBytes);
        written = aes.Decrypt(codec.GetPlainData(), count,
                              reinterpret_cast<unsigned char*>(plain.data()));
    }
    std::memset(keyBytes, 0, sizeof(keyBytes));
    if (written <= 0) {
        return CString();
    }
    plain[static_cast<std::size_t>(written)] = '\0';
    const CString result = AnsiToWide(plain.data());
    std::fill(plain.begin(), plain.end(), '\0');
    return result;
}
