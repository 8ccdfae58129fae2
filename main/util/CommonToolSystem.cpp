// CCommonTool: colour blending and the name of the operating system.

#include "CommonTool.h"

#include <sys/utsname.h>

#include <fstream>
#include <string>

namespace {

// PRETTY_NAME of os-release, unquoted; "" when there is none.
std::string OsReleaseName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) {
                continue;
            }
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return std::string();
}

} // namespace

COLORREF CCommonTool::BlendColor(COLORREF back, COLORREF fore, int alpha) {
    const double a = alpha / 256.0;
    COLORREF result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double f = (fore >> shift) & 0xFF;
        const double b = (back >> shift) & 0xFF;
        const int channel = static_cast<int>(a * f + (1.0 - a) * b);
        result |= static_cast<COLORREF>(channel & 0xFF) << shift;
    }
    return result;
}

BOOL CCommonTool::GetOsName(CString& name, CString& detail) {
    utsname info{};
    if (uname(&info) != 0) {
        return FALSE;
    }
    const std::string pretty = OsReleaseName();
    name = CString::FromUtf8(pretty.empty() ? std::string(info.sysname) : pretty);
    detail = CString::FromUtf8(std::string(info.sysname) + " " + info.release + " (Build " +
                               info.machine + ")\n");
    return TRUE;
}
