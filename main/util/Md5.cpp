#include "Md5.h"

#include <cstring>

namespace {

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t RotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

CString Md5HexDigest(const void* bytes, int length) {
    CMd5Digest digest;
    digest.Reset();
    if (bytes != nullptr && length > 0) {
        digest.Update(bytes, static_cast<unsigned>(length));
    }
    return digest.FinishHex();
}

void CMd5Digest::Reset() {
    std::memset(m_buffer, 0, sizeof(m_buffer));
    m_count[0] = 0;
    m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CMd5Digest::Update(const void* bytes, unsigned length) {
    const auto* input = static_cast<const unsigned char*>(bytes);
    unsigned index = (m_count[0] >> 3) & 0x3F;
    const std::uint32_t bits = length << 3;
    m_count[0] += bits;
    if (m_count[0] < bits) {
        ++m_count[1];
    }
    m_count[1] += length >> 29;
    const unsigned room = 64 - index;
    unsigned done = 0;
    if (length >= room) {
        std::memcpy(m_buffer + index, input, room);
        Transform(m_buffer);
        for (done = room; done + 63 < length; done += 64) {
            Transform(input + done);
        }
        index = 0;
    }
    std::memcpy(m_buffer + index, input + done, length - done);
}

void CMd5Digest::Transform(const unsigned char block[64]) {
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = static_cast<std::uint32_t>(block[4 * i]) |
                   (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) |
                   (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
                   (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
    }
    std::uint32_t a = m_state[0];
    std::uint32_t b = m_state[1];
    std::uint32_t c = m_state[2];
    std::uint32_t d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t mixed = 0;
        int word = 0;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (b & d) | (c & ~d);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const std::uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + mixed + kSine[step] + words[word], kShift[round][step % 4]);
        a = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

CString CMd5Digest::FinishHex() {
    unsigned char lengthBytes[8];
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(m_count[i / 4] >> (8 * (i % 4)));
    }
    const unsigned index = (m_count[0] >> 3) & 0x3F;
    const unsigned padding = index < 56 ? 56 - index : 120 - index;
    unsigned char pad[64] = {0x80};
    Update(pad, padding);
    Update(lengthBytes, 8);
    static const char kHex[] = "0123456789abcdef";
    std::u16string text;
    text.reserve(32);
    for (const std::uint32_t word : m_state) {
        for (int i = 0; i < 4; ++i) {
            const unsigned byte = (word >> (8 * i)) & 0xFF;
            text += static_cast<char16_t>(kHex[byte >> 4]);
            text += static_cast<char16_t>(kHex[byte & 0x0F]);
        }
    }
    return CString(std::move(text));
}
