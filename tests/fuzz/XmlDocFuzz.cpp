// Fuzzes the tolerant XML parser, the readers and the edits: the input is UTF-16 text;
// after every edit the index must equal the index of the edited text parsed afresh.

#include "FuzzCheck.h"
#include "XmlDoc.h"
#include "XmlEncoding.h"
#include "XmlTextConverter.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void CheckIndex(const CXmlDoc& doc) {
    const int length = doc.GetDocText().GetLength();
    const int count = doc.GetElementCount();
    Check(doc.GetRecord(0).length == (length > 0 ? length : 0) || length == 0, "record 0 length");
    for (int i = 1; i < count; ++i) {
        const XmlElementRecord& record = doc.GetRecord(i);
        Check(record.start >= 0 && record.length >= 0, "negative offsets");
        Check(record.start + record.length <= length, "element past the text");
        Check(record.StartTagLength() + record.EndTagLength() <= record.length, "tag lengths");
        Check(doc.GetDocText()[record.start] == u'<', "element does not start at '<'");
        Check(record.parent >= 0 && record.parent < count, "parent");
        Check(record.nextSibling >= 0 && record.nextSibling < count, "next sibling");
        Check(record.firstChild >= 0 && record.firstChild < count, "first child");
        if (record.nextSibling != 0) {
            Check(doc.GetRecord(record.nextSibling).prevSibling == i, "sibling links");
            Check(doc.GetRecord(record.nextSibling).parent == record.parent, "sibling parent");
        }
    }
}

void CheckSameAsFresh(const CXmlDoc& edited) {
    CXmlDoc fresh;
    fresh.SetText(edited.GetDocText());
    Check(fresh.GetElementCount() == edited.GetElementCount(), "edited count");
    for (int i = 0; i < fresh.GetElementCount(); ++i) {
        const XmlElementRecord& a = fresh.GetRecord(i);
        const XmlElementRecord& b = edited.GetRecord(i);
        Check(a.start == b.start && a.length == b.length && a.tagLengths == b.tagLengths &&
                  a.parent == b.parent && a.firstChild == b.firstChild &&
                  a.nextSibling == b.nextSibling && a.prevSibling == b.prevSibling,
              "edited index differs from a fresh parse");
    }
}

// Visits every element below the cursor's level, reading text and attributes.
void Walk(CXmlDoc& doc, int depth) {
    int guard = 0;
    while (doc.FindChildElement() && ++guard < 200) {
        doc.GetChildText();
        doc.GetChildAttribute(u"a");
        if (depth < 8 && doc.EnterElement()) {
            Walk(doc, depth + 1);
            doc.LeaveElement();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    CXmlDoc doc;
    const bool wellFormed = doc.SetText(CString(text));
    Check(wellFormed == doc.CheckWellFormed(), "well-formed result");
    Check(doc.GetDocText() == CString(text), "text kept as given");
    CheckIndex(doc);
    Walk(doc, 0);

    // Edits on the first few elements.
    for (int position = 1; position < doc.GetElementCount() && position < 6; ++position) {
        doc.SetPosition(doc.GetRecord(position).parent, position, 0);
        const CString before = doc.GetDocText();
        doc.SetAttribute(u"a", u"v<&\"'>");
        CheckIndex(doc);
        CheckSameAsFresh(doc);
        Check(doc.GetAttribute(u"a") == CString(u"v<&\"'>") || doc.GetDocText() == before,
              "attribute reads back");
        doc.SetAttributeInt(u"zz", -42);
        CheckSameAsFresh(doc);
    }
    // Appending at the end of a text that breaks off inside a construct would put the new
    // element inside it; only the documents of the result texts are appended to.
    doc.ResetPosition();
    if (wellFormed && doc.AddElement(u"added", u"x&y", 0)) {
        CheckIndex(doc);
        CheckSameAsFresh(doc);
    }

    UnescapeMarkup(text.c_str(), static_cast<int>(text.size()));
    EscapeMarkup(CString(text).GetString(), kXmlEscapeQuotes);
    FindDeclaredEncoding(text.data(), static_cast<int>(text.size()));
    int multiByte = 0;
    bool failedAtEnd = false;
    CheckUtf8Bytes(data, static_cast<int>(size), &multiByte, &failedAtEnd);
    for (const char16_t* encoding : {u"UTF-8", u"GBK", u"UTF-32", u"ISO-8859-1"}) {
        CXmlTextConverter toBytes(u"UTF-16", text.data(), static_cast<int>(text.size()));
        std::u16string wide;
        std::string bytes;
        toBytes.Convert(encoding, &wide, &bytes);
        // The from-length counts units of the from-encoding.
        const std::size_t units = CString(encoding) == CString(u"UTF-32") ? size / 4 : size;
        CXmlTextConverter fromBytes(encoding, data, static_cast<int>(units));
        fromBytes.Convert(u"UTF-16", &wide, nullptr);
    }
    return 0;
}
