// The PDU codec and the splitting of long texts, against PDUs worked out by hand.

#include "CodePage.h"
#include "GsmModem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks CGsmModem's message coding through its static methods, without a port or a worker.
// SplitSms cuts a record into parts, EncodePdu turns a part into hex digits and TpduLength gives
// the length that goes with it, while DecodePdu and ParseInboxList read received messages back.
// Record supplies the input as GBK text with UCS-2 coding, and FieldsOf picks single fields out of
// an encoded part. The closing test feeds malformed PDUs and expects a refusal that leaves the
// text and number empty.
GsmSmsRecord Record(const std::u16string& text, const char* peer = "8613912345678") {
    GsmSmsRecord record{};
    std::strcpy(record.szSmsc, "8613800100500");
    // Copying one byte less than the field holds keeps the zeroed last byte as terminator.
    std::strncpy(record.szPeer, peer, sizeof(record.szPeer) - 1);
    record.dcs = 8;
    const std::string bytes = WideToMultiByte(CP_GBK, text);
    std::memcpy(record.szText, bytes.data(), std::min(bytes.size(), sizeof(record.szText)));
    return record;
}

// Consecutive characters from U+4E00 on, all different, so a character lost, doubled or swapped
// where two parts meet shows when they are joined again.
std::u16string Chars(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char16_t>(u'一' + i);
    }
    return text;
}

// First octet, user-data length and header of an encoded part.
struct PduFields {
    std::string firstOctet;
    int udl;
    std::string header;
};

PduFields FieldsOf(const std::string& pdu) {
    // 18 digits of SMSC, then first octet, MR, 0D 91 and 14 digits, PID, DCS, VP.
    PduFields fields;
    fields.firstOctet = pdu.substr(18, 2);
    // Adds up to 46, which holds only for the 13-digit numbers Record uses by default; a number of
    // another length would move the field.
    const std::size_t udlAt = 18 + 2 + 2 + 4 + 14 + 6;
    fields.udl = std::stoi(pdu.substr(udlAt, 2), nullptr, 16);
    // 51 is 11 with the 40 bit set, which announces a header before the text. That header is six
    // octets: 05 00 03, then reference, total and part number.
    fields.header = fields.firstOctet == "51" ? pdu.substr(udlAt + 2, 12) : "";
    return fields;
}

TEST(GsmPduTest, TwoChineseCharactersGoAsOneUcs2Message) {
    const std::vector<GsmSmsRecord> parts = CGsmModem::SplitSms(Record(u"你好"));
    ASSERT_EQ(1u, parts.size());
    const std::string pdu = CGsmModem::EncodePdu(parts[0]);
    EXPECT_EQ("0891683108100005F011000D91683119325476F8000800044F60597D", pdu);
    // The 28 octets of the PDU less the nine of its SMSC field.
    EXPECT_EQ(19, CGsmModem::TpduLength(pdu));
}

