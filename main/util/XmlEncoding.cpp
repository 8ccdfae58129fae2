/*
 * Works out which encoding a text is in, from a name, from the bytes or from what the text
 * declares about itself. A declared name is returned as written, and turning it into a code page
 * is a separate step that looks it up in a sorted table. The search for a declaration steps
 * through the nodes with the document's own reader and cuts out words and attributes with the
 * shared scanners, stopping as soon as the answer is settled. The functions keep no state between
 * calls.
 */
#include "XmlEncoding.h"

#include "XmlDoc.h"
#include "XmlDocScan.h"
#include "XmlEncodingTable.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

int CodePageFromEncodingName(const char16_t* name) {
    if (name == nullptr || *name == 0) {
        return 0;
    }
    const std::u16string_view given(name);
    // Tested before the case is folded, so "UTF-32LE" matches here, while "utf-32" goes on to the
    // table.
    if (given.substr(0, 6) == std::u16string_view(u"UTF-32")) {
        return kXmlCodePageUtf32;
    }
    // A name this long is turned away before it is copied.
    if (given.size() >= 100) {
        return kXmlCodePageNotFound;
    }
    std::u16string lower(given);
    for (char16_t& ch : lower) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    const auto* begin = std::begin(kXmlEncodingNames);
    const auto* end = std::end(kXmlEncodingNames);
    // The binary search needs the table sorted by name in lower case. It gives the first entry not
    // less than the key, so equality still has to be tested.
    const auto* found = std::lower_bound(begin, end, std::u16string_view(lower),
                                         [](const XmlEncodingName& entry, std::u16string_view key) {
                                             return std::u16string_view(entry.name) < key;
                                         });
    if (found != end && std::u16string_view(found->name) == std::u16string_view(lower)) {
        return found->codePage;
    }
    return kXmlCodePageNotFound;
}

// The count rises once per sequence, not per byte: C3 A9 adds one. A sequence that fails is
// counted too.
bool CheckUtf8Bytes(const unsigned char* bytes, int length, int* multiByteCount,
                    bool* failedAtEnd) {
    int count = 0;
    if (failedAtEnd) {
        *failedAtEnd = false;
    }
    int pos = 0;
    bool valid = true;
    while (pos < length && bytes[pos] != 0) {
        const unsigned char lead = bytes[pos++];
        if (lead < 0x80) {
            continue;
        }
        ++count;
        int continuation = 0;
        // The bits below the top one tell how many bytes follow: E2 has 0x20 set and 0x10 clear,
        // so two.
        if (!(lead & 0x20)) {
            continuation = 1;
        } else if (!(lead & 0x10)) {
            continuation = 2;
        } else if (!(lead & 0x08)) {
            continuation = 3;
        } else {
            valid = false;
            break;
        }
        for (int i = 0; i < continuation; ++i) {
            // A zero byte ends the text just as length does, so a sequence cut short by it also
            // counts as failed at the end.
            if (pos >= length || bytes[pos] == 0) {
                valid = false;
                if (failedAtEnd) {
                    *failedAtEnd = true;
                }
                break;
            }
            if (!(bytes[pos] & 0x80)) {
                valid = false;
                break;
            }
            ++pos;
        }
        if (!valid) {
            break;
        }
    }
    if (multiByteCount) {
        *multiByteCount = count;
    }
    return valid;
}

namespace {

std::u16string_view Slice(const char16_t* text, xmlscan::Range range) {
    return std::u16string_view(text + range.start, static_cast<std::size_t>(range.Length()));
}

bool WordIs(const char16_t* text, int pos, int end, std::u16string_view expected) {
    return xmlscan::EqualsAsciiNoCase(Slice(text, xmlscan::ReadWord(text, pos, end)), expected);
}

// The value of an attribute as written, without quotes; false when it is missing.
bool RawAttribute(const char16_t* text, int from, int end, std::u16string_view name,
                  std::u16string_view& value) {
    // The name is matched without regard to case, in the XML declaration as well.
    const xmlscan::AttributeScan scan = xmlscan::ScanAttribute(text, from, end, name, true);
    if (!scan.found) {
        return false;
    }
    value = Slice(text, scan.value);
    return true;
}

// The word after "charset" and "=" in a content value such as "text/html; charset=gbk".
CString CharsetOfContent(std::u16string_view content) {
    const char16_t* text = content.data();
    const int end = static_cast<int>(content.size());
    int pos = 0;
    // State 1 means that "charset" was just read, state 2 that its '=' followed. For "text/html;
    // charset=gbk" the words are text, /, html, ;, charset, = and gbk, and the last is returned.
    int state = 0;
    while (true) {
        const xmlscan::Range word = xmlscan::ReadWord(text, pos, end);
        if (word.Length() == 0) {
            return CString();
        }
        const std::u16string_view value = Slice(text, word);
        if (state == 2) {
            return CString(value);
        }
        if (state == 1 && value == std::u16string_view(u"=")) {
            state = 2;
        } else {
            // A word that breaks the pattern may itself start it, so it is tested again instead of
            // falling straight back to 0.
            state = xmlscan::EqualsAsciiNoCase(value, u"charset") ? 1 : 0;
        }
        pos = word.end;
    }
}

} // namespace

CString FindDeclaredEncoding(const char16_t* text, int length) {
    if (text == nullptr || length <= 0) {
        return CString();
    }
    CXmlNodeReader reader(text, length);
    reader.ignoreCase = true;
    XmlNode node;
    bool sawStartTag = false;
    while (true) {
        const int kind = CXmlDoc::ReadNextNode(reader, node);
        const int end = node.start + node.length;
        switch (kind) {
        case kXmlNodeEndOfDocument:
        case kXmlNodeSyntaxError:
            return CString();
        case kXmlNodeProcessingInstruction:
            // The declaration counts at offset 0 alone; the 2 skips "<?" so that "xml" is the
            // first word. Without an encoding in it the search ends, and no meta tag is read.
            if (node.start == 0 && WordIs(text, 2, end, u"xml")) {
                std::u16string_view value;
                if (RawAttribute(text, 2, end, u"encoding", value)) {
                    return CString(value);
                }
                return CString();
            }
            break;
        case kXmlNodeEndTag:
            if (WordIs(text, node.start + 2, end, u"head")) {
                return CString();
            }
            break;
        case kXmlNodeStartTag: {
            if (!sawStartTag) {
                sawStartTag = true;
                // A first element other than html ends the search, so a plain XML document is not
                // read through.
                if (!WordIs(text, node.start + 1, end, u"html")) {
                    return CString();
                }
                break;
            }
            if (!WordIs(text, node.start + 1, end, u"meta")) {
                break;
            }
            std::u16string_view equiv;
            // Other meta tags are passed over; a Content-Type tag settles the answer even when it
            // names no charset.
            if (!RawAttribute(text, node.start + 1, end, u"http-equiv", equiv) ||
                !xmlscan::EqualsAsciiNoCase(equiv, u"Content-Type")) {
                break;
            }
            std::u16string_view content;
            if (!RawAttribute(text, node.start + 1, end, u"content", content)) {
                return CString();
            }
            return CharsetOfContent(content);
        }
        default:
            break;
        }
    }
}
