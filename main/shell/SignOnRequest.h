#pragma once

// The browser single sign-on to the web portal: a userLogin request document carried
// enciphered in the address of servicePortal.do. The forum button and the app items build
// it here. The password lives only in the caller's text and the enciphered address.

#include "CString.h"
#include "CTime.h"

// The document: userAccount and password, relayState when given, time (milliseconds since
// 1970) and clientIp (empty). Every value is escaped.
CString MakeSignOnDocument(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState = CString());
// The address to open in the browser, on the portal host unless another host is given.
CString MakeSignOnAddress(const CString& account, const CString& password, const CTime& now,
                          const CString& relayState = CString(), const CString& host = CString());

// Opens the target page of the portal in the desktop's browser with the member signed in
// (on the portal agent host). Whether the browser started is not reported.
void MakeUserLoginRequest(const CString& account, const CString& password, const CString& target);
// The browser hand-over of MakeUserLoginRequest; tests record the address instead.
using SignOnOpener = bool (*)(const CString& address);
SignOnOpener SetSignOnOpener(SignOnOpener opener);
