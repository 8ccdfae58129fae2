// Fuzzes MD5: our digest of any bytes, taken whole or fed in pieces of any sizes, equals
// the digest Crypto++ computes of the same bytes.

#include "FuzzCheck.h"
#include "Md5.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

CString ReferenceHex(const std::uint8_t* data, std::size_t size) {
    CryptoPP::Weak::MD5 md5;
    CryptoPP::byte digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.CalculateDigest(digest, data, size);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (CryptoPP::byte b : digest) {
        text += hex[b >> 4];
        text += hex[b & 0xF];
    }
    return CString::FromUtf8(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString expected = ReferenceHex(data, size);
    Check(Md5HexDigest(data, static_cast<int>(size)) == expected, "one-shot digest");

    // The first byte picks the piece sizes; pieces cross the 64-byte blocks anywhere.
    CMd5Digest digest;
    digest.Update("left over", 9);
    digest.Reset();
    const unsigned step = size > 0 ? data[0] % 131 : 1;
    std::size_t done = 0;
    unsigned piece = step;
    while (done < size) {
        const std::size_t count = std::min<std::size_t>(piece, size - done);
        digest.Update(data + done, static_cast<unsigned>(count));
        done += count;
        piece = (piece * 7 + 3) % 131; // zero-length pieces too
    }
    Check(digest.FinishHex() == expected, "digest in pieces");
    return 0;
}
