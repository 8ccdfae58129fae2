// The tolerant parser of CXmlDoc: the node reader, the element index builder and the
// result entries.

#include "XmlDoc.h"

#include <algorithm>

namespace {

bool IsSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
}

// '=' is not an end, so a name in "<a=1>" runs up to the '>' and reads "a=1".
bool IsNameEnd(char16_t ch) {
    return IsSpace(ch) || ch == u'/' || ch == u'>';
}

// Everything from 'a' upward counts, which takes in non-ASCII letters and surrogate halves.
// Digits, '-' and '.' do not, so "<1" becomes a first_tag_syntax error.
bool IsNameStart(char16_t ch) {
    return ch >= u'a' || (ch >= u'A' && ch <= u'Z') || ch == u'_' || ch == u':';
}

// The document type is tested first because a syntax error inside it overwrites kind while
// inDocType stays set. The default covers text that ends before the kind is known, such as a lone
// "<" or "<!-".
const char16_t* UnterminatedType(int kind, bool inDocType) {
    if (inDocType || kind == kXmlNodeDocumentType) {
        return u"document_type";
    }
    switch (kind) {
    case kXmlNodeStartTag:
        return u"start_tag";
    case kXmlNodeEndTag:
        return u"end_tag";
    case kXmlNodeCData:
        return u"cdata_section";
    case kXmlNodeProcessingInstruction:
        return u"processing_instruction";
    case kXmlNodeComment:
        return u"comment";
    default:
        return u"tag";
    }
}

} // namespace

