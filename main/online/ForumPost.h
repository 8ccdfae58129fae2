#pragma once

// The signed form of a question to the support forum (board 587): the forum user, the
// digest of the member password, title and content URL-encoded from UTF-8, the system
// line after the content, and the signature over user, digest, date and the forum
// secret. Every text is sized to its content. No Qt.

#include "CString.h"
#include "CTime.h"

#include <string>

struct ForumQuestion {
    CString user;     // the forum nickname, else the member account
    CString password; // the member password
    CString title;
    CString content;
    CString osName;  // "Windows XP" when empty
    CString version; // the program's "%d.%d.%d.%d"
};

// MD5 of the password's OEM bytes, 32 lower-case hexadecimal digits.
CString ForumPasswordDigest(const CString& password);
// MD5 of the OEM bytes of user, password digest, "%d-%02d-%02d" of the day and secret.
CString ForumSignature(const CString& user, const CString& passwordDigest, const CTime& day,
                       const CString& secret);
// "u=…&p=…&t=…&c=…\r\n[<os> V<version>]&fid=587&s=…" as the OEM bytes that are posted.
std::string MakeForumPostBody(const ForumQuestion& question, const CTime& day,
                              const CString& secret);
// A reply means success unless its "type" is "error" or empty (also when it is no JSON).
bool IsForumPostAccepted(const CString& reply);
