#pragma once

// MD5 of RFC 1321.

#include "CString.h"

#include <cstdint>

// The MD5 digest of the bytes as 32 lower-case hexadecimal characters.
CString Md5HexDigest(const void* bytes, int length);

class CMd5Digest {
public:
    CMd5Digest() { Reset(); }
    virtual ~CMd5Digest() = default;

    void Reset();
    void Update(const void* bytes, unsigned length);
    // Pads the message, appends its length and returns the digest as hex text.
    CString FinishHex();
    void Transform(const unsigned char block[64]);

private:
    unsigned char m_buffer[64];
    // Message length in bits, low word first.
    std::uint32_t m_count[2];
    std::uint32_t m_state[4];
};