// A state machine over one node. The first characters pick the kind and set marker, the text that
// ends the construct; the rest is scanned for that marker. The first character is consumed in
// every case, so a node other than the end of the document has a length of at least 1 and a
// caller's loop advances.
int CXmlDoc::ReadNextNode(CXmlNodeReader& reader, XmlNode& node) {
    enum Mode { kNone, kAfterLt, kAfterLtBang, kAfterLtBangDash, kAfterLtBracket };

    const char16_t* text = reader.text;
    const int length = reader.length;
    const int start = reader.pos;
    int pos = start;

    node.errors.clear();
    node.empty = false;
    node.start = start;

    Mode mode = kNone;
    bool inWhitespace = false;
    bool inDocType = false;
    bool inDeclaration = false;
    bool expectValue = false;
    char16_t quote = 0;
    // Null while the node is still being classified, and again between the declarations of a
    // document type.
    const char16_t* marker = nullptr;
    int markerLength = 0;
    // Starts as an error, so a tag cut off before its kind is known needs no case of its own.
    int kind = kXmlNodeSyntaxError;
    // At least 0 while a tag name is being read; the name's characters then bypass the marker
    // logic below.
    int nameStart = -1;
    char16_t previous1 = 0;
    char16_t previous2 = 0;

    const auto setMarker = [&](const char16_t* value, int valueLength) {
        marker = value;
        markerLength = valueLength;
    };
    // The broken construct runs to the next '>' or stops before the next '<'; the
    // character that broke it is read again under the new marker.
    const auto syntaxError = [&](const char16_t* name) {
        // The offset reported is the start of the node, not the character that broke it.
        node.errors.push_back({name, nullptr, start});
        kind = kXmlNodeSyntaxError;
        setMarker(u">", 1);
        quote = 0;
        expectValue = false;
    };

    while (true) {
        // Text and whitespace may end with the document; anything else open here is unterminated.
        // A node can carry two errors: "<1 x" gives first_tag_syntax and then
        // unterminated_tag_syntax with type "tag", both at offset 0.
        if (pos >= length) {
            if (pos == start) {
                kind = kXmlNodeEndOfDocument;
            } else if (kind != kXmlNodeText && kind != kXmlNodeWhitespace) {
                if (nameStart >= 0) {
                    reader.tokenStart = nameStart;
                    reader.tokenEnd = length;
                }
                node.errors.push_back(
                    {u"unterminated_tag_syntax", UnterminatedType(kind, inDocType), start});
                kind = kXmlNodeSyntaxError;
            }
            break;
        }
        const char16_t ch = text[pos];

        if (nameStart >= 0) {
            if (!IsNameEnd(ch)) {
                ++pos;
                continue;
            }
            // The character that ended the name is not consumed: it falls through to the marker
            // logic, so the '>' of "<b>" can end the tag at once.
            reader.tokenStart = nameStart;
            reader.tokenEnd = pos;
            nameStart = -1;
            // Clears the history so that a '/' straight after the name is seen with previous2 ==
            // 0, which the empty-tag test relies on.
            previous1 = 0;
            previous2 = 0;
        }

        if (marker != nullptr) {
            if (marker[0] == u'<') {
                // A text node ends before the next '<'.
                if (ch == u'<') {
                    break;
                }
                ++pos;
                continue;
            }
            // Lets the parser recover at the next tag instead of swallowing it with the broken
            // one, even when a quote is open.
            if (ch == u'<' && kind == kXmlNodeSyntaxError) {
                break;
            }
            if (ch == u'>' && quote == 0) {
                bool ends = false;
                if (markerLength == 1) {
                    if (kind == kXmlNodeStartTag && !inDocType) {
                        // The '/' must follow the name, a space or a closing quote. In "<b/>"
                        // previous1 is '/' and previous2 is 0, so the tag is empty; in "<a
                        // href=x/>" previous2 is 'x', so the slash belongs to the value and the
                        // element stays open.
                        node.empty = previous1 == u'/' && (previous2 == 0 || IsSpace(previous2) ||
                                                           previous2 == u'"' || previous2 == u'\'');
                    }
                    ends = true;
                } else if (pos - start > markerLength) {
                    ends = std::equal(marker, marker + markerLength - 1,
                                      text + pos - (markerLength - 1));
                }
                ++pos;
                if (ends) {
                    marker = nullptr;
                    markerLength = 0;
                    inDeclaration = false;
                    // Inside a document type this '>' closed just one inner declaration, so the
                    // scan goes on for the outer '>'.
                    if (!inDocType) {
                        break;
                    }
                    continue;
                }
                previous2 = previous1;
                previous1 = ch;
                continue;
            }
            if (kind == kXmlNodeStartTag || kind == kXmlNodeSyntaxError) {
                // A quote opens only as the first non-space character after '='. In "<a t='1>0'>"
                // the first '>' is therefore part of the value, while the apostrophe in "<a it's>"
                // opens nothing and the tag ends at its '>'.
                if (quote != 0) {
                    if (ch == quote) {
                        quote = 0;
                    }
                } else if (expectValue) {
                    if (ch == u'"' || ch == u'\'') {
                        quote = ch;
                        expectValue = false;
                    } else if (!IsSpace(ch)) {
                        expectValue = false;
                    }
                } else if (ch == u'=' && previous1 != u'=') {
                    expectValue = true;
                }
            } else if (inDeclaration) {
                // In a declaration a quote may open anywhere and is closed by its own kind, so a
                // '>' inside an entity value does not end the declaration.
                if (ch == u'"' && quote != u'\'') {
                    quote = quote == 0 ? u'"' : 0;
                } else if (ch == u'\'' && quote != u'"') {
                    quote = quote == 0 ? u'\'' : 0;
                }
            }
            previous2 = previous1;
            previous1 = ch;
            ++pos;
            continue;
        }

        if (pos == start) {
            if (ch == u'<') {
                mode = kAfterLt;
            } else if (IsSpace(ch)) {
                // Whitespace for now: the first character that is neither a space nor '<' turns
                // the whole node into text, so leading spaces stay part of the text.
                inWhitespace = true;
                kind = kXmlNodeWhitespace;
            } else {
                kind = kXmlNodeText;
                setMarker(u"<", 1);
            }
            ++pos;
            continue;
        }
        if (inWhitespace) {
            if (ch == u'<') {
                break;
            }
            if (!IsSpace(ch)) {
                inWhitespace = false;
                kind = kXmlNodeText;
                setMarker(u"<", 1);
            }
            ++pos;
            continue;
        }

        switch (mode) {
        case kAfterLt:
            // Cleared before the tests, so that a branch continues the classification only by
            // setting a new mode; the others leave a marker or the document type state behind.
            mode = kNone;
            if (IsNameStart(ch)) {
                // Within a document type the kind is kept, so the whole of it is returned as one
                // node whatever it contains.
                if (!inDocType) {
                    kind = kXmlNodeStartTag;
                }
                setMarker(u">", 1);
                nameStart = pos;
                ++pos;
            } else if (ch == u'/') {
                if (!inDocType) {
                    kind = kXmlNodeEndTag;
                }
                setMarker(u">", 1);
                ++pos;
                // The name starts right behind the slash; "</>" therefore yields an empty name.
                nameStart = pos;
            } else if (ch == u'!') {
                mode = kAfterLtBang;
                ++pos;
            } else if (ch == u'?') {
                if (!inDocType) {
                    kind = kXmlNodeProcessingInstruction;
                }
                setMarker(u"?>", 2);
                ++pos;
                nameStart = pos;
            } else {
                syntaxError(u"first_tag_syntax");
            }
            continue;
        case kAfterLtBang:
            mode = kNone;
            if (ch == u'-') {
                mode = kAfterLtBangDash;
                ++pos;
            } else if (inDocType) {
                // The first letter alone decides: ELEMENT and ENTITY, ATTLIST, NOTATION.
                if (ch == u'E' || ch == u'A' || ch == u'N') {
                    inDeclaration = true;
                    setMarker(u">", 1);
                    ++pos;
                } else {
                    syntaxError(u"doctype_tag_syntax");
                }
            } else if (ch == u'[') {
                mode = kAfterLtBracket;
                ++pos;
            } else if (ch == u'D') {
                // No marker is set here. The characters that follow reach the document type branch
                // at the end of the loop, which looks for inner declarations and the closing '>'.
                inDocType = true;
                kind = kXmlNodeDocumentType;
                ++pos;
            } else {
                syntaxError(u"exclamation_tag_syntax");
            }
            continue;
        case kAfterLtBangDash:
            mode = kNone;
            if (ch == u'-') {
                if (!inDocType) {
                    kind = kXmlNodeComment;
                }
                setMarker(u"-->", 3);
                ++pos;
            } else {
                syntaxError(u"comment_tag_syntax");
            }
            continue;
        case kAfterLtBracket:
            mode = kNone;
            if (ch == u'C') {
                kind = kXmlNodeCData;
                setMarker(u"]]>", 3);
                ++pos;
            } else {
                syntaxError(u"cdata_section_syntax");
            }
            continue;
        case kNone:
            break;
        }

        // Inside a document type, between its declarations.
        if (inDocType) {
            if (ch == u'<') {
                mode = kAfterLt;
            } else if (ch == u'>') {
                // Inner declarations consume their own '>' through the marker, so in "<!DOCTYPE a
                // [<!ELEMENT b (c)>]>" this is reached at the last character.
                ++pos;
                break;
            }
        }
        ++pos;
    }

    node.kind = kind;
    node.length = pos - start;
    if (kind != kXmlNodeStartTag) {
        node.empty = false;
    }
    reader.pos = pos;
    return kind;
}

