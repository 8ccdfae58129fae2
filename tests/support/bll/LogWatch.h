#pragma once

// What the diagnostic logger wrote while a test ran: the log files outlive a run, so only
// the text added since the watch began counts.

#include "CString.h"
#include "ProgramFolder.h"

#include <fstream>
#include <iterator>
#include <string>

// The logger chose its folder when the library loaded, before a test moved the program folder.
inline const CString kLogWatchFolder = GetProgramFolder();

class LogWatch {
public:
    LogWatch() {
        for (size_t f = 0; f < kFiles; ++f) {
            std::ifstream file(Path(f), std::ios::binary | std::ios::ate);
            m_start[f] = file ? static_cast<size_t>(file.tellg()) : 0;
        }
    }

    // Whether the logger wrote the text since the watch began.
    bool Logged(const CString& text) const { return Count(text) > 0; }

    // What the logger wrote since the watch began, the files one after the other.
    CString Text() const {
        std::u16string all;
        for (size_t f = 0; f < kFiles; ++f) {
            all += Written(f);
        }
        return CString(all);
    }

    // How often the logger wrote the text since the watch began, over all its files.
    int Count(const CString& text) const {
        int count = 0;
        for (size_t f = 0; f < kFiles; ++f) {
            const std::u16string written = Written(f);
            for (size_t at = written.find(text.str()); at != std::u16string::npos;
                 at = written.find(text.str(), at + text.str().size())) {
                ++count;
            }
        }
        return count;
    }

private:
    std::u16string Written(size_t f) const {
        std::ifstream file(Path(f), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), {}};
        // A file that shrank was started again since.
        bytes.erase(0, bytes.size() >= m_start[f] ? m_start[f] : 0);
        std::u16string written;
        for (size_t i = 1; i < bytes.size(); i += 2) {
            const unsigned low = static_cast<unsigned char>(bytes[i - 1]);
            const unsigned high = static_cast<unsigned char>(bytes[i]);
            written.push_back(static_cast<char16_t>(high << 8 | low));
        }
        return written;
    }

    static constexpr size_t kFiles = 3;
    static std::string Path(size_t file) {
        return (kLogWatchFolder + u"log" + CString(std::u16string(1, u'1' + file)) + u".txt")
            .ToUtf8();
    }

    size_t m_start[kFiles] = {};
};
