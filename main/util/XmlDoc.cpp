// CXmlDoc: setting the text, the cursor, reading and editing.

#include "XmlDoc.h"

#include "XmlDocScan.h"
#include "XmlEntityTable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

using xmlscan::Range;

namespace {

std::u16string_view View(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The first part's tag name of a search path, or false when the path is not of the
// form tag[predicate]/tag.../@attribute.
bool ParsePathTagName(std::u16string_view path, std::u16string_view& tagName) {
    if (path.empty() || path[0] == u'/') {
        return false;
    }
    const auto isTagEnd = [](char16_t ch) {
        return ch == u' ' || ch == u'=' || ch == u'/' || ch == u'[' || ch == u']';
    };
    std::size_t pos = 0;
    bool firstPart = true;
    while (true) {
        const std::size_t nameStart = pos;
        while (pos < path.size() && !isTagEnd(path[pos])) {
            ++pos;
        }
        if (firstPart) {
            tagName = path.substr(nameStart, pos - nameStart);
            firstPart = false;
        }
        if (pos < path.size() && path[pos] == u'[') {
            ++pos;
            if (pos < path.size() && path[pos] == u'@') {
                while (pos < path.size() && path[pos] != u'=' && path[pos] != u']') {
                    ++pos;
                }
                if (pos < path.size() && path[pos] == u'=') {
                    ++pos;
                    if (pos < path.size() && (path[pos] == u'\'' || path[pos] == u'"')) {
                        const std::size_t close = path.find(path[pos], pos + 1);
                        if (close == std::u16string_view::npos) {
                            return false;
                        }
                        pos = close + 1;
                    } else {
                        while (pos < path.size() && path[pos] != u']') {
                            ++pos;
                        }
                    }
                }
            } else {
                while (pos < path.size() && path[pos] != u']') {
                    ++pos;
                }
            }
            if (pos >= path.size() || path[pos] != u']') {
                return false;
            }
            ++pos;
        }
        if (pos == path.size()) {
            return true;
        }
        if (path[pos] != u'/') {
            return false;
        }
        ++pos;
        if (pos < path.size() && path[pos] == u'@') {
            ++pos;
            const std::size_t attributeStart = pos;
            while (pos < path.size() && !isTagEnd(path[pos])) {
                ++pos;
            }
            return pos == path.size() && pos > attributeStart;
        }
    }
}

int EntityCodePoint(std::u16string_view name) {
    const auto* begin = std::begin(kXmlEntities);
    const auto* end = std::end(kXmlEntities);
    const auto* found =
        std::lower_bound(begin, end, name, [](const XmlEntity& entity, std::u16string_view key) {
            return std::u16string_view(entity.name) < key;
        });
    if (found != end && std::u16string_view(found->name) == name) {
        return found->codePoint;
    }
    return 0;
}

// The code point of a numeric reference ("#65", "#x41"), 0 when it is not a number.
int NumberCodePoint(std::u16string_view digits) {
    int base = 10;
    if (!digits.empty() && digits[0] == u'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return 0;
    }
    long value = 0;
    for (const char16_t ch : digits) {
        int digit = -1;
        if (ch >= u'0' && ch <= u'9') {
            digit = ch - u'0';
        } else if (base == 16 && ch >= u'a' && ch <= u'f') {
            digit = ch - u'a' + 10;
        }
        if (digit < 0) {
            return 0;
        }
        value = value * base + digit;
        if (value > 0x10FFFF) {
            return 0;
        }
    }
    return static_cast<int>(value);
}

// Whether the edited start tag reads as one start tag of the same name and emptiness.
bool SameStartTag(std::u16string_view oldTag, const std::u16string& newTag) {
    const auto read = [](std::u16string_view tag, XmlNode& node, std::u16string_view& name) {
        CXmlNodeReader reader(tag.data(), static_cast<int>(tag.size()));
        const int kind = CXmlDoc::ReadNextNode(reader, node);
        name = tag.substr(static_cast<std::size_t>(reader.tokenStart),
                          static_cast<std::size_t>(reader.tokenEnd - reader.tokenStart));
        return kind;
    };
    XmlNode before;
    XmlNode after;
    std::u16string_view oldName;
    std::u16string_view newName;
    const int oldKind = read(oldTag, before, oldName);
    const int newKind = read(newTag, after, newName);
    return oldKind == kXmlNodeStartTag && newKind == kXmlNodeStartTag &&
           after.length == static_cast<int>(newTag.size()) && after.empty == before.empty &&
           oldName == newName;
}

} // namespace

CXmlDoc::CXmlDoc() {
    m_index[0] = XmlElementRecord();
}

CXmlDoc::CXmlDoc(CXmlTextArg text) : CXmlDoc() {
    SetText(text.Get());
}

CXmlDoc::CXmlDoc(NoResults) : CXmlDoc() {
    m_recordResults = false;
}

CXmlDoc::~CXmlDoc() = default;

bool CXmlDoc::SetText(const CString& text) {
    m_strDoc = text;
    m_strResult.Empty();
    return ParseDocument();
}

bool CXmlDoc::SetText(const char16_t* text) {
    if (text == nullptr) {
        m_strDoc.Empty();
        m_index.Release();
    } else {
        m_strDoc = CString(text);
    }
    m_strResult.Empty();
    return ParseDocument();
}

BOOL CXmlDoc::SetDocText(CString text) {
    m_strDoc = std::move(text);
    ParseDocument();
    return TRUE;
}

void CXmlDoc::ResetPosition() {
    m_iPosParent = 0;
    m_iPos = 0;
    m_iPosChild = 0;
}

void CXmlDoc::ResetLevelPosition() {
    m_iPos = 0;
    m_iPosChild = 0;
}

void CXmlDoc::SetPosition(int parent, int current, int child) {
    const auto valid = [this](int position) { return position >= 0 && position < m_iPosFree; };
    if (!valid(parent) || !valid(current) || !valid(child)) {
        return;
    }
    m_iPosParent = parent;
    m_iPos = current;
    m_iPosChild = child;
}

int CXmlDoc::FindNextElement(int parent, int after, CXmlTextArg name) const {
    if (parent < 0 || parent >= m_iPosFree || after < 0 || after >= m_iPosFree) {
        return 0;
    }
    int candidate = after != 0 ? m_index[after].nextSibling : m_index[parent].firstChild;
    if (name.IsEmpty()) {
        return candidate;
    }
    std::u16string_view tagName;
    if (!ParsePathTagName(View(name.Get()), tagName)) {
        return 0;
    }
    const char16_t* text = m_strDoc.GetString();
    const int length = m_strDoc.GetLength();
    for (; candidate != 0; candidate = m_index[candidate].nextSibling) {
        const Range word = xmlscan::ReadWord(text, m_index[candidate].start + 1, length);
        if (std::u16string_view(text + word.start, static_cast<std::size_t>(word.Length())) ==
            tagName) {
            return candidate;
        }
    }
    return 0;
}

bool CXmlDoc::FindElement(CXmlTextArg name) {
    const int element = FindNextElement(m_iPosParent, m_iPos, name);
    if (element == 0) {
        return false;
    }
    m_iPosParent = m_index[element].parent;
    m_iPos = element;
    m_iPosChild = 0;
    return true;
}

bool CXmlDoc::FindChildElement(CXmlTextArg name) {
    if (m_iPos == 0 && !FindElement(nullptr)) {
        return false;
    }
    const int child = FindNextElement(m_iPos, m_iPosChild, name);
    if (child == 0) {
        return false;
    }
    m_iPosParent = m_index[m_iPos].parent;
    m_iPosChild = child;
    return true;
}

bool CXmlDoc::EnterElement() {
    if (m_iPos == 0) {
        return false;
    }
    m_iPosParent = m_iPos;
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    return true;
}

bool CXmlDoc::LeaveElement() {
    if (m_iPosParent == 0) {
        return false;
    }
    const int parent = m_iPosParent;
    m_iPosParent = m_index[parent].parent;
    m_iPosChild = m_iPos;
    m_iPos = parent;
    return true;
}

CString CXmlDoc::GetAttribute(CXmlTextArg name) const {
    return GetAttributeAt(m_iPos, name);
}

CString CXmlDoc::GetChildAttribute(CXmlTextArg name) const {
    return GetAttributeAt(m_iPosChild, name);
}

CString CXmlDoc::GetAttributeAt(int position, CXmlTextArg name) const {
    if (position <= 0 || position >= m_iPosFree || m_iPos == 0 || name.IsNull()) {
        return CString();
    }
    const XmlElementRecord& record = m_index[position];
    const char16_t* text = m_strDoc.GetString();
    const xmlscan::AttributeScan scan = xmlscan::ScanAttribute(
        text, record.start + 1, record.start + record.StartTagLength(), View(name.Get()), false);
    if (!scan.found) {
        return CString();
    }
    return UnescapeMarkup(text + scan.value.start, scan.value.Length());
}

CString CXmlDoc::GetChildText() const {
    return GetTextAt(m_iPosChild);
}

CString CXmlDoc::GetTextAt(int position) const {
    if (position <= 0 || position >= m_iPosFree) {
        return CString();
    }
    const XmlElementRecord& record = m_index[position];
    if (record.IsEmptyElement() || record.firstChild != 0) {
        return CString();
    }
    const char16_t* text = m_strDoc.GetString();
    const int contentStart = record.start + record.StartTagLength();
    const int contentEnd = record.start + record.length - record.EndTagLength();
    if (contentEnd <= contentStart) {
        return CString();
    }
    const char16_t* found = std::find(text + contentStart, text + contentEnd, u'<');
    if (found == text + contentEnd) {
        return UnescapeMarkup(text + contentStart, contentEnd - contentStart);
    }
    CString result;
    CXmlNodeReader reader(text, contentEnd);
    reader.pos = contentStart;
    XmlNode node;
    while (true) {
        const int kind = ReadNextNode(reader, node);
        if (kind == kXmlNodeEndOfDocument) {
            break;
        }
        if (kind == kXmlNodeText) {
            result += UnescapeMarkup(text + node.start, node.length);
        } else if (kind == kXmlNodeCData) {
            // The inside of "<![CDATA[" ... "]]>".
            const int inside = node.length - 12;
            if (inside > 0) {
                result += CString(text + node.start + 9, inside);
            }
        }
    }
    return result;
}

bool CXmlDoc::SetAttribute(CXmlTextArg name, CXmlTextArg value, int flags) {
    return SetAttributeAt(m_iPos, name, value.Get(), flags);
}

bool CXmlDoc::SetAttributeInt(CXmlTextArg name, int value, int flags) {
    return SetAttributeIntAt(m_iPos, name, value, flags);
}

bool CXmlDoc::SetChildAttributeInt(CXmlTextArg name, int value, int flags) {
    return SetAttributeIntAt(m_iPosChild, name, value, flags);
}

bool CXmlDoc::SetAttributeIntAt(int position, CXmlTextArg name, int value, int flags) {
    char16_t digits[16];
    int count = 0;
    long long rest = value;
    const bool negative = rest < 0;
    if (negative) {
        rest = -rest;
    }
    do {
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    std::u16string text;
    if (negative) {
        text += u'-';
    }
    while (count > 0) {
        text += digits[--count];
    }
    return SetAttributeAt(position, name, text.c_str(), flags);
}

bool CXmlDoc::SetAttributeAt(int position, CXmlTextArg name, const char16_t* value, int flags) {
    if (position <= 0 || position >= m_iPosFree || m_iPos == 0 || name.IsEmpty()) {
        return false;
    }
    const XmlElementRecord& record = m_index[position];
    const std::u16string escaped = EscapeMarkup(value, flags | kXmlEscapeQuotes).str();
    const xmlscan::AttributeScan scan =
        xmlscan::ScanAttribute(m_strDoc.GetString(), record.start + 1,
                               record.start + record.StartTagLength(), View(name.Get()), false);
    if (scan.unbalanced) {
        return false;
    }
    std::u16string insert;
    Range replaced;
    if (scan.found && scan.hasValue) {
        insert = u"\"" + escaped + u"\"";
        replaced = scan.replace;
    } else if (scan.found) {
        insert = u"=\"" + escaped + u"\"";
        replaced = {scan.name.end, scan.name.end};
    } else {
        insert = u" " + std::u16string(View(name.Get())) + u"=\"" + escaped + u"\"";
        replaced = {scan.insertAt, scan.insertAt};
    }
    const int delta = static_cast<int>(insert.size()) - replaced.Length();
    if (record.StartTagLength() + delta > kXmlMaxStartTagLength ||
        static_cast<long long>(m_strDoc.GetLength()) + delta > 0x7FFFFFFF) {
        return false;
    }
    // In a broken tag the edit could change where the tag ends or whether it is empty;
    // then the text would no longer say what the index says, and nothing is changed.
    const std::u16string_view oldTag(m_strDoc.GetString() + record.start,
                                     static_cast<std::size_t>(record.StartTagLength()));
    std::u16string newTag(oldTag);
    newTag.replace(static_cast<std::size_t>(replaced.start - record.start),
                   static_cast<std::size_t>(replaced.Length()), insert);
    if (!SameStartTag(oldTag, newTag)) {
        return false;
    }
    Splice(replaced.start, replaced.Length(), insert);
    XmlElementRecord& changed = m_index[position];
    changed.SetStartTagLength(changed.StartTagLength() + delta);
    changed.length += delta;
    ShiftIndex(position, changed.start, delta, false);
    return true;
}

bool CXmlDoc::AddElement(CXmlTextArg name, CXmlTextArg data, int flags) {
    if (name.IsEmpty()) {
        return false;
    }
    const std::u16string tag(View(name.Get()));
    std::u16string element = u"<" + tag;
    int startTagLength = 0;
    int endTagLength = 0;
    if (data.IsEmpty()) {
        element += u"/>";
        startTagLength = static_cast<int>(element.size());
    } else {
        element += u">";
        startTagLength = static_cast<int>(element.size());
        element += EscapeMarkup(data.Get(), 0).str();
        element += u"</" + tag + u">";
        endTagLength = static_cast<int>(tag.size()) + 3;
    }
    const int elementLength = static_cast<int>(element.size());
    if (!(flags & kXmlNoLineEnd)) {
        element += u"\r\n";
    }
    const int parent = m_iPosParent;
    int insertAt = m_strDoc.GetLength();
    if (parent != 0) {
        const XmlElementRecord& record = m_index[parent];
        if (record.EndTagLength() == 0) {
            // The parent would first need an end tag.
            return false;
        }
        insertAt = record.start + record.length - record.EndTagLength();
    }
    if (startTagLength > kXmlMaxStartTagLength || endTagLength > kXmlMaxEndTagLength ||
        static_cast<long long>(m_strDoc.GetLength()) + static_cast<long long>(element.size()) >
            0x7FFFFFFF) {
        return false;
    }
    const int delta = static_cast<int>(element.size());
    Splice(insertAt, 0, element);
    ShiftIndex(parent, insertAt, delta, true);
    if (parent != 0) {
        m_index[parent].length += delta;
    }

    const int position = NewRecord();
    LinkLastChild(parent, position);
    XmlElementRecord& record = m_index[position];
    record.start = insertAt;
    record.length = elementLength;
    record.SetStartTagLength(startTagLength);
    record.SetEndTagLength(endTagLength);
    record.SetLevel(parent != 0 ? std::min(m_index[parent].Level() + 1, kXmlMaxLevel) : 0);
    m_iPos = position;
    m_iPosChild = 0;
    return true;
}

void CXmlDoc::Splice(int start, int count, const std::u16string& text) {
    std::u16string& doc = m_strDoc.str();
    const std::size_t newLength = doc.size() - static_cast<std::size_t>(count) + text.size();
    if (newLength > doc.capacity()) {
        doc.reserve(newLength + newLength / 2 + 128);
    }
    doc.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(count), text);
}

void CXmlDoc::ShiftIndex(int element, int start, int delta, bool atStart) {
    // The enclosing elements, record 0 included.
    if (element != 0) {
        for (int parent = m_index[element].parent;; parent = m_index[parent].parent) {
            m_index[parent].length += delta;
            if (parent == 0) {
                break;
            }
        }
    } else {
        m_index[0].length += delta;
    }
    for (int position = 1; position < m_iPosFree; ++position) {
        XmlElementRecord& record = m_index[position];
        if (record.start > start || (atStart && record.start == start)) {
            record.start += delta;
        }
    }
}

CString EscapeMarkup(const char16_t* text, int flags) {
    std::u16string result;
    if (text == nullptr) {
        return CString();
    }
    const std::u16string_view source(text);
    result.reserve(source.size() + source.size() / 10 + 7);
    const bool quotes = (flags & kXmlEscapeQuotes) != 0;
    for (const char16_t ch : source) {
        switch (ch) {
        case u'<':
            result += u"&lt;";
            break;
        case u'&':
            result += u"&amp;";
            break;
        case u'>':
            result += u"&gt;";
            break;
        case u'\'':
            result += quotes ? u"&apos;" : u"'";
            break;
        case u'"':
            result += quotes ? u"&quot;" : u"\"";
            break;
        default:
            result += ch;
            break;
        }
    }
    return CString(std::move(result));
}

CString UnescapeMarkup(const char16_t* text, int length) {
    if (text == nullptr) {
        return CString();
    }
    const std::size_t size =
        length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(length);
    std::u16string result;
    result.reserve(size);
    std::size_t pos = 0;
    while (pos < size) {
        const char16_t ch = text[pos];
        if (ch != u'&') {
            result += ch;
            ++pos;
            continue;
        }
        // Up to nine characters, ASCII capitals folded, before ';' or a non-ASCII one.
        char16_t name[9];
        std::size_t count = 0;
        while (count < 9 && pos + 1 + count < size) {
            char16_t next = text[pos + 1 + count];
            if (next == u';' || next >= 0x80) {
                break;
            }
            if (next >= u'A' && next <= u'Z') {
                next = static_cast<char16_t>(next - u'A' + u'a');
            }
            name[count++] = next;
        }
        int codePoint = 0;
        if (pos + 1 + count < size && text[pos + 1 + count] == u';' && count > 0) {
            const std::u16string_view key(name, count);
            codePoint = key[0] == u'#' ? NumberCodePoint(key.substr(1)) : EntityCodePoint(key);
        }
        if (codePoint == 0) {
            result += ch;
            ++pos;
            continue;
        }
        if (codePoint > 0xFFFF) {
            const int value = codePoint - 0x10000;
            result += static_cast<char16_t>(0xD800 + (value >> 10));
            result += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            result += static_cast<char16_t>(codePoint);
        }
        pos += count + 2;
    }
    return CString(std::move(result));
}
