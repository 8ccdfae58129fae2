// MD5 of RFC 1321.

#include "Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CString Digest(const std::string& bytes) {
    return Md5HexDigest(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

TEST(Md5Test, Rfc1321TestSuite) {
    const std::vector<std::pair<std::string, const char16_t*>> suite = {
        {"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", u"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         u"d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         u"57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        SCOPED_TRACE(message);
        EXPECT_EQ(Digest(message), CString(digest));
    }
}

TEST(Md5Test, PaddingBoundaries) {
    // Reference digests of n bytes 'a' (55 and 56 straddle the length field, 64 is a
    // whole block).
    const std::vector<std::pair<int, const char16_t*>> lengths = {
        {55, u"ef1772b6dff9a122358552954ad0df65"}, {56, u"3b0c8ac703f828b04c6c197006d17218"},
        {63, u"b06521f39153d618550606be297466d5"}, {64, u"014842d480b571495a4a0363793f7367"},
        {65, u"c743a45e0d2e6a95cb859adae0248435"}, {1000, u"cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& [length, digest] : lengths) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Digest(std::string(static_cast<std::size_t>(length), 'a')), CString(digest));
    }
}

TEST(Md5Test, PiecewiseUpdateEqualsWholeAndDigitsAreTwoEach) {
    const std::string text(200, 'q');
    CMd5Digest digest;
    digest.Update(text.data(), 1);
    digest.Update(text.data() + 1, 62);
    digest.Update(text.data() + 63, 137);
    EXPECT_EQ(digest.FinishHex(), Digest(text));
    // Bytes 0x00 .. 0x0f of a digest keep their leading zero.
    EXPECT_EQ(Digest(std::string("\0", 1)), CString(u"93b885adfe0da089cdf634904fd59f71"));
    EXPECT_EQ(Md5HexDigest(nullptr, 0), CString(u"d41d8cd98f00b204e9800998ecf8427e"));
}
