// Fuzzes the Base64 decoder with any bytes, and checks that encoding then decoding gives
// the bytes back.

#include "Base64Codec.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A count of 0 means "up to a zero byte", which the fuzzer's buffer need not hold.
    if (size == 0) {
        return 0;
    }
    const int count = static_cast<int>(size);
    CBase64Codec decoder;
    const int decoded = decoder.Decode(reinterpret_cast<const char*>(data), count);
    Check(decoded >= 0 && decoded <= (count / 4) * 3 + 2, "decoded count");
    const std::string plain(reinterpret_cast<const char*>(decoder.GetPlainData()),
                            static_cast<std::size_t>(decoded));

    // Whatever was decoded survives an encode and a decode.
    CBase64Codec again;
    again.EncodeBuffer(reinterpret_cast<const unsigned char*>(plain.data()), decoded);
    const std::string text(again.GetBase64Text());
    Check(text.size() == static_cast<std::size_t>((decoded + 2) / 3 * 4), "encoded length");
    CBase64Codec back;
    const int roundTrip = back.Decode(text.data(), static_cast<int>(text.size()));
    Check(roundTrip == decoded, "round-trip count");
    Check(std::memcmp(back.GetPlainData(), plain.data(), plain.size()) == 0, "round-trip bytes");

    // The input itself as plain bytes.
    CBase64Codec encoder;
    encoder.EncodeBuffer(data, count);
    CBase64Codec decoder2;
    Check(decoder2.Decode(encoder.GetBase64Text(), encoder.GetTextCount()) == count,
          "input round-trip count");
    Check(size == 0 || std::memcmp(decoder2.GetPlainData(), data, size) == 0,
          "input round-trip bytes");
    return 0;
}
