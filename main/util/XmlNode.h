#pragma once

// One node of an XML text as the document's reader reports it, and the reader's state.

#include <vector>

enum XmlNodeKind {
    kXmlNodeEndTag = 0,
    kXmlNodeStartTag = 1,
    kXmlNodeText = 2,
    kXmlNodeWhitespace = 4,
    kXmlNodeCData = 8,
    kXmlNodeProcessingInstruction = 16,
    kXmlNodeComment = 32,
    kXmlNodeDocumentType = 64,
    kXmlNodeSyntaxError = -1,
    kXmlNodeEndOfDocument = -2,
};

// A syntax error met while reading one node; name and type are constant texts.
struct XmlSyntaxError {
    const char16_t* name = nullptr;
    const char16_t* type = nullptr;
    int offset = 0;
};

struct XmlNode {
    int kind = kXmlNodeEndOfDocument;
    int start = 0;
    int length = 0;
    // A start tag ending in "/>".
    bool empty = false;
    std::vector<XmlSyntaxError> errors;
};

struct CXmlNodeReader {
    CXmlNodeReader(const char16_t* text, int length) : text(text), length(length) {}

    // Not owned.
    const char16_t* text;
    // The reader never looks at or past this offset.
    int length;
    // Compare names without regard to the case of ASCII letters.
    bool ignoreCase = false;
    int pos = 0;
    // The name of the last start tag, end tag or processing instruction.
    int tokenStart = 0;
    int tokenEnd = 0;
};