// Well-formed means that the parse set no error flag on record 0 and that the document has exactly
// one top-level element. An empty text is not well-formed, as it has none.
bool CXmlDoc::CheckWellFormed() const {
    if (m_iPosFree < 1) {
        return false;
    }
    const XmlElementRecord& document = m_index[0];
    return !document.HasFlag(kXmlFlagNotWellFormed) && document.firstChild != 0 &&
           m_index[document.firstChild].nextSibling == 0;
}

bool CXmlDoc::ParseDocument() {
    ResetPosition();
    // Restarts behind record 0, which stands for the document itself; position 0 can thus mean
    // "none" in the links.
    m_iPosFree = 1;
    const int length = m_strDoc.GetLength();
    // A first guess of one element per 64 characters; NewRecord grows the index when there are
    // more.
    m_index.Reserve(length / 64 + 8);
    m_index[0] = XmlElementRecord();
    m_openNames.clear();
    m_openNameCounts.clear();
    if (length > 0) {
        CXmlNodeReader reader(m_strDoc.GetString(), length);
        const int first = ParseElements(0, reader);
        m_index[0].length = length;
        if (first == 0) {
            AddResult(u"no_root_element", nullptr, 0, -1, -1);
        } else {
            m_index[0].firstChild = first;
            // Can also follow from unended tags: for "<a><b>" both are closed at the end and b
            // moves up beside a, so this entry comes after the two unended_start_tag entries.
            if (m_index[first].nextSibling != 0) {
                AddResult(u"root_has_sibling", nullptr, 0, -1, -1);
            }
        }
    }
    // The names are views into m_strDoc and would dangle once the text is replaced or edited.
    m_openNames.clear();
    m_openNameCounts.clear();
    ResetPosition();
    return CheckWellFormed();
}

