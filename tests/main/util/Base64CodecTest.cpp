// Base64 of RFC 4648 and the codec's buffers.

#include "Base64Codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes) {
    CBase64Codec codec;
    codec.EncodeBuffer(reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size()));
    return codec.GetBase64Text();
}

std::string Decode(const std::string& text) {
    CBase64Codec codec;
    const int count = codec.DecodeBuffer(text.data(), static_cast<int>(text.size()));
    return std::string(reinterpret_cast<const char*>(codec.GetPlainData()),
                       static_cast<std::size_t>(count));
}

} // namespace

TEST(Base64CodecTest, Rfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {std::string("\x00\xFF\xFE\x80", 4), "AP/+gA=="},
    };
    for (const auto& [plain, text] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Encode(plain), text);
        EXPECT_EQ(Decode(text), plain);
    }
}

TEST(Base64CodecTest, DecodingSkipsBreaksAndAcceptsMissingPadding) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"YW\r\nJj", "abc"},
        {" Y W I = ", "ab"},
        {"YQ==\r\n", "a"},
        {"YWI", "ab"},
        {"YQ", "a"},
        {"Y", ""},
        {"\tYWJj\x0B\x0C\x07\x08", "abc"},
        {"Zm9v\nYmFy\n", "foobar"},
    };
    for (const auto& [text, plain] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Decode(text), plain);
    }
}

TEST(Base64CodecTest, OddInputNeverStopsTheDecoder) {
    // Characters outside the alphabet and inner padding decode as zero bits.
    EXPECT_EQ(Decode("Y*Jj").size(), 3u);
    EXPECT_EQ(Decode("==YWJj").size(), 4u);
    EXPECT_EQ(Decode("YQ==YWJj"), std::string("a\0\0abc", 6));
    // A character with the top bit set decodes like the same character without it.
    EXPECT_EQ(Decode("\xD9\xD7\xCA\xEA"), "abc");
}

TEST(Base64CodecTest, NullAndZeroCountInputs) {
    CBase64Codec codec;
    codec.Encode(nullptr, 5);
    EXPECT_STREQ(codec.GetBase64Text(), "");
    EXPECT_EQ(codec.Decode(nullptr, 4), 0);
    // A count of 0 reads up to the first zero byte.
    codec.Encode(reinterpret_cast<const unsigned char*>("abc\0def"), 0);
    EXPECT_STREQ(codec.GetBase64Text(), "YWJj");
    EXPECT_EQ(codec.Decode("YWJj\0YWJj", 0), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(codec.GetPlainData()), "abc");
}

TEST(Base64CodecTest, BuffersGrowInSteps) {
    CBase64Codec codec;
    const std::string bytes(4096, 'x');
    codec.Encode(reinterpret_cast<const unsigned char*>(bytes.data()), 4096);
    EXPECT_EQ(codec.GetTextRoom(), 12288);
    EXPECT_EQ(codec.GetTextCount(), 5464);
    EXPECT_EQ(std::string(codec.GetBase64Text()).size(), 5464u);
    // Reused and not shrunk; the decoded bytes are followed by zeros.
    EXPECT_EQ(codec.Decode("YR==", 4), 1);
    EXPECT_EQ(codec.GetTextRoom(), 12288);
    EXPECT_EQ(codec.GetPlainData()[0], 'a');
    EXPECT_EQ(codec.GetPlainData()[1], 0);
    EXPECT_EQ(codec.GetPlainData()[2], 0);
}
