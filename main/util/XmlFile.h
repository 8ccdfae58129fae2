#pragma once

// One load or one save of an XML document: the open file, its byte-order mark and
// encoding, and the result entries of opening, reading and writing.

#include "CString.h"
#include "XmlTextArg.h"

#include <string>

constexpr int kXmlFileRead = 0x10;
constexpr int kXmlFileWrite = 0x20;

class CXmlFile {
public:
    // flags: the document flags plus kXmlFileRead or kXmlFileWrite.
    explicit CXmlFile(int flags);
    // An unfinished save leaves the target untouched.
    ~CXmlFile();
    CXmlFile(const CXmlFile&) = delete;
    CXmlFile& operator=(const CXmlFile&) = delete;

    // Reading: takes the length, reads the first bytes and detects the encoding.
    // Writing: opens a new file beside the target and writes the byte-order mark.
    bool Open(CXmlTextArg path);
    // Reads the rest of the file into text, converted to UTF-16.
    bool ReadText(CString& text);
    // Converts and writes length units of text (-1 for all).
    bool WriteText(const CString& text, int length = -1);
    // A save replaces the target only here, when every write succeeded.
    bool Close();

    int m_nFlags;
    long long m_nFileLength = 0;
    long long m_nFilePos = 0;
    int m_nUnitSize = 1;
    // Units read or written by the last operation.
    long long m_nUnits = 0;
    CString m_strResult;
    CString m_strEncoding;

private:
    void RecordFileError(int code);
    bool WriteBytes(const std::string& bytes);
    void Discard();

    int m_fd = -1;
    std::string m_path;
    std::string m_tempPath;
    // Reading: the whole contents, read at open.
    std::string m_contents;
    bool m_writeFailed = false;
};