int CXmlDoc::NewRecord() {
    m_index.GrowFor(m_iPosFree);
    const int position = m_iPosFree++;
    // Slots are reused from parse to parse, so old links and flags must be wiped.
    m_index[position] = XmlElementRecord();
    return position;
}

// The prevSibling of a first child points to the last child, which makes appending independent of
// the number of children. With children 1 and 2, adding 3 reads last = 2 from record 1, then sets
// 2's next to 3, 1's prev to 3 and 3's prev to 2. The nextSibling chain still ends in 0.
void CXmlDoc::LinkLastChild(int parent, int element) {
    XmlElementRecord& record = m_index[element];
    record.parent = parent;
    record.nextSibling = 0;
    const int first = m_index[parent].firstChild;
    if (first != 0) {
        const int last = m_index[first].prevSibling;
        m_index[last].nextSibling = element;
        m_index[first].prevSibling = element;
        record.prevSibling = last;
    } else {
        m_index[parent].firstChild = element;
        // An only child is its own last sibling.
        record.prevSibling = element;
        record.SetFlag(kXmlFlagFirstChild);
    }
}

// Returns the first element found below parent, or 0. While it runs, m_openNames matches the chain
// from current up to just below parent, innermost last; both must change together. Text, comments,
// CDATA and the like get no record.
int CXmlDoc::ParseElements(int parent, CXmlNodeReader& reader) {
    const char16_t* text = reader.text;
    int current = parent;
    int first = 0;
    XmlNode node;
    while (true) {
        const int kind = ReadNextNode(reader, node);
        if (kind == kXmlNodeStartTag) {
            if (node.length > kXmlMaxStartTagLength) {
                // Beyond what a record can hold: left out, and the document is broken.
                m_index[0].SetFlag(kXmlFlagNotWellFormed);
                m_index[current].SetFlag(kXmlFlagErrorInside);
                continue;
            }
            const int element = NewRecord();
            LinkLastChild(current, element);
            XmlElementRecord& record = m_index[element];
            // The new element's name is not pushed yet, so the count covers its ancestors alone.
            const int level = m_index[parent].Level() + static_cast<int>(m_openNames.size());
            record.SetLevel(std::min(level, kXmlMaxLevel));
            record.start = node.start;
            record.SetStartTagLength(node.length);
            // Provisional: an empty element keeps it, another gets its full length when its end
            // tag is found.
            record.length = node.length;
            if (first == 0) {
                first = element;
            }
            if (!node.empty) {
                current = element;
                PushName(std::u16string_view(
                    text + reader.tokenStart,
                    static_cast<std::size_t>(reader.tokenEnd - reader.tokenStart)));
            }
        } else if (kind == kXmlNodeEndTag) {
            const std::u16string_view name(
                text + reader.tokenStart,
                static_cast<std::size_t>(reader.tokenEnd - reader.tokenStart));
            // Counting the open names keeps lone end tags from walking the whole stack.
            int match = 0;
            // Works because PopName erases a name when its count reaches 0.
            if (m_openNameCounts.count(name) != 0) {
                int walk = current;
                for (std::size_t i = m_openNames.size(); i > 0; --i) {
                    // The innermost open element of that name wins, and the comparison is
                    // case-sensitive.
                    if (m_openNames[i - 1] == name) {
                        match = walk;
                        break;
                    }
                    walk = m_index[walk].parent;
                }
            }
            if (match != 0 && node.length <= kXmlMaxEndTagLength) {
                XmlElementRecord& record = m_index[match];
                // Runs from the element's '<' to behind the end tag. In "<a><b></a>" that is 6 + 4
                // - 0 = 10 for a.
                record.length = node.start + node.length - record.start;
                record.SetEndTagLength(node.length);
                // Closes what is still open inside the match; it must come before PopName, which
                // then removes the match's own name. In "<a><b></a>" the name token starts at 8,
                // so b is reported with offset 3 and offset2 7, the slash.
                CloseUnended(current, match, reader.tokenStart - 1);
                PopName();
                current = m_index[match].parent;
            } else {
                m_index[0].SetFlag(kXmlFlagNotWellFormed);
                m_index[current].SetFlag(kXmlFlagErrorInside);
                // An end tag that matched but is too long for a record also lands here; it leaves
                // its element open and adds no entry.
                if (match == 0) {
                    AddResult(u"lone_end_tag", name, 0, node.start, -1);
                }
            }
        } else if (kind == kXmlNodeSyntaxError) {
            m_index[0].SetFlag(kXmlFlagNotWellFormed);
            m_index[current].SetFlag(kXmlFlagErrorInside);
            for (const XmlSyntaxError& error : node.errors) {
                AddResult(error.name, error.type, error.type ? kXmlResultType : 0, error.offset,
                          -1);
            }
        } else if (kind == kXmlNodeEndOfDocument) {
            // Whatever is still open ends with the text, so offset2 is the text length.
            CloseUnended(current, parent, reader.length);
            break;
        }
    }
    return first;
}

