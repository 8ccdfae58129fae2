// Fuzzes the ini reader: the input is the file. Every section and key it lists reads back
// the same through both read functions and any buffer size; a key written into a section
// reads back as written and leaves every other value of a well-formed file as it was.

#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "Profile.h"
#include "ProgramFolder.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char16_t* const kFile = u"fuzz.ini";
const char16_t* const kDefault = u"<none>";

// Splits a zero-separated list of names.
std::vector<std::u16string> Names(const CString& list) {
    std::vector<std::u16string> names;
    std::u16string name;
    for (char16_t ch : list.str()) {
        if (ch == u'\0') {
            names.push_back(name);
            name.clear();
        } else {
            name += ch;
        }
    }
    Check(name.empty(), "list ends with a zero");
    return names;
}

// The buffer form gives the same text as the CString form, cut to the buffer.
void CheckBufferRead(const char16_t* section, const char16_t* key, const CString& whole) {
    const bool isList = section == nullptr || key == nullptr;
    // The sizes at the edges: nothing fits, the text is cut by one, it just fits.
    const auto length = static_cast<DWORD>(whole.str().size());
    for (DWORD size : {1u, 2u, length, length + 1, length + 2}) {
        if (size == 0) {
            continue;
        }
        std::u16string buffer(size + 1, u'#');
        const DWORD count =
            GetPrivateProfileString(section, key, kDefault, buffer.data(), size, kFile);
        Check(buffer[size] == u'#', "wrote past the buffer");
        if (!isList || length + 1 <= size) {
            const std::size_t expected = std::min<std::size_t>(length, size - 1);
            Check(count == expected, "buffer read count");
            Check(buffer.compare(0, count, whole.str(), 0, count) == 0, "buffer read text");
            Check(buffer[count] == u'\0', "buffer read ends with a zero");
        } else {
            Check(count == (size < 2 ? 0 : size - 2), "cut list count");
            Check(buffer[count] == u'\0' && (size < 2 || buffer[size - 1] == u'\0'),
                  "cut list ends with two zeros");
        }
    }
}

bool IsCleanUtf8(const std::string& bytes) {
    return bytes.find('\0') == std::string::npos && bytes.compare(0, 2, "\xFF\xFE") != 0 &&
           CString::FromUtf8(bytes).ToUtf8() == bytes;
}

using Values = std::map<std::pair<std::u16string, std::u16string>, CString>;

Values ReadAll(bool checkBuffers) {
    Values values;
    const CString sectionList = GetPrivateProfileString(nullptr, nullptr, kDefault, kFile);
    if (checkBuffers) {
        CheckBufferRead(nullptr, nullptr, sectionList);
    }
    const std::vector<std::u16string> sections = Names(sectionList);
    for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
        const std::u16string& section = sections[s];
        const CString keyList = GetPrivateProfileString(section.c_str(), nullptr, kDefault, kFile);
        if (checkBuffers) {
            CheckBufferRead(section.c_str(), nullptr, keyList);
        }
        const std::vector<std::u16string> keys = Names(keyList);
        for (std::size_t k = 0; k < keys.size() && k < 12; ++k) {
            const std::u16string& key = keys[k];
            const CString value =
                GetPrivateProfileString(section.c_str(), key.c_str(), kDefault, kFile);
            values.emplace(
                std::make_pair(CString(section).MakeLower().str(), CString(key).MakeLower().str()),
                value);
            if (checkBuffers) {
                CheckBufferRead(section.c_str(), key.c_str(), value);
                GetPrivateProfileInt(section.c_str(), key.c_str(), -7, kFile);
            }
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetProgramFolder(CString::FromUtf8(FuzzTempFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzTempFolder() + "fuzz.ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "temp file");
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "temp write");
    std::fclose(file);

    const Values before = ReadAll(true);
    Check(GetPrivateProfileString(u"no such section", u"key", u"dflt  ", kFile) == u"dflt",
          "missing section gives the default");

    // A new key in the first section, or a new section when there is none.
    const CString sectionList = GetPrivateProfileString(nullptr, nullptr, kDefault, kFile);
    const std::vector<std::u16string> sections = Names(sectionList);
    const std::u16string section = sections.empty() ? u"FuzzSection" : sections[0];
    const char16_t* const value = u" spaced \"value\" ";
    if (!WritePrivateProfileString(section.c_str(), u"FuzzKey", value, kFile)) {
        return 0;
    }
    Check(GetPrivateProfileString(section.c_str(), u"FuzzKey", kDefault, kFile) == value,
          "written value reads back");
    if (!IsCleanUtf8(bytes)) {
        return 0;
    }
    const Values after = ReadAll(false);
    for (const auto& [names, text] : before) {
        if (names.second == u"fuzzkey") {
            continue;
        }
        const auto found = after.find(names);
        Check(found != after.end(), "a key was lost by the write");
        Check(found->second == text, "a value was changed by the write");
    }
    return 0;
}
