// The PDU codec of the GSM modem: SMS-SUBMIT out, SMS-DELIVER in, 3GPP TS 23.040.

#include "CodePage.h"
#include "GsmModem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHexDigits = "0123456789ABCDEF";
// User data of one message: 160 septets or 140 octets.
constexpr int kMaxSeptets = 160;
constexpr int kMaxOctets = 140;
constexpr int kMaxUcs2Chars = 128;
constexpr int kMaxDecodedBytes = 160;
constexpr int kMaxDigits = 15;

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

void AppendOctet(std::string& pdu, int value) {
    pdu += kHexDigits[(value >> 4) & 0x0F];
    pdu += kHexDigits[value & 0x0F];
}

int DigitCount(const char* field, int width) {
    int count = 0;
    while (count < width && field[count] != '\0') {
        ++count;
    }
    return count;
}

// The GBK bytes of the text, cut at a character boundary to at most limit bytes.
int CutAtCharacter(const std::string& text, int limit) {
    int at = 0;
    while (at < static_cast<int>(text.size())) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int width = (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
        if (at + width > limit) {
            break;
        }
        at += width;
    }
    return std::min(at, static_cast<int>(text.size()));
}

} // namespace

int CGsmModem::HexToBytes(const char* hex, int length, unsigned char* bytes) {
    for (int i = 0; i + 1 < length; i += 2) {
        bytes[i / 2] = static_cast<unsigned char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    }
    return length / 2;
}

int CGsmModem::BytesToHex(const unsigned char* bytes, int count, char* hex) {
    for (int i = 0; i < count; ++i) {
        hex[2 * i] = kHexDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kHexDigits[bytes[i] & 0x0F];
    }
    hex[2 * count] = '\0';
    return 2 * count;
}

int CGsmModem::Encode7Bit(const char* text, int count, unsigned char* octets) {
    int written = 0;
    unsigned int pending = 0;
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        pending |= (static_cast<unsigned char>(text[i]) & 0x7Fu) << bits;
        bits += 7;
        while (bits >= 8) {
            octets[written++] = static_cast<unsigned char>(pending & 0xFF);
            pending >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) {
        octets[written++] = static_cast<unsigned char>(pending & 0xFF);
    }
    return written;
}

int CGsmModem::Decode7Bit(const unsigned char* octets, int count, char* text, int maxChars) {
    int written = 0;
    unsigned int pending = 0;
    int bits = 0;
    for (int i = 0; i < count && written < maxChars; ++i) {
        pending |= static_cast<unsigned int>(octets[i]) << bits;
        bits += 8;
        while (bits >= 7 && written < maxChars) {
            text[written++] = static_cast<char>(pending & 0x7F);
            pending >>= 7;
            bits -= 7;
        }
    }
    text[written] = '\0';
    return written;
}

int CGsmModem::Encode8Bit(const char* text, int count, unsigned char* bytes) {
    std::memcpy(bytes, text, static_cast<size_t>(count));
    return count;
}

int CGsmModem::Decode8Bit(const unsigned char* bytes, int count, char* text) {
    std::memcpy(text, bytes, static_cast<size_t>(count));
    text[count] = '\0';
    return count;
}

int CGsmModem::EncodeUcs2(const char* text, int byteCount, unsigned char* octets) {
    std::u16string wide = MultiByteToWide(CP_GBK, std::string_view(text, byteCount));
    if (static_cast<int>(wide.size()) > kMaxUcs2Chars) {
        wide.resize(kMaxUcs2Chars);
    }
    for (size_t i = 0; i < wide.size(); ++i) {
        octets[2 * i] = static_cast<unsigned char>(wide[i] >> 8);
        octets[2 * i + 1] = static_cast<unsigned char>(wide[i] & 0xFF);
    }
    return static_cast<int>(2 * wide.size());
}

