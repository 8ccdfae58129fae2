#include "Base64Codec.h"

#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kInvalid = 254;
constexpr unsigned char kPad = 255;

// Built once at compile time, so that no two first decodes can race to fill it. A
// character with its top bit set decodes like the same character without it.
constexpr std::array<unsigned char, 256> MakeDecodeTable() {
    std::array<unsigned char, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (int value = 0; value < 64; ++value) {
        const auto code = static_cast<unsigned char>(kAlphabet[value]);
        table[code] = static_cast<unsigned char>(value);
        table[code + 128] = static_cast<unsigned char>(value);
    }
    table[static_cast<unsigned char>('=')] = kPad;
    table[static_cast<unsigned char>('=') + 128] = kPad;
    return table;
}

constexpr std::array<unsigned char, 256> kDecodeTable = MakeDecodeTable();

} // namespace

CBase64Codec::~CBase64Codec() {
    delete[] m_plain;
    delete[] m_text;
}

void CBase64Codec::Reserve(unsigned char*& buffer, int& room, int& count, int size) {
    if (size < 0) {
        size = 0;
    }
    if (buffer == nullptr || room < size) {
        delete[] buffer;
        room = (size / 4096 + 1) * 4096;
        buffer = new unsigned char[static_cast<std::size_t>(room)];
    }
    std::memset(buffer, 0, static_cast<std::size_t>(room));
    count = 0;
}

void CBase64Codec::ReserveText(int size) {
    Reserve(m_text, m_textRoom, m_textCount, size);
}

void CBase64Codec::ReservePlain(int size) {
    Reserve(m_plain, m_plainRoom, m_plainCount, size);
}

void CBase64Codec::LoadText(const char* text, int count) {
    ReserveText(count);
    for (int i = 0; i < count; ++i) {
        if (!IsSkipped(text[i])) {
            m_text[m_textCount++] = static_cast<unsigned char>(text[i]);
        }
    }
}

void CBase64Codec::LoadPlain(const unsigned char* bytes, int count) {
    ReservePlain(count);
    if (count > 0) {
        std::memcpy(m_plain, bytes, static_cast<std::size_t>(count));
    }
    m_plainCount = count;
}

bool CBase64Codec::IsSkipped(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    return (code >= 7 && code <= 13) || code == 32;
}

void CBase64Codec::SplitGroup(const Group& group, unsigned char values[4]) {
    const unsigned char* bytes = group.values;
    values[0] = static_cast<unsigned char>(bytes[0] >> 2);
    values[1] = static_cast<unsigned char>(((bytes[0] & 0x03) << 4) | (bytes[1] >> 4));
    values[2] = static_cast<unsigned char>(((bytes[1] & 0x0F) << 2) | (bytes[2] >> 6));
    values[3] = static_cast<unsigned char>(bytes[2] & 0x3F);
}

void CBase64Codec::JoinGroup(const unsigned char values[4], unsigned char bytes[3]) {
    bytes[0] = static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4));
    bytes[1] = static_cast<unsigned char>(((values[1] & 0x0F) << 4) | (values[2] >> 2));
    bytes[2] = static_cast<unsigned char>(((values[2] & 0x03) << 6) | values[3]);
}

void CBase64Codec::EncodeGroup(const Group& group, char* output) {
    unsigned char values[4];
    SplitGroup(group, values);
    for (int i = 0; i < 4; ++i) {
        output[i] = i <= group.count ? kAlphabet[values[i]] : '=';
    }
}

void CBase64Codec::DecodeGroup(const Group& group, unsigned char* output) {
    JoinGroup(group.values, output);
}

void CBase64Codec::Encode(const unsigned char* bytes, int count) {
    if (bytes == nullptr) {
        return;
    }
    if (count == 0) {
        count = static_cast<int>(std::strlen(reinterpret_cast<const char*>(bytes)));
    }
    EncodeBuffer(bytes, count);
}

void CBase64Codec::EncodeBuffer(const unsigned char* bytes, int count) {
    if (count < 0) {
        count = 0;
    }
    LoadPlain(bytes, count);
    // Twice the input: the text always ends with at least one zero byte.
    ReserveText(2 * count);
    for (int pos = 0; pos < count; pos += 3) {
        Group group;
        group.count = count - pos < 3 ? count - pos : 3;
        for (int i = 0; i < group.count; ++i) {
            group.values[i] = m_plain[pos + i];
        }
        EncodeGroup(group, reinterpret_cast<char*>(m_text + m_textCount));
        m_textCount += 4;
    }
}

int CBase64Codec::Decode(const char* text, int count) {
    if (text == nullptr) {
        return 0;
    }
    if (count == 0) {
        count = static_cast<int>(std::strlen(text));
    }
    return DecodeBuffer(text, count);
}

int CBase64Codec::DecodeBuffer(const char* text, int count) {
    if (count < 0) {
        count = 0;
    }
    LoadText(text, count);
    ReservePlain(count);
    // Characters outside the alphabet and "=" inside the text count as zero bits.
    const auto valueOf = [](unsigned char ch) {
        const unsigned char value = kDecodeTable[ch];
        return value >= 64 ? static_cast<unsigned char>(0) : value;
    };
    const int whole = m_textCount / 4;
    for (int groupIndex = 0; groupIndex < whole; ++groupIndex) {
        Group group;
        group.count = 4;
        for (int i = 0; i < 4; ++i) {
            group.values[i] = valueOf(m_text[4 * groupIndex + i]);
        }
        DecodeGroup(group, m_plain + m_plainCount);
        m_plainCount += 3;
    }
    const int rest = m_textCount % 4;
    if (rest == 0 && whole > 0) {
        // "=" at the end of the last whole group.
        const unsigned char* last = m_text + 4 * (whole - 1);
        int padding = kDecodeTable[last[3]] == kPad ? 1 : 0;
        if (padding == 1 && kDecodeTable[last[2]] == kPad) {
            padding = 2;
        }
        m_plainCount -= padding;
    } else if (rest > 0) {
        Group group;
        int characters = 0;
        for (int i = 0; i < rest; ++i) {
            const unsigned char ch = m_text[4 * whole + i];
            group.values[i] = valueOf(ch);
            if (kDecodeTable[ch] != kPad) {
                ++characters;
            }
        }
        group.count = rest;
        unsigned char bytes[3];
        DecodeGroup(group, bytes);
        const int produced = characters >= 2 ? characters - 1 : 0;
        for (int i = 0; i < produced; ++i) {
            m_plain[m_plainCount++] = bytes[i];
        }
    }
    // The bytes behind the count are zero.
    for (int i = m_plainCount; i < m_plainRoom && i < m_plainCount + 3; ++i) {
        m_plain[i] = 0;
    }
    return m_plainCount;
}

const unsigned char* CBase64Codec::GetPlainData() const {
    static const unsigned char kEmpty[1] = {0};
    return m_plain ? m_plain : kEmpty;
}

const char* CBase64Codec::GetBase64Text() const {
    return m_text ? reinterpret_cast<const char*>(m_text) : "";
}
