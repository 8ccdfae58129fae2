#pragma once

// The browser single sign-on to the web portal: a userLogin request document carried
// enciphered in the address of servicePortal.do. The forum button and the app items build
// it here. The password lives only in the caller's text and the enciphered address.

#include "CString.h"
#include "CTime.h"

// The document: userAccount, password, time (milliseconds since 1970), clientIp (empty)
// and, when given, relayState. Every value is escaped.
CString MakeSignOnDocument(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState = CString());
// The address to open in the browser.
CString MakeSignOnAddress(const CString& account, const CString& password, const CTime& now,
                          const CString& relayState = CString());