void CXmlDoc::PushName(std::u16string_view name) {
    m_openNames.push_back(name);
    ++m_openNameCounts[name];
}

void CXmlDoc::PopName() {
    // Looked up before pop_back, since the name is taken from the back of the stack.
    const auto found = m_openNameCounts.find(m_openNames.back());
    if (--found->second == 0) {
        m_openNameCounts.erase(found);
    }
    m_openNames.pop_back();
}

// Reduces each unended element to its start tag and hands its children to target as following
// siblings. For "<a><b><c/><d></a>" a ends up with the children b, c, d. Target must be an
// ancestor of current, or the walk up would not stop there.
void CXmlDoc::CloseUnended(int& current, int target, int offset2) {
    // Beyond this point m_closing holds at least one element, which m_closing.back() needs.
    if (current == target) {
        return;
    }
    m_index[0].SetFlag(kXmlFlagNotWellFormed);
    // Innermost first, as each would be closed on its own.
    m_closing.clear();
    bool errorInside = false;
    for (int element = current; element != target; element = m_index[element].parent) {
        m_closing.push_back(element);
        XmlElementRecord& record = m_index[element];
        record.SetEndTagLength(0);
        record.SetFlag(kXmlFlagUnended);
        record.length = record.StartTagLength();
        // The broken content now lies directly in target, so the flag moves there.
        if (record.HasFlag(kXmlFlagErrorInside)) {
            record.ClearFlag(kXmlFlagErrorInside);
            errorInside = true;
        }
        // Needs the name before PopName drops it; stack and parent chain step up together.
        AddResult(u"unended_start_tag", m_openNames.back(), 0, record.start, offset2);
        PopName();
    }
    // Each closed element is followed by its former children under the target, the
    // outermost first: the order of the text. Done in one pass, so that a long chain of
    // unended elements costs no more than its children.
    int last = m_closing.back();
    for (auto it = m_closing.rbegin(); it != m_closing.rend(); ++it) {
        const int element = *it;
        const int child = m_index[element].firstChild;
        if (child == 0) {
            continue;
        }
        const int lastChild = m_index[child].prevSibling;
        for (int k = child; k != 0; k = m_index[k].nextSibling) {
            m_index[k].parent = target;
        }
        m_index[element].firstChild = 0;
        // Overwrites no link: an open element is the last child of its parent, so its nextSibling
        // was 0.
        m_index[element].nextSibling = child;
        m_index[child].prevSibling = element;
        m_index[child].ClearFlag(kXmlFlagFirstChild);
        last = lastChild;
    }
    // Restores the first child's link to the last one, which LinkLastChild depends on.
    m_index[m_index[target].firstChild].prevSibling = last;
    if (errorInside) {
        m_index[target].SetFlag(kXmlFlagErrorInside);
    }
    current = target;
}

