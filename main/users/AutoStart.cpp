#include "AutoStart.h"

#include "LogLine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

std::filesystem::path EntryFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "autostart" / "LumaroMain.desktop";
}

bool HasControlCharacter(const std::string& text) {
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            return true;
        }
    }
    return false;
}

// Exec quoting: inside double quotes '"', '`', '$' and '\' take a backslash; then the
// string-value escaping doubles every backslash; "%" starts a field code and is doubled.
std::string QuotedExec(const std::string& path) {
    std::string quoted = "\"";
    for (const char ch : path) {
        if (ch == '"' || ch == '`' || ch == '$') {
            quoted += "\\\\";
            quoted += ch;
        } else if (ch == '\\') {
            quoted += "\\\\\\\\";
        } else if (ch == '%') {
            quoted += "%%";
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

} // namespace

CString AutoStartEntryPath() {
    return CString::FromUtf8(EntryFile().string());
}

std::string AutoStartEntryText(const CString& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Lumaro\n"
           "Exec=" +
           QuotedExec(programPath.ToUtf8()) +
           "\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool WriteAutoStartEntry(bool on, const CString& programPath) {
    const std::filesystem::path file = EntryFile();
    if (file.empty()) {
        WriteLogLine(u"WriteAutoStartEntry: no configuration folder");
        return false;
    }
    std::error_code error;
    if (!on) {
        std::filesystem::remove(file, error);
        return !error;
    }
    const std::string path = programPath.ToUtf8();
    if (path.empty() || HasControlCharacter(path)) {
        WriteLogLine(u"WriteAutoStartEntry: unusable program path");
        return false;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << AutoStartEntryText(programPath);
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, error);
            WriteLogLine(u"WriteAutoStartEntry: the entry cannot be written");
            return false;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) {
        std::filesystem::remove(temp, error);
        WriteLogLine(u"WriteAutoStartEntry: the entry cannot be written");
        return false;
    }
    return true;
}
