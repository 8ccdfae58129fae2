// The members of CCommonTool that the upgrade program uses: the text fetch, the download
// with progress and the main program's file version.

#include "CommonTool.h"

#include "HttpTransfer.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "SuperLog.h"
#include "UpgradeHandOff.h"
#include "WebSettings.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr const char16_t* kUpgradeIni = u"\\upgrade\\upgrade.ini";
constexpr const char16_t* kDefaultProgram = u"LumaroMain";

void Log(const CString& text) {
    CSuperLog::WriteLog(text.GetString(), enLogLevelInfo, true);
}

CString Number(long long value) {
    return CString(std::to_string(value));
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Four dotted numbers of digits only.
bool IsFourPartVersion(const std::string& text) {
    int dots = 0;
    bool digit = false;
    for (const char ch : text) {
        if (ch == '.') {
            if (!digit) {
                return false;
            }
            ++dots;
            digit = false;
        } else if (ch >= '0' && ch <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit && dots == 3;
}

// The text after the version marker in the file, up to ";"; "" when there is none.
std::string ReadVersionMarker(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string();
    }
    const std::string marker = upgrade_handoff::kFileVersionMarker;
    constexpr std::size_t kTail = 40; // marker, version and ";" fit in it
    std::vector<char> buffer(1 << 20);
    std::string window;
    std::string found;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        window.append(buffer.data(), static_cast<std::size_t>(got));
        std::size_t at = window.find(marker);
        while (at != std::string::npos) {
            const std::size_t start = at + marker.size();
            const std::size_t end = window.find(';', start);
            if (end == std::string::npos) {
                break; // the rest comes with the next read
            }
            const std::string value = window.substr(start, end - start);
            if (IsFourPartVersion(value)) {
                found = value;
                break;
            }
            at = window.find(marker, at + 1);
        }
        if (!found.empty()) {
            break;
        }
        if (window.size() > kTail) {
            window.erase(0, window.size() - kTail);
        }
    }
    close(fd);
    return found;
}

} // namespace

CString CCommonTool::HttpGetText(const CString& url, BOOL ansi) {
    const CString logUrl = LoggableUrl(url);
    try {
        HttpRequest request;
        request.url = url.ToUtf8();
        request.headers = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"};
        request.connectTimeoutMs = static_cast<long>(CWebSettings::GetHttpConnectTimeout());
        request.idleTimeoutMs = static_cast<long>(CWebSettings::GetHttpIdleTimeout());
        std::string body;
        const HttpReply reply =
            PerformHttpRequest(request, [&body](const char* data, std::size_t size) {
                body.append(data, size);
                return true;
            });
        if (!reply.Succeeded()) {
            Log(u"HttpGetText: 请求失败 code = " + Number(reply.code) + u". url: " + logUrl);
            return u"Error";
        }
        const std::size_t zero = body.find('\0');
        if (zero != std::string::npos) {
            body.resize(zero);
        }
        return ansi ? AnsiToWide(body.c_str()) : CString::FromUtf8(body);
    } catch (const std::exception& error) {
        Log(u"HttpGetText: 异常. url: " + logUrl + u" " + CString(error.what()));
        return u"Error";
    }
}

BOOL CCommonTool::DownloadWithProgress(const CString& url, const CString& localPath,
                                       const DownloadProgressCallback& progress,
                                       const std::atomic<bool>* stop) {
    const CString logUrl = LoggableUrl(url);
    const std::string target = ResolveProgramPathUtf8(localPath);
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log(u"DownloadWithProgress: 无法创建文件 errno = " + Number(errno));
        return FALSE;
    }
    long long received = 0;
    long long total = -1;
    long status = 0;
    int writeError = 0;
    HttpReply reply;
    try {
        HttpRequest request;
        request.url = url.ToUtf8();
        request.headers = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"};
        request.connectTimeoutMs = static_cast<long>(CWebSettings::GetHttpConnectTimeout());
        request.idleTimeoutMs = static_cast<long>(CWebSettings::GetHttpIdleTimeout());
        request.stop = stop;
        request.onResponse = [&](long code, long long length) {
            status = code;
            total = length;
            return code == 200; // nothing of an error page goes into the file
        };
        reply = PerformHttpRequest(request, [&](const char* data, std::size_t size) {
            if (!WriteAll(fd, data, size, writeError)) {
                return false;
            }
            received += static_cast<long long>(size);
            if (progress) {
                progress(received, total);
            }
            return true;
        });
    } catch (const std::exception& error) {
        Log(u"DownloadWithProgress: 异常. url: " + logUrl + u" " + CString(error.what()));
        reply.code = CURLE_ABORTED_BY_CALLBACK;
    }
    if (close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (status == 0) {
        status = reply.status;
    }
    if (total < 0) {
        total = reply.contentLength;
    }
    const bool complete = reply.Succeeded() && reply.status == 200 && writeError == 0 &&
                          (total < 0 || received == total);
    if (!complete) {
        Log(u"DownloadWithProgress: 下载失败 code = " + Number(reply.code) + u", status = " +
            Number(reply.status) + u", 收到 " + Number(received) + u"/" + Number(total) +
            u", errno = " + Number(writeError) + u". url: " + logUrl);
        return FALSE;
    }
    return TRUE;
}

namespace {

// The program's file in the folder, also found without a trailing ".exe"; "" when missing.
CString ProgramFileIn(const CString& folder, const CString& program) {
    if (PathFileExists(folder + program)) {
        return ResolveProgramPath(folder + program);
    }
    if (program.GetLength() > 4 && program.Right(4).CompareNoCase(u".exe") == 0) {
        const CString bare = folder + program.Left(program.GetLength() - 4);
        if (PathFileExists(bare)) {
            return ResolveProgramPath(bare);
        }
    }
    return CString();
}

} // namespace

CString CCommonTool::GetMainProgramFile() {
    CString program = GetPrivateProfileString(u"MainApp", u"Program", u"", kUpgradeIni);
    program.Trim();
    if (program.IsEmpty()) {
        program = kDefaultProgram;
    }
    // The executables are in the installation folder, which the program folder (the
    // account set and the settings) need not be; an installation without the main
    // program beside its tools keeps it in the program folder.
    const CString install = GetInstallFolder();
    CString found = ProgramFileIn(install, program);
    if (found.IsEmpty()) {
        found = ProgramFileIn(GetProgramFolder(), program);
    }
    return found.IsEmpty() ? ResolveProgramPath(install + program) : found;
}

CString CCommonTool::GetMainProgramVersion() {
    const CString path = GetMainProgramFile();
    const std::string version = ReadVersionMarker(path.ToUtf8());
    if (!version.empty()) {
        return CString(version);
    }
    return GetFileVersion(path.GetString());
}