void CXmlDoc::AddResult(const char16_t* name, std::u16string_view value, int flags, int number,
                        int number2) {
    // The limit is tested before the copy, so a text with thousands of errors does not build a
    // string for each. The copy supplies the terminating null that a view lacks.
    if (m_recordResults && m_strResult.GetLength() < 1000) {
        const std::u16string text(value);
        RecordResult(m_strResult, name, text.c_str(), flags, number, number2);
    }
}

void CXmlDoc::AddResult(const char16_t* name, const char16_t* value, int flags, int number,
                        int number2) {
    if (m_recordResults && m_strResult.GetLength() < 1000) {
        RecordResult(m_strResult, name, value, flags, number, number2);
    }
}

void CXmlDoc::RecordResult(CString& result, const char16_t* name, const char16_t* value, int flags,
                           int number, int number2) {
    // Tests the length before the entry is added, so a text of 990 characters still gets one whole
    // entry and may end above 1000.
    if (result.GetLength() >= 1000) {
        return;
    }
    // Parsing several entries would itself report root_has_sibling; a document that records
    // nothing keeps this from calling itself again.
    CXmlDoc entries{NoResults()};
    entries.SetDocText(result);
    if (flags & kXmlResultUpdate) {
        if (!entries.FindElement(name)) {
            return;
        }
    } else if (!entries.AddElement(name, nullptr, kXmlNoLineEnd)) {
        return;
    }
    if (value != nullptr) {
        // Type goes before encoding and encoding before message when several flags are set.
        const char16_t* attribute = u"tagname";
        if (flags & kXmlResultType) {
            attribute = u"type";
        } else if (flags & kXmlResultEncoding) {
            attribute = u"encoding";
        } else if (flags & kXmlResultMessage) {
            attribute = u"msg";
        }
        entries.SetAttribute(attribute, value);
    }
    // Under these three flags the number is written even if it is -1; that value means "none" for
    // the offsets alone.
    if (flags & kXmlResultNumber) {
        entries.SetAttributeInt(u"n", number);
    } else if (flags & kXmlResultCount) {
        entries.SetAttributeInt(u"count", number);
    } else if (flags & kXmlResultLength) {
        entries.SetAttributeInt(u"length", number);
    } else if (number != -1) {
        entries.SetAttributeInt(u"offset", number);
    }
    if (number2 != -1) {
        entries.SetAttributeInt(u"offset2", number2);
    }
    // The result is replaced at the very end, so the early returns leave it as it was.
    result = entries.GetDocText();
}
