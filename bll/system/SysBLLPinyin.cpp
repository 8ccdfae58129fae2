// CSysBLL: pinyin initials, the search codes of products, partners, accounts and items.

#include "SysBLL.h"

#include "CodePage.h"
#include "PinyinTable.h"

#include <unordered_map>

namespace {

// GB2312 level 1 is in pinyin order, so a zone-position code, (hi - 0xA0) * 100 +
// (lo - 0xA0), gives its initial by these bounds (inclusive; no I, U, V).
struct LetterBounds {
    char letter;
    int first;
    int last;
};

constexpr LetterBounds kLevelOneBounds[] = {
    {'A', 1601, 1636}, {'B', 1637, 1832}, {'C', 1833, 2077}, {'D', 2078, 2273}, {'E', 2274, 2301},
    {'F', 2302, 2432}, {'G', 2433, 2593}, {'H', 2594, 2786}, {'J', 2787, 3105}, {'K', 3106, 3211},
    {'L', 3212, 3471}, {'M', 3472, 3634}, {'N', 3635, 3721}, {'O', 3722, 3729}, {'P', 3730, 3857},
    {'Q', 3858, 4026}, {'R', 4027, 4085}, {'S', 4086, 4389}, {'T', 4390, 4557}, {'W', 4558, 4683},
    {'X', 4684, 4924}, {'Y', 4925, 5248}, {'Z', 5249, 5589}};

constexpr int kLevelOneFirst = 1601;
constexpr int kLevelOneLast = 5589;

// The ideographic space in GBK: it has no initial, so it reads as a space.
constexpr char kGbkBlank[] = "\xA1\xA1";

// Character -> letter of the first list that holds it. Built once; the lists are searched
// in letter order, so the alphabetically first initial of a character wins.
const std::unordered_map<char16_t, char>& LetterOfCharacter() {
    static const std::unordered_map<char16_t, char> letters = [] {
        std::unordered_map<char16_t, char> map;
        for (const PinyinInitialList& list : kPinyinInitialLists) {
            for (const char16_t* ch = list.characters; *ch; ++ch) {
                if (*ch != u'\t') {
                    map.emplace(*ch, list.letter);
                }
            }
        }
        return map;
    }();
    return letters;
}

bool IsLevelOneCode(unsigned char lo, int code) {
    // Both bytes must be in the GB2312 range: GBK's extension bytes (lo below 0xA1) give
    // codes inside the level-1 span for characters that are not level-1 characters.
    return lo >= 0xA1 && lo <= 0xFE && code >= kLevelOneFirst && code <= kLevelOneLast;
}

// GBK text of a wide text whose characters GBK partly lacks: each missing character
// becomes the GBK blank, so that it gives a space like any character without an initial.
std::string GbkWithBlanks(std::u16string_view text) {
    std::string bytes;
    for (std::size_t index = 0; index < text.size();) {
        std::size_t length = 1;
        if (text[index] >= 0xD800 && text[index] <= 0xDBFF && index + 1 < text.size() &&
            text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF) {
            length = 2;
        }
        bool lost = false;
        const std::string one = WideToMultiByte(CP_GBK, text.substr(index, length), &lost);
        bytes += lost ? std::string(kGbkBlank) : one;
        index += length;
    }
    return bytes;
}

} // namespace

void CSysBLL::FirstLetter(int code, std::string& letter) const {
    for (const LetterBounds& bounds : kLevelOneBounds) {
        if (code >= bounds.first && code <= bounds.last) {
            letter.assign(1, bounds.letter);
            return;
        }
    }
    letter.assign(1, ' ');
}

char CSysBLL::FirstLetter(const CString& character) const {
    if (character.IsEmpty()) {
        return ' ';
    }
    const auto& letters = LetterOfCharacter();
    const auto found = letters.find(character[0]);
    return found == letters.end() ? ' ' : found->second;
}

int CSysBLL::GetFirstPY(const std::string& gbkText, std::string& initials) const {
    initials.clear();
    if (gbkText.empty()) {
        return 0;
    }
    const int result = static_cast<unsigned char>(gbkText[0]) < 0x80 ? 1 : 0;
    std::string letter;
    for (std::size_t index = 0; index < gbkText.size();) {
        const auto hi = static_cast<unsigned char>(gbkText[index]);
        if (hi < 0x80) {
            initials += static_cast<char>(hi);
            ++index;
            continue;
        }
        // A lead byte cut off at the end of the text is no character.
        if (index + 1 == gbkText.size()) {
            initials += ' ';
            break;
        }
        const auto lo = static_cast<unsigned char>(gbkText[index + 1]);
        const int code = hi * 100 + lo - 16160;
        if (IsLevelOneCode(lo, code)) {
            FirstLetter(code, letter);
        } else {
            const CString wide = GbkToCString(gbkText.substr(index, 2));
            letter.assign(1, FirstLetter(wide));
        }
        initials += letter;
        index += 2;
    }
    return result;
}

int CSysBLL::GetFirstPY(const std::u16string& text, std::u16string& initials) const {
    bool lost = false;
    std::string bytes = WideToMultiByte(CP_GBK, text, &lost);
    if (lost) {
        bytes = GbkWithBlanks(text);
    }
    std::string gbkInitials;
    const int result = GetFirstPY(bytes, gbkInitials);
    initials = MultiByteToWide(CP_GBK, gbkInitials);
    return result;
}

int CSysBLL::GetFirstPY(const CString& text, CString& initials) const {
    std::u16string wideInitials;
    GetFirstPY(text.str(), wideInitials);
    initials = CString(std::move(wideInitials));
    return 1;
}

CString CSysBLL::GetFirstLetter(const CString& text) const {
    CString letters;
    for (int index = 0; index < text.GetLength(); ++index) {
        letters += static_cast<char16_t>(FirstLetter(CString(text[index])));
    }
    return letters;
}
