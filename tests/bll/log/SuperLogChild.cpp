// A process that loads AWBLL and drives its logger from the command line, one command
// per argument, for the logger tests. Prints one result line per command.
//
//   write:LEVEL:FLUSH:TEXT   WriteLog with a CString     wide:LEVEL:FLUSH:TEXT  with a pointer
//   null                     WriteLog with a null pointer
//   sized:COUNT:LEVEL:FLUSH  a text of COUNT Chinese characters
//   repeat:COUNT:LEVEL:FLUSH:PREFIX   COUNT lines "PREFIX-000000-..." numbered from 0
//   file:NAME:CONTENT        writes CONTENT into NAME in the program folder
//   remove:NAME              removes NAME (file or folder) from the program folder
//   open | shared | setshared:LEVEL | check     the logger's own operations
//   signal:NAME | wait:NAME  creates NAME / waits until NAME exists in the program folder

#include "ProgramFolder.h"
#include "SuperLog.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Folder() {
    return GetProgramFolder().ToUtf8();
}

// The command's name and its fields; the last field keeps its colons.
std::vector<std::string> Split(const std::string& command) {
    const std::string name = command.substr(0, command.find(':'));
    const std::size_t maxFields = name == "repeat"                                       ? 4
                                  : name == "write" || name == "wide" || name == "sized" ? 3
                                  : name == "file"                                       ? 2
                                                                                         : 1;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < maxFields) {
        const std::size_t colon = command.find(':', start);
        if (colon == std::string::npos) {
            break;
        }
        fields.push_back(command.substr(start, colon - start));
        start = colon + 1;
    }
    fields.push_back(command.substr(start));
    return fields;
}

enLogInfoLevel Level(const std::string& text) {
    return static_cast<enLogInfoLevel>(std::stoi(text));
}

bool WaitFor(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!std::filesystem::exists(Folder() + name)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Numbered(const std::string& prefix, int index) {
    char number[16];
    std::snprintf(number, sizeof(number), "%06d", index);
    return prefix + "-" + number + "-abcdefghijklmnopqrstuvwxyz";
}

// Returns false for a command it does not know or cannot carry out.
bool Run(const std::string& command) {
    const std::vector<std::string> f = Split(command);
    const std::string& name = f[0];
    if ((name == "write" || name == "wide") && f.size() == 4) {
        CString text = CString::FromUtf8(f[3]);
        const int result = name == "write"
                               ? CSuperLog::WriteLog(text, Level(f[1]), f[2] == "1")
                               : CSuperLog::WriteLog(text.GetString(), Level(f[1]), f[2] == "1");
        std::cout << name << " " << result << "\n";
    } else if (name == "null") {
        const char16_t* none = nullptr;
        std::cout << "null " << CSuperLog::WriteLog(none, enLogLevelInfo, true) << "\n";
    } else if (name == "sized" && f.size() == 4) {
        CString text(u'字', std::stoi(f[1]));
        std::cout << "sized " << CSuperLog::WriteLog(text, Level(f[2]), f[3] == "1") << "\n";
    } else if (name == "repeat" && f.size() == 5) {
        const int count = std::stoi(f[1]);
        int failures = 0;
        for (int i = 0; i < count; ++i) {
            CString text = CString::FromUtf8(Numbered(f[4], i));
            failures += CSuperLog::WriteLog(text, Level(f[2]), f[3] == "1") != 0 ? 1 : 0;
        }
        std::cout << "repeat " << failures << "\n";
    } else if (name == "file" && f.size() == 3) {
        std::ofstream out(Folder() + f[1], std::ios::binary | std::ios::trunc);
        out << f[2];
        if (!out.flush()) {
            std::cerr << "cannot write " << f[1] << "\n";
            return false;
        }
    } else if (name == "remove" && f.size() == 2) {
        std::error_code error;
        std::filesystem::remove_all(Folder() + f[1], error);
        if (error) {
            std::cerr << "cannot remove " << f[1] << ": " << error.message() << "\n";
            return false;
        }
    } else if (name == "open") {
        std::cout << "open " << CSuperLog::OpenLogFile() << "\n";
    } else if (name == "shared") {
        std::cout << "shared " << CSuperLog::GetLogLevelShareMem() << "\n";
    } else if (name == "setshared" && f.size() == 2) {
        std::cout << "setshared " << CSuperLog::SetLogLevelShareMem(std::stoi(f[1])) << "\n";
    } else if (name == "check") {
        std::cout << "check " << CSuperLog::CheckLogLevel() << "\n";
    } else if (name == "signal" && f.size() == 2) {
        std::ofstream out(Folder() + f[1]);
        if (!out) {
            std::cerr << "cannot signal " << f[1] << "\n";
            return false;
        }
    } else if (name == "wait" && f.size() == 2) {
        if (!WaitFor(f[1])) {
            std::cerr << "gave up waiting for " << f[1] << "\n";
            return false;
        }
    } else {
        std::cerr << "unknown command: " << command << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!Run(argv[i])) {
            return 2;
        }
    }
    std::cout.flush();
    return std::cout ? 0 : 3;
}
