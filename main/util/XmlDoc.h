#pragma once

// An XML document (also loose HTML) held as one UTF-16 text, exactly as it was set or
// loaded, plus an index of its elements that points into the text by offsets. The parser
// is tolerant: it indexes what it can, closes elements whose end tag is missing and
// writes what it met into the result text. Edits splice the text and shift the index.

#include "CString.h"
#include "WinTypes.h"
#include "XmlElementIndex.h"
#include "XmlNode.h"
#include "XmlTextArg.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Flags of RecordResult: which attribute names the value and the numbers.
constexpr int kXmlResultCount = 0x1;
constexpr int kXmlResultType = 0x2;
constexpr int kXmlResultNumber = 0x4;
constexpr int kXmlResultEncoding = 0x8;
constexpr int kXmlResultLength = 0x10;
// Add the attributes to the first entry of that name instead of a new entry.
constexpr int kXmlResultUpdate = 0x20;
constexpr int kXmlResultMessage = 0x40;

// Flags of AddElement.
constexpr int kXmlNoLineEnd = 0x2;
// Flag of EscapeMarkup: also the single and the double quote.
constexpr int kXmlEscapeQuotes = 0x100;

// Document flags: the byte-order mark of the last load, which the next save writes again.
constexpr int kXmlBomUtf16Le = 0x1;
constexpr int kXmlBomUtf8 = 0x4;
constexpr int kXmlBomUtf16Be = 0x80;

class CXmlDoc {
public:
    CXmlDoc();
    explicit CXmlDoc(CXmlTextArg text);
    ~CXmlDoc();
    CXmlDoc(const CXmlDoc&) = delete;
    CXmlDoc& operator=(const CXmlDoc&) = delete;

    // Replaces the text, empties the result text and parses; true when well-formed.
    bool SetText(const CString& text);
    // A null text empties the document and frees the whole index first.
    bool SetText(const char16_t* text);
    // Replaces the text and parses it, keeping the result text; always TRUE.
    BOOL SetDocText(CString text);
    const CString& GetDocText() const { return m_strDoc; }
    bool CheckWellFormed() const;

    // Reads a file (byte-order mark and encoding detected) and parses it; true when it
    // was read and is well-formed.
    bool LoadFile(CXmlTextArg path);
    // Writes the text behind the mark of the last load, or in the declared encoding, or
    // in UTF-8. The file is replaced only when the whole text was written.
    bool SaveFile(CXmlTextArg path);

    // Cursor: parent, current and child positions; 0 is none.
    void ResetPosition();
    void ResetLevelPosition();
    void ResetMainPosition() { ResetLevelPosition(); }
    void SetPosition(int parent, int current, int child);
    int GetParentPosition() const { return m_iPosParent; }
    int GetCurrentPosition() const { return m_iPos; }
    int GetChildPosition() const { return m_iPosChild; }

    // A null or empty name finds any element.
    bool FindElement(CXmlTextArg name = nullptr);
    bool FindChildElement(CXmlTextArg name = nullptr);
    bool EnterElement();
    bool LeaveElement();
    // Position of the next element below parent after the given one (0 for the first),
    // or 0.
    int FindNextElement(int parent, int after, CXmlTextArg name) const;

    // Attribute values with entities decoded; "" when missing.
    CString GetAttribute(CXmlTextArg name) const;
    CString GetAttrib(CXmlTextArg name) const { return GetAttribute(name); }
    CString GetChildAttribute(CXmlTextArg name) const;
    CString GetChildAttrib(CXmlTextArg name) const { return GetChildAttribute(name); }
    CString GetAttributeAt(int position, CXmlTextArg name) const;
    // Text content with entities decoded; "" for an empty element or one with children.
    CString GetChildText() const;
    CString GetChildData() const { return GetChildText(); }
    CString GetTextAt(int position) const;

    bool SetAttribute(CXmlTextArg name, CXmlTextArg value, int flags = 0);
    bool SetAttributeInt(CXmlTextArg name, int value, int flags = 0);
    bool SetChildAttributeInt(CXmlTextArg name, int value, int flags = 0);
    bool SetAttributeAt(int position, CXmlTextArg name, const char16_t* value, int flags = 0);
    bool SetAttributeIntAt(int position, CXmlTextArg name, int value, int flags = 0);
    // Appends an element as the last one of the current level and makes it current.
    bool AddElement(CXmlTextArg name, CXmlTextArg data = nullptr, int flags = 0);

    // The element index, for callers that walk positions themselves.
    int GetElementCount() const { return m_iPosFree; }
    const XmlElementRecord& GetRecord(int position) const { return m_index[position]; }
    int GetDocFlags() const { return m_nDocFlags; }

    // Reads the next node from the reader's position and returns its kind.
    static int ReadNextNode(CXmlNodeReader& reader, XmlNode& node);
    // Appends one entry (an empty element) to a result text; nothing once it holds 1000
    // characters. A null value adds no value attribute; -1 numbers are left out.
    static void RecordResult(CString& result, const char16_t* name, const char16_t* value,
                             int flags, int number, int number2);

    // Results of the last load, save or parse, for example
    // <unended_start_tag tagname="b" offset="3" offset2="7"/>.
    CString m_strResult;

private:
    struct NoResults {};
    explicit CXmlDoc(NoResults);

    bool ParseDocument();
    int ParseElements(int parent, CXmlNodeReader& reader);
    int NewRecord();
    void LinkLastChild(int parent, int element);
    void PushName(std::u16string_view name);
    void PopName();
    // Closes every open element from current up to target as unended; current becomes
    // target.
    void CloseUnended(int& current, int target, int offset2);
    void AddResult(const char16_t* name, const char16_t* value, int flags, int number, int number2);
    void AddResult(const char16_t* name, std::u16string_view value, int flags, int number,
                   int number2);
    // Replaces count units at start with text; the index is not touched.
    void Splice(int start, int count, const std::u16string& text);
    // After a splice of d units at start: grows the enclosing elements of element and
    // moves every element that starts after start (or at it, with atStart).
    void ShiftIndex(int element, int start, int delta, bool atStart);

    CString m_strDoc;
    int m_iPosParent = 0;
    int m_iPos = 0;
    int m_iPosChild = 0;
    // Records in use, record 0 included.
    int m_iPosFree = 1;
    int m_nDocFlags = 0;
    CXmlElementIndex m_index;
    // Names of the open elements during a parse, innermost last, as views of the text,
    // and how often each is open.
    std::vector<std::u16string_view> m_openNames;
    std::unordered_map<std::u16string_view, int> m_openNameCounts;
    std::vector<int> m_closing;
    // The nested documents that build result texts record nothing themselves.
    bool m_recordResults = true;
};

// The text with < & > (and with kXmlEscapeQuotes ' and ") written as references.
CString EscapeMarkup(const char16_t* text, int flags);
// The text with character references and entities decoded; length -1 reads to the end.
CString UnescapeMarkup(const char16_t* text, int length = -1);
