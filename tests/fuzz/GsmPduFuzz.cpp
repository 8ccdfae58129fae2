// Fuzzes the GSM PDU codec with what a modem may answer: the first byte picks a received
// PDU, a +CMGL listing, or an outgoing record made from the bytes. Whatever comes, the
// decoder keeps every text inside its field, and an encoded PDU is upper-case hexadecimal
// whose TPDU length fits it.

#include "FuzzCheck.h"
#include "GsmModem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <std::size_t N> bool Terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

void CheckRecord(const GsmSmsRecord& record) {
    Check(Terminated(record.szSmsc), "service centre not terminated");
    Check(Terminated(record.szPeer), "peer not terminated");
    Check(Terminated(record.szTime), "time stamp not terminated");
    Check(Terminated(record.szText), "text not terminated");
}

void CheckEncoded(const GsmSmsRecord& record) {
    const std::string pdu = CGsmModem::EncodePdu(record);
    Check(pdu.size() % 2 == 0, "odd PDU text");
    for (const char ch : pdu) {
        Check((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'), "not upper-case hex");
    }
    const int tpdu = CGsmModem::TpduLength(pdu);
    Check(tpdu >= 0 && static_cast<std::size_t>(tpdu) <= pdu.size() / 2, "TPDU length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        GsmSmsRecord record{};
        if (CGsmModem::DecodePdu(input.data(), static_cast<int>(input.size()), record)) {
            CheckRecord(record);
            CheckEncoded(record);
        }
        break;
    }
    case 1: {
        auto records = std::make_unique<GsmSmsRecord[]>(CGsmModem::kListSize);
        const int listed =
            CGsmModem::ParseInboxList(records.get(), input.data(), static_cast<int>(input.size()));
        Check(listed >= 0 && listed <= CGsmModem::kListSize, "listed count");
        for (int i = 0; i < listed; ++i) {
            CheckRecord(records[i]);
            Check(records[i].index >= 0, "negative store index");
        }
        break;
    }
    default: {
        // An outgoing record: numbers, a coding and a text of any length.
        GsmSmsRecord record{};
        std::size_t at = 0;
        const auto take = [&](char* field, std::size_t width) {
            const std::size_t count = std::min(width - 1, input.size() - at);
            std::memcpy(field, input.data() + at, count);
            at += count;
        };
        take(record.szSmsc, 16);
        take(record.szPeer, 16);
        record.dcs = static_cast<signed char>(at < input.size() ? input[at++] : 8);
        take(record.szText, sizeof(record.szText));
        record.total = 1;
        record.number = 1;
        for (char* field : {record.szSmsc, record.szPeer}) {
            for (char* ch = field; *ch != '\0'; ++ch) {
                if (*ch < '0' || *ch > '9') {
                    *ch = '0' + static_cast<unsigned char>(*ch) % 10;
                }
            }
        }
        CheckEncoded(record);
        char hex[64];
        unsigned char bytes[32];
        const int length = static_cast<int>(std::min<std::size_t>(input.size(), 62) / 2 * 2);
        Check(CGsmModem::HexToBytes(input.data(), length, bytes) == length / 2, "hex bytes");
        Check(CGsmModem::BytesToHex(bytes, length / 2, hex) == length, "bytes hex");
        break;
    }
    }
    return 0;
}