int CGsmModem::DecodeUcs2(const unsigned char* octets, int count, char* text) {
    std::u16string wide;
    for (int i = 0; i + 1 < count; i += 2) {
        wide += static_cast<char16_t>((octets[i] << 8) | octets[i + 1]);
    }
    const std::size_t nul = wide.find(u'\0');
    if (nul != std::u16string::npos) {
        wide.resize(nul);
    }
    const std::string bytes = WideToMultiByte(CP_GBK, wide);
    const int length = CutAtCharacter(bytes, kMaxDecodedBytes);
    std::memcpy(text, bytes.data(), static_cast<size_t>(length));
    text[length] = '\0';
    return length;
}

int CGsmModem::InvertNumbers(const char* digits, int count, char* swapped) {
    for (int i = 0; i < count; i += 2) {
        swapped[i] = i + 1 < count ? digits[i + 1] : 'F';
        swapped[i + 1] = digits[i];
    }
    const int even = count + count % 2;
    swapped[even] = '\0';
    return even;
}

int CGsmModem::SerializeNumbers(const char* swapped, int count, char* digits) {
    for (int i = 0; i + 1 < count; i += 2) {
        digits[i] = swapped[i + 1];
        digits[i + 1] = swapped[i];
    }
    int length = count;
    if (length > 0 && digits[length - 1] == 'F') {
        --length;
    }
    digits[length] = '\0';
    return length;
}

std::string CGsmModem::EncodePdu(const GsmSmsRecord& record) {
    std::string pdu;
    char swapped[40];
    const int smscDigits = DigitCount(record.szSmsc, kMaxDigits);
    if (smscDigits == 0) {
        pdu += "0191";
    } else {
        AppendOctet(pdu, (smscDigits + smscDigits % 2) / 2 + 1);
        pdu += "91";
        InvertNumbers(record.szSmsc, smscDigits, swapped);
        pdu += swapped;
    }
    AppendOctet(pdu, record.total > 1 ? 0x51 : 0x11);
    pdu += "00";
    const int peerDigits = DigitCount(record.szPeer, kMaxDigits);
    AppendOctet(pdu, peerDigits);
    pdu += "91";
    InvertNumbers(record.szPeer, peerDigits, swapped);
    pdu += swapped;
    AppendOctet(pdu, static_cast<unsigned char>(record.pid));
    AppendOctet(pdu, static_cast<unsigned char>(record.dcs));
    pdu += "00";

    const int textLength = DigitCount(record.szText, sizeof(record.szText) - 1);
    unsigned char data[2 * kMaxUcs2Chars + 8];
    int octets = 0;
    int udl = 0;
    if (record.dcs == 0) {
        udl = std::min(textLength, kMaxSeptets);
        octets = Encode7Bit(record.szText, udl, data);
    } else if (record.dcs == 8 || record.dcs == 24) {
        if (record.total > 1) {
            const unsigned char header[] = {0x05,
                                            0x00,
                                            0x03,
                                            0x02,
                                            static_cast<unsigned char>(record.total),
                                            static_cast<unsigned char>(record.number)};
            std::memcpy(data, header, sizeof(header));
            octets = 6 + EncodeUcs2(record.szText, textLength, data + 6);
        } else {
            octets = EncodeUcs2(record.szText, textLength, data);
        }
        udl = octets;
    } else {
        octets = Encode8Bit(record.szText, std::min(textLength, kMaxOctets), data);
        udl = octets;
    }
    AppendOctet(pdu, udl);
    char hex[2 * sizeof(data) + 1];
    BytesToHex(data, octets, hex);
    pdu += hex;
    return pdu;
}

int CGsmModem::TpduLength(const std::string& pdu) {
    const int smscLength = pdu.size() >= 2 ? HexValue(pdu[0]) * 16 + HexValue(pdu[1]) : 0;
    return static_cast<int>(pdu.size() / 2) - smscLength - 1;
}

bool CGsmModem::DecodePdu(const char* pdu, int length, GsmSmsRecord& record) {
    if (!DecodeInto(pdu, length, record)) {
        record = GsmSmsRecord{};
        return false;
    }
    return true;
}

