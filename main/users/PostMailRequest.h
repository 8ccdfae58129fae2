#pragma once

// The mail action of the web service that the password retrieval sends its mail through:
// one form body "action=sendEmail&to=..&subject=..&text=..&cc=..", posted over HTTPS to
// "/api/portal.do?" of the portal's API host. No Qt.

#include "CString.h"

#include <string>

// Every value UTF-8 and URL-encoded, so "+", "&" and "=" in an address stay part of it;
// the body is built whole, whatever its length.
std::string BuildMailRequestBody(const CString& to, const CString& subject, const CString& text,
                                 const CString& cc);
// Host and port of the API host setting ("https://host[:port]"); 443 when it names none.
// False when no host is left.
bool ParseApiHost(const CString& setting, CString& host, int& port);
// Posts one mail; true only when the reply's returnCode is "0". A failure is logged with
// the reply; the body, which holds the passwords, never is.
bool PostMailRequest(const CString& to, const CString& subject, const CString& text,
                     const CString& cc);