TEST(GsmPduTest, LongTextsGoInPartsWithConcatenationHeaders) {
    struct Case {
        int chars;
        std::vector<PduFields> parts;
    };
    // A part of a split text holds 67 characters: 6 header octets + 134 = 140. Up to 69 characters
    // go whole, and 70 are already split into 67 and 3, the second part being 6 + 6 = 12 octets.
    // The single character comes last to show that a three-part split leaves nothing behind for
    // the next text.
    const Case cases[] = {
        {67, {{"11", 134, ""}}},
        {68, {{"11", 136, ""}}},
        {69, {{"11", 138, ""}}},
        {70, {{"51", 140, "050003020201"}, {"51", 12, "050003020202"}}},
        {134, {{"51", 140, "050003020201"}, {"51", 140, "050003020202"}}},
        {135,
         {{"51", 140, "050003020301"}, {"51", 140, "050003020302"}, {"51", 8, "050003020303"}}},
        {200,
         {{"51", 140, "050003020301"}, {"51", 140, "050003020302"}, {"51", 138, "050003020303"}}},
        {1, {{"11", 2, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        const std::u16string text = Chars(c.chars);
        const std::vector<GsmSmsRecord> parts = CGsmModem::SplitSms(Record(text));
        // Stops the case on a wrong number of parts, as the loop indexes both lists with the same
        // i.
        ASSERT_EQ(c.parts.size(), parts.size());
        std::u16string joined;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(i);
            const PduFields fields = FieldsOf(CGsmModem::EncodePdu(parts[i]));
            EXPECT_EQ(c.parts[i].firstOctet, fields.firstOctet);
            EXPECT_EQ(c.parts[i].udl, fields.udl);
            EXPECT_EQ(c.parts[i].header, fields.header);
            // No part carries more than the 140 octets of one message.
            EXPECT_LE(fields.udl, 140);
            EXPECT_EQ(static_cast<int>(parts.size()), parts[i].total);
            EXPECT_EQ(static_cast<int>(i + 1), parts[i].number);
            joined += MultiByteToWide(CP_GBK, parts[i].szText);
        }
        EXPECT_EQ(text, joined);
    }
}

TEST(GsmPduTest, NumbersAndTextsAreHeldToTheirFields) {
    // 2047 bytes of "好" would end in the middle of a character: the half is dropped.
    GsmSmsRecord record = Record(u"", "+86 13912345678");
    // Writes 1024 pairs, all 2048 bytes, so the text has no terminator and its end must come from
    // the size of the field.
    for (int i = 0; i + 1 < 2048; i += 2) {
        std::memcpy(record.szText + i, "\xBA\xC3", 2);
    }
    // Sixteen digits are copied without a terminator; fifteen are expected back, which leaves room
    // for one.
    std::memcpy(record.szSmsc, "12345678901234567", 16);
    const std::vector<GsmSmsRecord> parts = CGsmModem::SplitSms(record);
    // The plus sign and the blank of the number passed in are dropped, leaving digits only.
    EXPECT_STREQ("8613912345678", parts[0].szPeer);
    EXPECT_STREQ("123456789012345", parts[0].szSmsc);
    std::size_t chars = 0;
    for (const GsmSmsRecord& part : parts) {
        const std::u16string text = MultiByteToWide(CP_GBK, part.szText);
        // U+FFFD is what a half character would decode to, so its absence shows that no part ends
        // inside one.
        EXPECT_EQ(std::u16string::npos, text.find(u'\uFFFD'));
        chars += text.size();
    }
    // 2047 usable bytes hold 1023 whole two-byte characters, with one byte left over.
    EXPECT_EQ(1023u, chars);
}

TEST(GsmPduTest, AddressesAndSevenBitTextEncode) {
    char swapped[32];
    // Digits are swapped in pairs, and an odd count is filled up with F: 13 digits become 14, the
    // last pair "0F" turning into "F0". SerializeNumbers takes the F off again and returns 13.
    EXPECT_EQ(14, CGsmModem::InvertNumbers("8613800100500", 13, swapped));
    EXPECT_STREQ("683108100005F0", swapped);
    char digits[32];
    EXPECT_EQ(13, CGsmModem::SerializeNumbers("683108100005F0", 14, digits));
    EXPECT_STREQ("8613800100500", digits);

    GsmSmsRecord record = Record(u"");
    // With no SMSC the field shrinks to "0191": a length of one that covers the type octet alone.
    record.szSmsc[0] = '\0';
    record.dcs = 0;
    std::strcpy(record.szText, "hellohello");
    // The classic example: "hellohello" packs into E8329BFD4697D9EC37.
    EXPECT_EQ("019111000D91683119325476F8000000"
              "0AE8329BFD4697D9EC37",
              CGsmModem::EncodePdu(record));
}

TEST(GsmPduTest, AReceivedListingDecodes) {
    // Two SMS-DELIVER: UCS-2 "你好" and 7-bit "hellohello", then a malformed one.
    const std::string reply = "\r\n+CMGL: 1,0,,28\r\n"
                              "0891683108100005F0040D91683119325476F800086212701123342304"
                              "4F60597D\r\n"
                              "+CMGL: 2,1,,30\r\n"
                              "0891683108100005F0040D91683119325476F80000621270112334230A"
                              "E8329BFD4697D9EC37\r\n"
                              "+CMGL: 7,1,,99\r\n"
                              "0891683108100005F0040D91683119325476F800086212701123342399"
                              "4F60\r\n"
                              "\r\nOK\r\n";
    std::vector<GsmSmsRecord> records(CGsmModem::kListSize);
    ASSERT_EQ(
        3, CGsmModem::ParseInboxList(records.data(), reply.data(), static_cast<int>(reply.size())));
    EXPECT_EQ(1, records[0].index);
    EXPECT_STREQ("8613912345678", records[0].szPeer);
    EXPECT_STREQ("8613800100500", records[0].szSmsc);
    // The time is only put back in order pair by pair, 62127011233423 becoming 26210711324332,
    // with the zone as its last two digits.
    EXPECT_STREQ("26210711324332", records[0].szTime);
    EXPECT_EQ(u"你好", MultiByteToWide(CP_GBK, records[0].szText));
    EXPECT_EQ(2, records[1].index);
    EXPECT_STREQ("hellohello", records[1].szText);
    // The third claims 0x99 octets and carries 2: refused, but kept for deletion.
    EXPECT_EQ(7, records[2].index);
    // A total of 0 marks an entry that did not decode; its index is kept because the deletion
    // needs it.
    EXPECT_EQ(0, records[2].total);
    EXPECT_STREQ("", records[2].szText);
}

TEST(GsmPduTest, HostilePdusAreRefused) {
    const char* cases[] = {
        "",
        "0",                                                                  // odd length
        "0891683108100005F0040D91683119325476F8000862127011233423044F6Z597D", // not hex
        "FF91683108100005F0",                                                 // SMSC past the text
        "0C91683108100005F0112233440040D91683119325476F8000862127011233423044F60597D",
        "0891683108100005F004FF91683119325476F80008621270112334230000", // peer of 255
        "0891683108100005F0040D91683119325476F8000062127011233423FF00", // 255 septets
        "0891683108100005F0040D91683119325476F80008",                   // cut short
    };
    for (const char* pdu : cases) {
        SCOPED_TRACE(pdu);
        GsmSmsRecord record;
        // Filled with a non-zero byte, so a refusal that left the record alone would show up as
        // text in the checks below.
        std::memset(&record, 0x55, sizeof(record));
        EXPECT_FALSE(CGsmModem::DecodePdu(pdu, static_cast<int>(std::strlen(pdu)), record));
        EXPECT_STREQ("", record.szText);
        EXPECT_STREQ("", record.szPeer);
    }
    // An overlong listing is cut at the listing's size.
    std::string flood;
    for (int i = 0; i < 300; ++i) {
        // Each entry's PDU is the single octet 00, too short to decode, yet it still takes a slot
        // in the list.
        flood += "+CMGL: " + std::to_string(i + 1) + ",0,,1\r\n00\r\n";
    }
    std::vector<GsmSmsRecord> records(CGsmModem::kListSize);
    EXPECT_EQ(CGsmModem::kListSize, CGsmModem::ParseInboxList(records.data(), flood.data(),
                                                              static_cast<int>(flood.size())));
    // Entries are numbered from 1, so slot 255 holds entry 256; the ones after it are left out.
    EXPECT_EQ(256, records[255].index);
}

} // namespace