bool CGsmModem::DecodeInto(const char* pdu, int length, GsmSmsRecord& record) {
    record = GsmSmsRecord{};
    if (length <= 0 || length % 2 != 0 || length > 2 * 200) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (HexValue(pdu[i]) < 0) {
            return false;
        }
    }
    unsigned char bytes[200];
    const int count = HexToBytes(pdu, length, bytes);
    char hex[48];
    char digits[48];
    int at = 0;
    auto take = [&](int n) { return at + n <= count; };

    const int smscLength = bytes[at++];
    if (!take(smscLength) || (smscLength - 1) * 2 > kMaxDigits + 1) {
        return false;
    }
    if (smscLength > 1) {
        BytesToHex(bytes + at + 1, smscLength - 1, hex);
        if (SerializeNumbers(hex, 2 * (smscLength - 1), digits) > kMaxDigits) {
            return false;
        }
        std::memcpy(record.szSmsc, digits, std::strlen(digits) + 1);
    }
    at += smscLength;

    if (!take(2)) {
        return false;
    }
    ++at; // first octet
    const int peerLength = bytes[at++];
    const int peerOctets = (peerLength + 1) / 2;
    if (peerLength > kMaxDigits || !take(1 + peerOctets)) {
        return false;
    }
    ++at; // type of address
    BytesToHex(bytes + at, peerOctets, hex);
    SerializeNumbers(hex, 2 * peerOctets, digits);
    digits[peerLength] = '\0';
    std::memcpy(record.szPeer, digits, static_cast<size_t>(peerLength) + 1);
    at += peerOctets;

    if (!take(2 + 7 + 1)) {
        return false;
    }
    record.pid = static_cast<signed char>(bytes[at++]);
    record.dcs = static_cast<signed char>(bytes[at++]);
    BytesToHex(bytes + at, 7, hex);
    SerializeNumbers(hex, 14, record.szTime);
    record.szTime[14] = '\0';
    at += 7;

    const int udl = bytes[at++];
    if (record.dcs == 0) {
        const int octets = (udl * 7 + 7) / 8;
        if (udl > kMaxSeptets || !take(octets)) {
            return false;
        }
        Decode7Bit(bytes + at, octets, record.szText, udl);
    } else if (record.dcs == 8 || record.dcs == 24) {
        if (udl > kMaxOctets || !take(udl)) {
            return false;
        }
        DecodeUcs2(bytes + at, udl, record.szText);
    } else {
        if (udl > kMaxOctets || !take(udl)) {
            return false;
        }
        Decode8Bit(bytes + at, udl, record.szText);
    }
    record.total = 1;
    record.number = 1;
    return true;
}

int CGsmModem::ParseInboxList(GsmSmsRecord* records, const char* reply, int length) {
    const std::string_view text(reply, static_cast<size_t>(length));
    constexpr std::string_view kMark = "+CMGL:";
    int listed = 0;
    std::size_t at = text.find(kMark);
    while (at != std::string_view::npos && listed < kListSize) {
        std::size_t cursor = at + kMark.size();
        while (cursor < text.size() && text[cursor] == ' ') {
            ++cursor;
        }
        int index = 0;
        int digitCount = 0;
        while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9' &&
               digitCount < 5) {
            index = index * 10 + (text[cursor] - '0');
            ++cursor;
            ++digitCount;
        }
        const std::size_t lineEnd = text.find("\r\n", cursor);
        at = text.find(kMark, cursor);
        if (digitCount == 0 || index > 32767 || lineEnd == std::string_view::npos) {
            continue;
        }
        const std::size_t start = lineEnd + 2;
        std::size_t end = text.find('\r', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        GsmSmsRecord& record = records[listed++];
        // A malformed PDU is still deleted from the store, but its record has no parts.
        if (!DecodePdu(text.data() + start, static_cast<int>(end - start), record)) {
            record = GsmSmsRecord{};
        }
        record.index = static_cast<short>(index);
    }
    return listed;
}
