#pragma once

// The member requests of the web portal: the registration (userSync), the login
// (bindToPartner) and the availability checks of an account name and an e-mail address,
// all on the portal host. The addresses of the first two carry the password enciphered;
// neither they nor the documents may be logged. No Qt.

#include "CString.h"

CString MemberRegisterDocument(const CString& account, const CString& password,
                               const CString& email);
CString MemberLoginDocument(const CString& account, const CString& password);
// servicePortal.do with shortName, alg, cipherCode and iv, in this order.
CString MemberRegisterAddress(const CString& account, const CString& password,
                              const CString& email);
// servicePortal.do with partnerId (the setting PortalPartnerId), alg, cipherCode and iv.
CString MemberLoginAddress(const CString& account, const CString& password);
// ajaxCheck.do with the typed text UTF-8 and URL-encoded.
CString AccountCheckAddress(const CString& account);
CString EmailCheckAddress(const CString& email);
